#include <gtest/gtest.h>

#include <memory>

#include "TestGame.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/NullRenderBackend.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/render/RenderSystem.hpp"

namespace {

using engine::ParticleEmitter;
using testing_support::TempFolder;
using testing_support::TestGame;

// One emitter at (0, 2, 0) firing straight up at 10 units a second; the test sets the rest.
class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("scenes/build.json", R"({"scenes": ["burst"]})");
        assets.Write("scenes/burst.json", R"({"name": "burst", "objects": [
          {"name": "Cannon", "active": false, "position": [0, 2, 0], "components": [
            {"type": "ParticleEmitter", "burstCount": 40, "maxParticles": 60,
             "direction": [0, 1, 0], "spreadDegrees": 0, "speedMinMax": [10, 10],
             "lifetimeMinMax": [1, 1], "sizeMinMax": [0.2, 0.2], "gravity": 10, "drag": 0,
             "fadeFrom": 0.5, "colors": [[1, 0, 0, 1], [0, 0, 1, 1]]}]}]})");
        game = std::make_unique<TestGame>(assets.Path());
        ASSERT_TRUE(game->Start()) << ::testing::PrintToString(game->LogTexts());
        cannon = game->engine().ActiveScene()->Find("Cannon");
        emitter = cannon->GetComponent<ParticleEmitter>();
    }

    TempFolder assets;
    std::unique_ptr<TestGame> game;
    engine::GameObject* cannon = nullptr;
    ParticleEmitter* emitter = nullptr;
};

// Switching the object on fires one burst; gravity bends the flight and the colours come from
// the list.
TEST_F(Particles, ABurstFliesUpAndFallsBack) {
    EXPECT_TRUE(emitter->Particles().empty());
    cannon->SetActive(true);
    ASSERT_EQ(emitter->Particles().size(), 40U);
    game->Step(30);  // half a second
    for (const ParticleEmitter::Particle& particle : emitter->Particles()) {
        EXPECT_NEAR(particle.velocity.y, 5.0F, 1e-3F);
        // Explicit Euler steps of 1/60 s: 10 t - 5 t^2 less half a step's worth of gravity.
        EXPECT_NEAR(particle.position.y, 2.0F + 5.0F - 1.25F - 10.0F * 0.5F / 120.0F, 1e-3F);
        EXPECT_TRUE(particle.color == engine::Color(1, 0, 0, 1) ||
                    particle.color == engine::Color(0, 0, 1, 1));
    }
}

// Particles keep their colour for the first part of their life, then fade out and are gone.
TEST_F(Particles, ParticlesFadeOutAndEnd) {
    cannon->SetActive(true);
    game->Step(24);
    EXPECT_FLOAT_EQ(emitter->VisibleColor(emitter->Particles().front()).a, 1.0F);
    game->Step(21);
    const float fading = emitter->VisibleColor(emitter->Particles().front()).a;
    EXPECT_NEAR(fading, 0.5F, 0.01F);
    game->Step(16);
    EXPECT_TRUE(emitter->Particles().empty());
}

// More bursts than the cap allows stop at the cap.
TEST_F(Particles, BurstsStopAtTheCap) {
    cannon->SetActive(true);
    emitter->Play();
    EXPECT_EQ(emitter->Particles().size(), 60U);
}

// The renderer draws every particle as an instance of the emitter's one mesh: one call for the
// opaque ones and one for those fading out, however many there are.
TEST_F(Particles, AllParticlesDrawInOneInstancedCallPerBlendMode) {
    engine::NullRenderBackend backend;
    game->engine().AddSystem(std::make_unique<engine::RenderSystem>(
        game->engine(), backend, assets.Path() / "icons", [] { return glm::ivec2(540, 960); },
        engine::DiagnosticSink{}));
    cannon->SetActive(true);
    game->Step();
    EXPECT_EQ(backend.Stats().meshInstances, 40);
    EXPECT_EQ(backend.Stats().drawCalls, 1);
    game->Step(40);
    EXPECT_EQ(backend.Stats().meshInstances, 40);
    EXPECT_EQ(backend.Stats().drawCalls, 1);
    EXPECT_LT(emitter->VisibleColor(emitter->Particles().front()).a, 1.0F);
}

}  // namespace
