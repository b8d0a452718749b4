#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/EngineSystem.hpp"

namespace engine {

class Engine;
class Input;

// The back button: Escape on a desktop, the back key of a phone. Each press goes to one place,
// the way a phone's back does: the topmost open popup or dialog closes, else the screen steps
// back (a level goes to the menu), and on a screen with nowhere to go back to the game ends.
// Screens register what a press does to them while they are enabled.
class BackButton : public EngineSystem {
public:
    enum class Layer { Screen = 0, Dialog = 1, Popup = 2 };
    // Answers whether it took the press; one with nothing open to close lets it pass on.
    using Handler = std::function<bool()>;
    using Token = std::uint64_t;

    BackButton(Engine& engine, Input& input);

    Token Add(Layer layer, Handler handler);
    void Remove(Token token);

    // The higher layer first, and in a layer the latest added; when none takes it, the game
    // ends (saving on its way out).
    void Press();

    // Step 4, after Update: a press this frame is handled once the screens have seen the frame.
    void AfterUpdate() override;

private:
    struct Entry {
        Token token;
        Layer layer;
        Handler handler;
    };

    Engine& engine_;
    Input& input_;
    std::vector<Entry> entries_;
    Token next_ = 1;
};

// A component's place on the back button, held while it is enabled: Attach in OnEnable, Detach
// in OnDisable. Without a back button (an engine with no runtime around it) it does nothing.
class BackHook {
public:
    BackHook() = default;
    ~BackHook() { Detach(); }
    BackHook(const BackHook&) = delete;
    BackHook& operator=(const BackHook&) = delete;

    void Attach(Engine& engine, BackButton::Layer layer, BackButton::Handler handler);
    void Detach();

private:
    BackButton* button_ = nullptr;
    BackButton::Token token_ = 0;
};

}  // namespace engine
