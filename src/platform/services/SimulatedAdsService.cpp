/*
 * Plays out ads as a small state machine around showing_, which is empty when no full-screen ad is
 * up. Show sets it and starts the countdown, Advance runs the countdown down, and Close empties
 * it. A reward is announced from Advance the moment the countdown ends, while a skip or an
 * interstitial's end is announced from Close. The banner is a separate flag that full-screen ads
 * do not touch.
 */
#include "platform/services/SimulatedAdsService.hpp"

#include <string>

#include "platform/services/Analytics.hpp"
#include "platform/services/Device.hpp"
#include "platform/services/Log.hpp"

namespace engine {

namespace {

std::string_view KindName(FullScreenAd kind) {
    return kind == FullScreenAd::Interstitial ? "Interstitial" : "Rewarded";
}

}  // namespace

SimulatedAdsService::SimulatedAdsService(Log& log, Analytics& analytics, const Device& device)
    : log_(log), analytics_(analytics), device_(device) {}

// The log gets the text as it is; analytics gets it with colons for spaces, so "Rewarded notReady"
// becomes the event "Ads:Rewarded:notReady".
void SimulatedAdsService::Report(std::string_view what) {
    log_.Info("ads: " + std::string(what));
    std::string name = "Ads:";
    for (const char c : what) {
        name += c == ' ' ? ':' : c;
    }
    analytics_.DesignEvent(name);
}

void SimulatedAdsService::Initialize(std::string_view appKey) {
    if (initialized_) {
        return;
    }
    initialized_ = true;
    log_.Info("ads: initialised with application key " + std::string(appKey));
}

// SetReadiness does not look at the flag set here, so a caller that must respect the fixed value
// has to ask ReadinessFixed() first.
void SimulatedAdsService::FixReadiness(AdReadiness readiness) {
    readiness_ = readiness;
    readinessFixed_ = true;
}

void SimulatedAdsService::ShowBanner() {
    Report("Banner requested");
    if (!device_.IsNetworkReachable()) {
        Report("Banner noNetwork");
        return;
    }
    bannerShown_ = true;
    Report("Banner shown");
}

void SimulatedAdsService::HideBanner() {
    if (bannerShown_) {
        bannerShown_ = false;
        Report("Banner hidden");
    }
}

bool SimulatedAdsService::IsRewardedVideoReady() const {
    return initialized_ && readiness_.rewarded && device_.IsNetworkReachable();
}

bool SimulatedAdsService::IsInterstitialReady() const {
    return initialized_ && readiness_.interstitial && device_.IsNetworkReachable();
}

void SimulatedAdsService::ShowRewardedVideo() {
    Show(FullScreenAd::Rewarded);
}

void SimulatedAdsService::ShowInterstitial() {
    Show(FullScreenAd::Interstitial);
}

void SimulatedAdsService::Show(FullScreenAd kind) {
    const std::string name(KindName(kind));
    Report(name + " requested");
    const bool ready =
        kind == FullScreenAd::Interstitial ? IsInterstitialReady() : IsRewardedVideoReady();
    if (!ready || showing_) {
        // An ad already up decides the word, so a second request reports "busy" even when its own
        // kind is not ready.
        Report(name + (showing_ ? " busy" : " notReady"));
        return;
    }
    showing_ = kind;
    // Copied at the start: a later SetAdSeconds changes the next ad, not this one.
    secondsLeft_ = adSeconds_;
    rewardCompleted_ = false;
    Report(name + " shown");
}

void SimulatedAdsService::Advance(float seconds) {
    // A countdown already at zero stops here, so the completion below is raised once per ad
    // however long the ad then stays up.
    if (!showing_ || secondsLeft_ <= 0.0F) {
        return;
    }
    secondsLeft_ -= seconds;
    if (secondsLeft_ <= 0.0F) {
        // With 5 seconds and steps of 2 the count goes 3, 1, -1; the clamp keeps SecondsLeft()
        // from going negative. showing_ stays set until Close.
        secondsLeft_ = 0.0F;
        if (*showing_ == FullScreenAd::Rewarded) {
            rewardCompleted_ = true;
            Report("Rewarded completed");
            rewardedVideoCompleted.Raise(std::string(kNetwork), std::string(kLocation));
        }
    }
}

void SimulatedAdsService::Close() {
    if (!showing_) {
        return;
    }
    const FullScreenAd kind = *showing_;
    // Emptied before the events are raised, so a listener already finds no ad up and may show the
    // next one.
    showing_.reset();
    if (kind == FullScreenAd::Interstitial) {
        Report("Interstitial closed");
        interstitialClosed.Raise(std::string(kNetwork), std::string(kLocation));
    } else if (!rewardCompleted_) {
        Report("Rewarded skipped");
        rewardedVideoSkipped.Raise(std::string(kNetwork), std::string(kLocation));
    } else {
        // No event here: rewardedVideoCompleted was raised when the countdown ended.
        Report("Rewarded closed");
    }
}

std::string_view AdReadinessName(AdReadiness readiness) {
    if (readiness.interstitial) {
        return readiness.rewarded ? "all" : "interstitial";
    }
    return readiness.rewarded ? "rewarded" : "none";
}

// The match is exact and case-sensitive. An unknown word gives nullopt instead of a default
// AdReadiness, which would mean both kinds ready.
std::optional<AdReadiness> ParseAdReadiness(std::string_view word) {
    if (word == "none") {
        return AdReadiness{false, false};
    }
    if (word == "interstitial") {
        return AdReadiness{true, false};
    }
    if (word == "rewarded") {
        return AdReadiness{false, true};
    }
    if (word == "all") {
        return AdReadiness{true, true};
    }
    return std::nullopt;
}

}  // namespace engine
