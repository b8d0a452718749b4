/*
 * Passes a component's requests on to the engine's scheduler, log and clock, all reached through
 * owner_, so owner_ must be set before these methods are called. The engine is told of a changed
 * flag only after the flag is stored.
 */
#include "platform/core/Component.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/services/Log.hpp"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}

Engine& Component::engine() const {
    return owner_->engine();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    engine().Refresh(*this);
}

void Component::SetWantsUpdate(bool wants) {
    if (wantsUpdate_ == wants) {
        return;
    }
    wantsUpdate_ = wants;
    engine().RefreshTicks(*this);
}

// Refusal gives a warning and an empty handle. Only the object's state and destruction count here:
// a disabled component on an active object may still start one.
SequenceHandle Component::StartSequence(Sequence sequence) {
    if (destroyed_ || !owner_->ActiveInHierarchy()) {
        engine().log().Warning(owner_->Path() + ": " + type_->name +
                               ": a timed sequence cannot start on an inactive object");
        return {};
    }
    return engine().scheduler().Start(*this, std::move(sequence), engine().time());
}

void Component::StopSequence(SequenceHandle handle) {
    engine().scheduler().Stop(*this, handle);
}

void Component::StopAllSequences() {
    engine().scheduler().StopAll(*this);
}

// The name is checked now, so a wrong one is logged at the call and nothing is scheduled.
void Component::Invoke(std::string_view operation, float seconds) {
    if (type_->FindOperation(operation) == nullptr) {
        engine().log().Error(owner_->Path() + ": " + type_->name + ": no operation named \"" +
                             std::string(operation) + "\" to invoke");
        return;
    }
    const Time& time = engine().time();
    // Passes both a due time and the next frame's number: 0.5 seconds asked for at game time 10 in
    // frame 600 gives 10.5 and 601.
    engine().scheduler().Invoke(*this, operation, time.GameTime() + seconds, time.FrameCount() + 1);
}

bool Component::IsInvoking(std::string_view operation) const {
    return engine().scheduler().IsInvoking(*this, operation);
}

void Component::CancelInvoke(std::string_view operation) {
    engine().scheduler().CancelInvoke(*this, operation);
}

void Component::DumpState(nlohmann::json& /*out*/) const {}

void Component::DumpObjectState(nlohmann::json& /*object*/) const {}

}  // namespace engine
