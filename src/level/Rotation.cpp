/*
 * Spins an object by turning the chosen axis into a unit vector at start and rotating about it in
 * each update. A later change of speed takes effect at once, a change of axis does not.
 */
#include "level/Rotation.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.hpp"

namespace level {

void Rotation::Reflect(engine::TypeBuilder<Rotation>& type) {
    type.Field("speed", &Rotation::speed).Field("axis", &Rotation::axis);
}

void Rotation::Start() {
    switch (axis) {
        case Axis::X:
            rotationVector = engine::kRight;
            break;
        case Axis::Y:
            rotationVector = engine::kUp;
            break;
        case Axis::Z:
            rotationVector = engine::kForward;
            break;
    }
}

void Rotation::Update() {
    // Scaling by the frame time keeps the spin independent of frame rate: 90 degrees per second
    // over 0.02 s turns 1.8 degrees.
    transform().Rotate(rotationVector * engine().time().DeltaTime() * speed);
}

void Rotation::DumpState(nlohmann::json& out) const {
    out["rotationVector"] = engine::FieldCodec<engine::Vector3>::Write(rotationVector);
}

}  // namespace level
