#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Ref.hpp"

namespace engine {

struct EventToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventToken&) const = default;
};

// Multicast event. Listeners run synchronously in subscription order. A listener added during a
// raise waits for the next raise; one removed during a raise does not run again. A listener tied
// to an owner is skipped once the owner is destroyed, and dropped at the next raise or
// subscription.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) { return Add(std::move(handler), {}, false); }

    EventToken Subscribe(const SceneEntity& owner, Handler handler) {
        return Add(std::move(handler), owner.LifeToken(), true);
    }

    void Unsubscribe(EventToken token) {
        for (Listener& listener : listeners_) {
            if (listener.id == token.id) {
                listener.removed = true;
            }
        }
        Compact();
    }

    void Raise(Args... args) {
        ++raising_;
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (listeners_[i].removed) {
                continue;
            }
            if (listeners_[i].owned && listeners_[i].owner.expired()) {
                listeners_[i].removed = true;
                continue;
            }
            Handler handler = listeners_[i].handler;  // the listener may unsubscribe itself
            handler(args...);
        }
        --raising_;
        Compact();
    }

    std::size_t ListenerCount() const {
        std::size_t count = 0;
        for (const Listener& listener : listeners_) {
            const bool alive = !listener.owned || !listener.owner.expired();
            count += (!listener.removed && alive) ? 1 : 0;
        }
        return count;
    }

    void Clear() {
        for (Listener& listener : listeners_) {
            listener.removed = true;
        }
        Compact();
    }

private:
    struct Listener {
        std::uint64_t id;
        Handler handler;
        std::weak_ptr<const void> owner;
        bool owned;
        bool removed;
    };

    EventToken Add(Handler handler, std::weak_ptr<const void> owner, bool owned) {
        // Listeners whose owners went are dropped here too, not only when the event is raised:
        // an event that outlives many scenes and is seldom raised would otherwise keep one per
        // scene loaded.
        Compact();
        const std::uint64_t id = ++lastId_;
        listeners_.push_back({id, std::move(handler), std::move(owner), owned, false});
        return EventToken{id};
    }

    void Compact() {
        if (raising_ > 0) {
            return;
        }
        std::erase_if(listeners_, [](const Listener& listener) {
            return listener.removed || (listener.owned && listener.owner.expired());
        });
    }

    std::vector<Listener> listeners_;
    std::uint64_t lastId_ = 0;
    int raising_ = 0;
};

}  // namespace engine
