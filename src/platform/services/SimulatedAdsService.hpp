#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/AdsService.hpp"

namespace engine {

class Analytics;
class Device;
class Log;

enum class FullScreenAd { Interstitial, Rewarded };

// Which full-screen kinds the simulated network has ready to show.
struct AdReadiness {
    bool interstitial = true;
    bool rewarded = true;
};

// The embedded mediation service: nothing leaves the device. An ad is ready when its kind is
// switched ready and the device reports a network. A full-screen ad stays up while its countdown
// runs and until its close button is pressed; the UI draws it (runtime/AdPlaceholders) and the
// game stands still meanwhile. Every request and outcome is logged and sent to analytics.
class SimulatedAdsService : public AdsService {
public:
    static constexpr std::string_view kNetwork = "simulated";
    static constexpr std::string_view kLocation = "DefaultPlacement";

    SimulatedAdsService(Log& log, Analytics& analytics, const Device& device);

    bool IsInitialized() const override { return initialized_; }
    void Initialize(std::string_view appKey) override;

    void ShowBanner() override;
    void HideBanner() override;
    bool IsBannerShown() const override { return bannerShown_; }

    bool IsRewardedVideoReady() const override;
    void ShowRewardedVideo() override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial() override;

    // Readiness from the scene's provider settings, unless the command line fixed it.
    void SetReadiness(AdReadiness readiness) { readiness_ = readiness; }
    void FixReadiness(AdReadiness readiness);
    bool ReadinessFixed() const { return readinessFixed_; }
    AdReadiness Readiness() const { return readiness_; }
    void SetAdSeconds(float seconds) { adSeconds_ = seconds; }

    // The full-screen ad that is up, and the seconds of its countdown still to run.
    std::optional<FullScreenAd> Showing() const { return showing_; }
    float SecondsLeft() const { return secondsLeft_; }
    bool CountdownDone() const { return showing_ && secondsLeft_ <= 0.0F; }

    // Real time passes while the ad is up; a rewarded video that runs out is completed.
    void Advance(float seconds);
    // The close button: an interstitial is closed; a rewarded video closed before its end is
    // skipped.
    void Close();

private:
    void Report(std::string_view what);
    void Show(FullScreenAd kind);

    Log& log_;
    Analytics& analytics_;
    const Device& device_;
    AdReadiness readiness_;
    std::optional<FullScreenAd> showing_;
    float adSeconds_ = 5.0F;
    float secondsLeft_ = 0.0F;
    bool rewardCompleted_ = false;
    bool initialized_ = false;
    bool bannerShown_ = false;
    bool readinessFixed_ = false;
};

// "none", "interstitial", "rewarded" or "all"; nothing for another word.
std::optional<AdReadiness> ParseAdReadiness(std::string_view word);
// The word ParseAdReadiness reads as `readiness`.
std::string_view AdReadinessName(AdReadiness readiness);

}  // namespace engine
