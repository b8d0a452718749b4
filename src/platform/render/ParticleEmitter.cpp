/*
 * Simulates short-lived particles on the CPU. Play passes the burst size to Emit, which fills
 * particles_ with randomised starts in world space; Update then ages, moves and removes them. Emit
 * switches ticking on and Update or Clear switches it off once the list is empty, so whatever adds
 * or removes particles must keep that switch in step. VisibleColor and ModelMatrix derive what is
 * drawn from a particle without changing it.
 */
#include "platform/render/ParticleEmitter.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.hpp"
#include "platform/core/Transform.hpp"
#include "platform/services/Log.hpp"

namespace engine {

void ParticleEmitter::Reflect(TypeBuilder<ParticleEmitter>& type) {
    type.Field("mesh", &ParticleEmitter::mesh)
        .Field("colors", &ParticleEmitter::colors, AtLeast(1))
        .Field("particleScale", &ParticleEmitter::particleScale)
        .Field("burstCount", &ParticleEmitter::burstCount, AtLeast(0))
        .Field("maxParticles", &ParticleEmitter::maxParticles, AtLeast(0))
        .Field("playOnEnable", &ParticleEmitter::playOnEnable)
        .Field("direction", &ParticleEmitter::direction)
        .Field("spreadDegrees", &ParticleEmitter::spreadDegrees, Between(0.0, 180.0))
        .Field("speedMinMax", &ParticleEmitter::speedMinMax)
        .Field("lifetimeMinMax", &ParticleEmitter::lifetimeMinMax)
        .Field("sizeMinMax", &ParticleEmitter::sizeMinMax)
        .Field("spinMinMax", &ParticleEmitter::spinMinMax)
        .Field("gravity", &ParticleEmitter::gravity)
        .Field("drag", &ParticleEmitter::drag, AtLeast(0))
        .Field("fadeFrom", &ParticleEmitter::fadeFrom, Between(0.0, 1.0))
        .Operation("Play", &ParticleEmitter::Play)
        .Operation("Clear", &ParticleEmitter::Clear);
}

void ParticleEmitter::Awake() {
    // Written as a negated test so that NaN is caught too. VisibleColor divides by the lifetime,
    // so zero must not get through.
    if (!(lifetimeMinMax.x > 0.0F) || !(lifetimeMinMax.y > 0.0F)) {
        engine().log().Warning(gameObject().Path() +
                               ": ParticleEmitter: lifetimeMinMax must be above 0; using 1 s");
        lifetimeMinMax = {1.0F, 1.0F};
    }
    // This is the squared length, so the limit is a length of about 0.000001; RandomDirection
    // could not normalize a zero vector.
    if (glm::dot(direction, direction) < 1e-12F) {
        engine().log().Warning(gameObject().Path() +
                               ": ParticleEmitter: direction is zero; using up");
        direction = kUp;
    }
    SetWantsUpdate(false);
}

void ParticleEmitter::OnEnable() {
    if (playOnEnable) {
        Play();
    }
}

void ParticleEmitter::Play() {
    Emit(burstCount);
}

void ParticleEmitter::Clear() {
    particles_.clear();
    SetWantsUpdate(false);
}

Vector3 ParticleEmitter::RandomDirection() {
    Random& random = engine().random();
    const Vector3 axis = glm::normalize(transform().Rotation() * direction);
    const float cosSpread = std::cos(glm::radians(spreadDegrees));
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap
    // instead of crowding them at the axis. For a spread of 60 degrees the midpoint is 0.75, about
    // 41 degrees off the axis.
    const float cosTheta = Lerp(1.0F, cosSpread, random.Value());
    // Rounding can push the difference just below zero, which would make the root NaN.
    const float sinTheta = std::sqrt(std::max(0.0F, 1.0F - cosTheta * cosTheta));
    const float phi = glm::two_pi<float>() * random.Value();
    // The helper must not be parallel to the axis, or the cross product vanishes; an axis close to
    // vertical therefore uses right instead of up.
    const Vector3 helper = std::abs(axis.y) < 0.9F ? kUp : kRight;
    const Vector3 side = glm::normalize(glm::cross(axis, helper));
    const Vector3 other = glm::cross(axis, side);
    return axis * cosTheta + (side * std::cos(phi) + other * std::sin(phi)) * sinTheta;
}

void ParticleEmitter::Emit(int count) {
    Random& random = engine().random();
    // With 480 of 500 particles alive, a burst of 50 adds 20. The floor of 0 matters when
    // maxParticles was lowered below the live count, since clamp needs an upper bound no less than
    // its lower one.
    const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    const int emitted = std::clamp(count, 0, room);
    const Vector3 origin = transform().Position();
    for (int i = 0; i < emitted; ++i) {
        Particle particle;
        particle.position = origin;
        particle.velocity = RandomDirection() * random.Float(speedMinMax.x, speedMinMax.y);
        particle.rotation = AngleAxis(random.Float(0.0F, 360.0F), RandomDirection());
        // The fixed z of 1 keeps the vector from ever being zero before normalize.
        particle.spinAxis =
            glm::normalize(Vector3(random.Float(-1.0F, 1.0F), random.Float(-1.0F, 1.0F), 1.0F));
        particle.spinSpeed = random.Float(spinMinMax.x, spinMinMax.y);
        particle.color =
            colors.empty()
                ? Color{1.0F}
                : colors[static_cast<std::size_t>(random.Int(0, static_cast<int>(colors.size())))];
        particle.size = random.Float(sizeMinMax.x, sizeMinMax.y);
        particle.lifetime = random.Float(lifetimeMinMax.x, lifetimeMinMax.y);
        particles_.push_back(particle);
    }
    SetWantsUpdate(!particles_.empty());
}

void ParticleEmitter::Update() {
    const float dt = engine().time().FrameDeltaTime();
    // With drag 0.5 and a 0.1 s frame, 0.95 of the speed remains. The floor of 0 stops a long
    // frame from reversing the velocity.
    const float keep = std::max(0.0F, 1.0F - drag * dt);
    for (Particle& particle : particles_) {
        particle.age += dt;
        particle.velocity.y -= gravity * dt;
        particle.velocity *= keep;
        particle.position += particle.velocity * dt;
        // Multiplying the new turn on the left spins the particle about an axis fixed in world
        // space.
        particle.rotation =
            AngleAxis(particle.spinSpeed * dt, particle.spinAxis) * particle.rotation;
    }
    std::erase_if(particles_,
                  [](const Particle& particle) { return particle.age >= particle.lifetime; });
    if (particles_.empty()) {
        SetWantsUpdate(false);
    }
}

Color ParticleEmitter::VisibleColor(const Particle& particle) const {
    Color color = particle.color;
    const float life = particle.age / particle.lifetime;
    // With fadeFrom 0.6, a particle at 0.8 of its life has half its alpha. A fadeFrom of 1 means
    // no fade and would divide by zero below.
    if (life > fadeFrom && fadeFrom < 1.0F) {
        color.a *= std::clamp(1.0F - (life - fadeFrom) / (1.0F - fadeFrom), 0.0F, 1.0F);
    }
    return color;
}

glm::mat4 ParticleEmitter::ModelMatrix(const Particle& particle) const {
    const glm::mat4 placed =
        glm::translate(glm::mat4(1.0F), particle.position) * glm::mat4_cast(particle.rotation);
    // The scale applies first, along the shape's own axes, then the rotation and the translation,
    // so a tumbling particle keeps its proportions.
    return glm::scale(placed, particleScale * particle.size);
}

void ParticleEmitter::DumpState(nlohmann::json& out) const {
    out["particles"] = particles_.size();
}

}  // namespace engine
