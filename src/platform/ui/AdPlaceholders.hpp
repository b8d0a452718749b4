#pragma once

#include "platform/core/EngineSystem.hpp"
#include "platform/core/Ref.hpp"

namespace engine {

class Button;
class Engine;
class GameObject;
class SimulatedAdsService;
class Text;

// Draws what the simulated ads service shows, with our own UI: the banner strip along the bottom
// of the screen, and a full-screen placeholder with an "Ad" label, a countdown and a close button
// for interstitials and rewarded videos. While a full-screen ad is up the game is paused and its
// sounds held. The objects are kept across scene loads.
class AdPlaceholders : public EngineSystem {
public:
    // Reference units of the 1080-wide canvas the banner strip takes at the bottom; the HUD
    // leaves this band free.
    static constexpr float kBannerHeight = 170.0F;

    AdPlaceholders(Engine& engine, SimulatedAdsService& ads);

    void PollInput() override;
    void PausedFrame(float realSeconds) override;

    Button* CloseButton() const { return closeButton_.Get(); }

private:
    GameObject& CreateCanvas(const char* name, int sortOrder, bool fullWindow);
    void ShowBanner();
    void OpenScreen();
    void CloseScreen();
    void ShowCountdown();

    Engine& engine_;
    SimulatedAdsService& ads_;
    Ref<GameObject> banner_;
    Ref<GameObject> screen_;
    Ref<Text> countdown_;
    Ref<Button> closeButton_;
};

}  // namespace engine
