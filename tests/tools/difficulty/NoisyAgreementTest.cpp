#include <gtest/gtest.h>

#include "Agreement.hpp"
#include "DifficultyCurve.hpp"
#include "TestGame.hpp"
#include "app/ComponentRegistration.hpp"
#include "autoplay/NoisyPlay.hpp"

namespace {

// The model's promise on a real stage, kept small enough for every test run: the bot sweeps the
// stage as the fairness sweep does, the model predicts from those windows, and a shaky noisy bot
// plays it thirty times. The measured share must lie within three standard errors of the
// prediction (scripts/difficulty.sh makes the same check with hundreds of tries on a spread of
// levels).
TEST(NoisyAgreement, TheModelPredictsTheNoisyBotOnAHoldStage) {
    RegisterGameComponents();
    engine::RuntimeConfig config;
    config.assetsDir = testing_support::ShippedAssets();
    const autoplay::StageJob job{3, 3, autoplay::Mode::Hold};
    autoplay::SearchSettings sweep;
    sweep.releaseReachFrames = autoplay::kSweepReleaseReach;
    sweep.parallelTrials = autoplay::AllCores();
    sweep.otherTimelines = true;
    const autoplay::StageResult swept = autoplay::PlayJob(config, job, sweep);
    ASSERT_EQ(swept.outcome, autoplay::Outcome::Won);
    const difficulty::StageLine stage{
        job.level, job.stage, job.mode, job.Seed(), "won", swept.windows, swept.otherTimelines};
    const autoplay::Skill shaky = autoplay::kSkills[2];
    const double predicted = difficulty::StageChance(stage, shaky);
    ASSERT_LT(predicted, 0.97) << "a stage the model finds certain checks nothing";

    const autoplay::NoisyTally tally =
        autoplay::PlayNoisyTries(config, job, autoplay::SearchSettings{}, shaky, 30,
                                 job.Seed() * 1000, autoplay::AllCores());
    const difficulty::Agreement agreement = difficulty::Compare(predicted, tally.won, tally.tries);
    EXPECT_EQ(tally.tries, 30);
    EXPECT_TRUE(agreement.Agrees()) << "predicted " << predicted << ", measured "
                                    << agreement.measured << " (" << agreement.score << " SE)";
}

}  // namespace
