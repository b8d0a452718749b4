#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/MathUtil.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace engine {

// A burst of small shapes (confetti, sparks) thrown out of its object, pulled down by gravity,
// slowed by drag, tumbling, and fading out at the end of their lives. Particles are plain data
// in world space, not scene objects, and the renderer draws them all as instances of one mesh.
// It ticks only while particles are alive.
class ParticleEmitter : public Component {
public:
    struct Particle {
        Vector3 position{0.0F};
        Vector3 velocity{0.0F};
        Quaternion rotation{1.0F, 0.0F, 0.0F, 0.0F};
        Vector3 spinAxis{0.0F, 1.0F, 0.0F};
        float spinSpeed = 0.0F;  // degrees per second
        Color color{1.0F};
        float size = 1.0F;
        float age = 0.0F;
        float lifetime = 1.0F;
    };

    MeshShape mesh = MeshShape::box;
    std::vector<Color> colors{Color{1.0F}};   // each particle takes one at random
    Vector3 particleScale{1.0F, 1.0F, 1.0F};  // the shape's proportions, times the size
    int burstCount = 50;
    int maxParticles = 500;
    bool playOnEnable = true;
    Vector3 direction{0.0F, 1.0F, 0.0F};  // the cone's axis, in the object's own axes
    float spreadDegrees = 30.0F;          // the cone's half-angle
    Vector2 speedMinMax{4.0F, 6.0F};
    Vector2 lifetimeMinMax{1.0F, 1.5F};
    Vector2 sizeMinMax{0.1F, 0.2F};
    Vector2 spinMinMax{90.0F, 360.0F};
    float gravity = 9.8F;   // world units per second squared, downwards
    float drag = 0.5F;      // fraction of the speed lost per second
    float fadeFrom = 0.6F;  // fraction of the lifetime after which the particle fades out

    static void Reflect(TypeBuilder<ParticleEmitter>& type);

    // Throws out burstCount particles (scene data and delayed calls name it "Play").
    void Play();
    // Throws out `count` particles, as many as fit under maxParticles.
    void Emit(int count);
    void Clear();

    const std::vector<Particle>& Particles() const { return particles_; }
    // The particle's colour with its fade applied.
    Color VisibleColor(const Particle& particle) const;
    glm::mat4 ModelMatrix(const Particle& particle) const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void DumpState(nlohmann::json& out) const override;

private:
    Vector3 RandomDirection();

    std::vector<Particle> particles_;
};

}  // namespace engine
