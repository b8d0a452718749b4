/*
 * Keeps the ad objects on screen in step with the state of the ads service. PollInput compares
 * that state with banner_ and screen_ and builds or destroys the matching tree, while PausedFrame
 * moves the ad's clock on and refreshes the countdown. Closing goes through the service: the close
 * button and the back key only call its Close, and the next PollInput that finds no ad showing
 * removes the screen and resumes game and sound.
 */
#include "platform/ui/AdPlaceholders.hpp"

#include <cmath>
#include <string>

#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/SimulatedAdsService.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace engine {

namespace {

// Above every scene canvas.
constexpr int kBannerSortOrder = 900;
// Higher than the banner's order, so a full-screen ad draws over the banner.
constexpr int kScreenSortOrder = 1000;

// With the default position and pivot, anchors from 0 to 1 and a zero size make the object fill
// its parent exactly.
RectTransform& Rect(GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 size,
                    glm::vec2 position = {0.0F, 0.0F}, glm::vec2 pivot = {0.5F, 0.5F}) {
    auto* rect = object.AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->size = size;
    rect->position = position;
    rect->pivot = pivot;
    return *rect;
}

Text& Label(GameObject& object, std::string text, float size, Color colour) {
    auto* label = object.AddComponent<Text>();
    label->text = std::move(text);
    label->size = size;
    label->color = colour;
    return *label;
}

Image& Fill(GameObject& object, Color colour) {
    auto* image = object.AddComponent<Image>();
    image->color = colour;
    return *image;
}

}  // namespace

AdPlaceholders::AdPlaceholders(Engine& engine, SimulatedAdsService& ads)
    : engine_(engine), ads_(ads) {}

// The root is kept across scene loads, so it stays until ShowBanner's or OpenScreen's caller,
// PollInput, has it destroyed.
GameObject& AdPlaceholders::CreateCanvas(const char* name, int sortOrder, bool fullWindow) {
    GameObject& root = engine_.CreateObject(name);
    auto* canvas = root.AddComponent<Canvas>();
    canvas->sortOrder = sortOrder;
    canvas->fullWindow = fullWindow;
    engine_.KeepAcrossLoads(root);
    return root;
}

// Acts only when the service and the objects disagree, so calling it every frame neither builds a
// second tree nor pauses the game again.
void AdPlaceholders::PollInput() {
    if (ads_.IsBannerShown() && !banner_) {
        ShowBanner();
    } else if (!ads_.IsBannerShown() && banner_) {
        engine_.Destroy(banner_.Get());
        banner_ = nullptr;
    }
    const bool adUp = ads_.Showing().has_value();
    if (adUp && !screen_) {
        OpenScreen();
    } else if (!adUp && screen_) {
        CloseScreen();
    }
}

// Takes real time, since the game is paused while the ad's countdown has to go on.
void AdPlaceholders::PausedFrame(float realSeconds) {
    // The back button over a full-screen ad does what its close button does.
    if (const auto* input = engine_.System<Input>(); input && input->GetKeyDown(Key::Escape)) {
        ads_.Close();
    }
    ads_.Advance(realSeconds);
    ShowCountdown();
}

void AdPlaceholders::ShowBanner() {
    // In the UI's column: a banner keeps its real proportions in a wide window too.
    GameObject& root = CreateCanvas("Ad Banner", kBannerSortOrder, false);
    // Makes the camera's clear area leave out the band the strip covers.
    root.GetComponent<Canvas>()->reservesEdges = true;
    GameObject& strip = engine_.CreateObject("Strip", &root);
    // Stretches across the canvas width with nothing added, and the pivot at the bottom edge makes
    // the strip grow upwards from there.
    Rect(strip, {0.0F, 0.0F}, {1.0F, 0.0F}, {0.0F, kBannerHeight}, {0.0F, 0.0F}, {0.5F, 0.0F});
    Fill(strip, Color(0.15F, 0.15F, 0.18F, 1.0F));
    GameObject& label = engine_.CreateObject("Label", &strip);
    Rect(label, {0.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 0.0F});
    Label(label, "Advertisement", 56.0F, Color(0.85F, 0.85F, 0.85F, 1.0F));
    banner_ = &root;
}

void AdPlaceholders::OpenScreen() {
    GameObject& root = CreateCanvas("Ad Screen", kScreenSortOrder, true);
    // The backdrop is a control that never clicks, so no press reaches the HUD underneath.
    GameObject& backdrop = engine_.CreateObject("Backdrop", &root);
    Rect(backdrop, {0.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 0.0F});
    Fill(backdrop, Color(0.1F, 0.1F, 0.14F, 1.0F));
    auto* blocker = backdrop.AddComponent<Button>();
    blocker->interactable = false;
    blocker->disabledColor = Color(1.0F);

    GameObject& title = engine_.CreateObject("Ad", &backdrop);
    // The three centred texts stack without overlap: the title covers 0 to 300 units above the
    // middle, the kind 0 to 120 below it, and the countdown 140 to 300 below it.
    Rect(title, {0.5F, 0.5F}, {0.5F, 0.5F}, {900.0F, 300.0F}, {0.0F, 150.0F});
    Label(title, "Ad", 240.0F, Color(1.0F));

    GameObject& kind = engine_.CreateObject("Kind", &backdrop);
    Rect(kind, {0.5F, 0.5F}, {0.5F, 0.5F}, {900.0F, 120.0F}, {0.0F, -60.0F});
    const bool rewarded = ads_.Showing() == FullScreenAd::Rewarded;
    Label(kind, rewarded ? "Rewarded video" : "Interstitial", 64.0F,
          Color(0.8F, 0.8F, 0.85F, 1.0F));

    GameObject& countdown = engine_.CreateObject("Countdown", &backdrop);
    Rect(countdown, {0.5F, 0.5F}, {0.5F, 0.5F}, {900.0F, 160.0F}, {0.0F, -220.0F});
    // Starts empty; the ShowCountdown call below fills it in, so the screen does not open with a
    // blank counter.
    countdown_ = &Label(countdown, "", 110.0F, Color(1.0F, 0.85F, 0.3F, 1.0F));

    // Top right, inside the safe area of notched screens.
    GameObject& close = engine_.CreateObject("Close", &backdrop);
    // Anchor and pivot are both the top right corner, so the button's own corner lies 60 units in
    // from the right and 160 down from the top.
    Rect(close, {1.0F, 1.0F}, {1.0F, 1.0F}, {150.0F, 150.0F}, {-60.0F, -160.0F}, {1.0F, 1.0F});
    Fill(close, Color(0.3F, 0.3F, 0.36F, 1.0F));
    closeButton_ = close.AddComponent<Button>();
    // The handler captures `this`, so this object must outlive the button's subscription.
    closeButton_->clicked.Subscribe([this] { ads_.Close(); });
    GameObject& cross = engine_.CreateObject("X", &close);
    Rect(cross, {0.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 0.0F});
    Label(cross, "X", 90.0F, Color(1.0F));

    screen_ = &root;
    ShowCountdown();
    engine_.SetGamePaused(true);
    if (auto* audio = engine_.System<AudioSystem>()) {
        audio->PauseAll();
    }
}

// Undoes OpenScreen: both the game pause and the held sounds must be released here, or they would
// outlast the ad.
void AdPlaceholders::CloseScreen() {
    engine_.Destroy(screen_.Get());
    screen_ = nullptr;
    engine_.SetGamePaused(false);
    if (auto* audio = engine_.System<AudioSystem>()) {
        audio->ResumeAll();
    }
}

void AdPlaceholders::ShowCountdown() {
    if (!countdown_) {
        return;
    }
    if (ads_.CountdownDone()) {
        countdown_->text = ads_.Showing() == FullScreenAd::Rewarded ? "Reward earned" : "";
        return;
    }
    // Rounds up, so 4.2 seconds left shows 5, and the last part of a second shows 1 rather than 0.
    countdown_->text = std::to_string(static_cast<int>(std::ceil(ads_.SecondsLeft())));
}

}  // namespace engine
