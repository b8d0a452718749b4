#include <gtest/gtest.h>

#include "ScenePlay.hpp"
#include "TestGame.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "presentation/Salut.hpp"

namespace {

using engine::ParticleEmitter;
using presentation::Salut;
using testing_support::TestGame;

// Both cannons of the shipped level fire together, half a second after the finish, and throw
// confetti in the game's colours that falls and fades.
TEST(Salut, BothCannonsFireTogetherAfterTheDelay) {
    TestGame game;
    ASSERT_TRUE(game.Start("level"));
    game.Step(2);
    Salut* salut = game.engine().FindFirst<Salut>();
    ASSERT_NE(salut, nullptr);
    ASSERT_FLOAT_EQ(salut->delay, 0.5F);
    engine::GameObject* left = salut->leftSalut.Get();
    engine::GameObject* right = salut->rightSalut.Get();
    ASSERT_FALSE(left->ActiveSelf());
    ASSERT_FALSE(right->ActiveSelf());

    const double finishedAt = game.engine().time().GameTime();
    salut->ActivateSalut();
    // Negative means not fired yet. A cannon that stays silent for all 60 frames leaves -1 here,
    // which fails the timing check below.
    double firedAt = -1.0;
    for (int frame = 0; frame < 60 && firedAt < 0.0; ++frame) {
        game.Step();
        EXPECT_EQ(left->ActiveSelf(), right->ActiveSelf()) << "frame " << frame;
        if (left->ActiveSelf()) {
            firedAt = game.engine().time().GameTime();
        }
    }
    EXPECT_NEAR(firedAt - finishedAt, 0.5, 1e-6);

    for (engine::GameObject* cannon : {left, right}) {
        const ParticleEmitter* emitter = cannon->GetComponent<ParticleEmitter>();
        // Read in the very frame of firing: the whole burst is already out and no particle has
        // expired.
        ASSERT_EQ(static_cast<int>(emitter->Particles().size()), emitter->burstCount);
        for (const ParticleEmitter::Particle& particle : emitter->Particles()) {
            EXPECT_NE(std::find(emitter->colors.begin(), emitter->colors.end(), particle.color),
                      emitter->colors.end());
        }
    }
}

// A second request before the first has fired schedules another; firing twice changes nothing.
TEST(Salut, ASecondRequestFiresAgainWithoutHarm) {
    TestGame game;
    ASSERT_TRUE(game.Start("level"));
    game.Step(2);
    Salut* salut = game.engine().FindFirst<Salut>();
    salut->ActivateSalut();
    game.Step(10);
    salut->ActivateSalut();
    // With the 10 frames before, the first request is 50 frames back and the second 40, so at 60
    // frames a second both half-second delays have run out.
    game.Step(40);
    EXPECT_TRUE(salut->leftSalut->ActiveSelf());
    EXPECT_TRUE(salut->rightSalut->ActiveSelf());
    EXPECT_TRUE(game.LogTexts(engine::LogLevel::Error).empty());
}

// A player who asked for less motion (--reduced-motion) wins without the confetti storm.
TEST(Salut, ReducedMotionKeepsTheCannonsQuiet) {
    engine::RuntimeConfig config;
    config.reducedMotion = true;
    TestGame game(testing_support::ShippedAssets(), config);
    ASSERT_TRUE(game.Start("level"));
    game.Step(2);
    Salut* salut = game.engine().FindFirst<Salut>();
    salut->ActivateSalut();
    game.Step(60);
    EXPECT_FALSE(salut->leftSalut->ActiveSelf());
    EXPECT_FALSE(salut->rightSalut->ActiveSelf());
    EXPECT_TRUE(game.LogTexts(engine::LogLevel::Error).empty());
}

}  // namespace
