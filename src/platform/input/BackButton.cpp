/*
 * Keeps the list of back handlers and offers each Escape press to them in turn until one takes it;
 * if none does, preferences are flushed and the engine is asked to quit. BackHook ties one
 * registration to its owner.
 */
#include "platform/input/BackButton.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Prefs.hpp"

namespace engine {

BackButton::BackButton(Engine& engine, Input& input) : engine_(engine), input_(input) {}

BackButton::Token BackButton::Add(Layer layer, Handler handler) {
    entries_.push_back({next_, layer, std::move(handler)});
    // Tokens only grow, so a larger token means a later registration; Press sorts by this.
    return next_++;
}

void BackButton::Remove(Token token) {
    std::erase_if(entries_, [token](const Entry& entry) { return entry.token == token; });
}

void BackButton::Press() {
    // A handler may close a screen that removes itself, or open one: the order is taken first.
    std::vector<Entry> order = entries_;
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        return a.layer != b.layer ? a.layer > b.layer : a.token > b.token;
    });
    for (const Entry& entry : order) {
        // An earlier handler may have removed this one and still passed the press on, so the live
        // list is checked before each call.
        const bool stillThere =
            std::any_of(entries_.begin(), entries_.end(),
                        [&entry](const Entry& e) { return e.token == entry.token; });
        if (stillThere && entry.handler()) {
            return;
        }
    }
    engine_.log().Info("back: nothing to close or leave; the game ends");
    engine_.prefs().Flush();
    engine_.RequestQuit();
}

void BackHook::Attach(Engine& engine, BackButton::Layer layer, BackButton::Handler handler) {
    // Releases an earlier registration first, so a hook holds at most one.
    Detach();
    button_ = engine.System<BackButton>();
    if (button_ != nullptr) {
        token_ = button_->Add(layer, std::move(handler));
    }
}

void BackHook::Detach() {
    if (button_ != nullptr) {
        button_->Remove(token_);
        button_ = nullptr;
    }
}

void BackButton::AfterUpdate() {
    if (input_.GetKeyDown(Key::Escape)) {
        Press();
    }
}

}  // namespace engine
