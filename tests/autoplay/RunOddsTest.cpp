#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "autoplay/PlayerModel.hpp"
#include "autoplay/RunOdds.hpp"

namespace {

using autoplay::Mode;
using autoplay::SegmentWindow;
using autoplay::Skill;

constexpr double kFrameMs = 1000.0 / 60.0;
const Skill kSteady{"steady", 40.0, 150.0};
const Skill kShaky{"shaky", 140.0, 150.0};

SegmentWindow Open() {
    SegmentWindow window;
    window.toMs = 2500;
    window.widthMs = 2550;
    window.chosenMs = 150;
    window.searched = false;
    return window;
}

// A searched segment the bot chose the middle of, with a pass map when `through` is given
// ('1' at every 100 ms the runner gets through).
SegmentWindow Searched(int fromMs, int toMs, const std::string& through = "") {
    SegmentWindow window;
    window.fromMs = fromMs;
    window.toMs = toMs;
    window.widthMs = toMs - fromMs + 50;
    window.chosenMs = (fromMs + toMs) / 2;
    if (!through.empty()) {
        window.passMap = SegmentWindow::PassMap{100, through};
    }
    return window;
}

std::string Through(int goodSamples, int badSamples) {
    return std::string(static_cast<std::size_t>(goodSamples), '1') +
           std::string(static_cast<std::size_t>(badSamples), '0');
}

double Product(const std::vector<SegmentWindow>& windows, Mode mode, const Skill& skill) {
    double chance = 1.0;
    for (const SegmentWindow& window : windows) {
        chance *= autoplay::SegmentChance(autoplay::AskOf(window, mode), skill);
    }
    return chance;
}

// Without pass maps nothing tells when a player arrives matters: each segment is met as the
// bot met it, and the odds are the product of the segments' closed forms.
TEST(RunOdds, WithoutPassMapsAreTheProductOfTheSegments) {
    for (const Mode mode : {Mode::Swipe, Mode::Hold}) {
        // Only a hold has a release to get right.
        SegmentWindow releasing = Searched(500, 600);
        if (mode == Mode::Hold) {
            releasing.releaseMs = SegmentWindow::Release{-100, 0};
        }
        const std::vector<SegmentWindow> stage{Open(), Searched(500, 600), Searched(0, 2000),
                                               releasing, Searched(0, 150)};
        for (const Skill& skill : autoplay::kSkills) {
            const autoplay::RunOdds odds = autoplay::RunOddsOf(stage, mode, skill);
            EXPECT_NEAR(odds.pass, Product(stage, mode, skill), 1e-9)
                << autoplay::ModeName(mode) << " " << skill.name;
            EXPECT_DOUBLE_EQ(odds.unmapped, 1.0);
        }
    }
}

// After an open road a swipe player comes to rest j frames after the bot with the chance that
// their press landed on frame 9 + j (every early miss lands on the floor, frame 9). The next
// segment lets the runner through only up to 325 ms after the bot came to rest (its window ends
// at 300 ms, the next full step of 50 ms failed), so the later player has that much less of it:
// they aim at the middle of what is left, from their first timing at -25 ms, never sooner than the
// floor. Their timings find the end of it to within half a sampling step, so the odds agree
// to 0.01.
TEST(RunOdds, APlayerWhoComesToRestLaterHasLessOfAClosingWindow) {
    const std::vector<SegmentWindow> stage{Open(), Searched(0, 300, Through(4, 57))};
    const auto below = [](double ms) { return autoplay::StandardNormalBelow(ms / kShaky.sigmaMs); };
    double expected = 0.0;
    for (int late = 0; late < 60; ++late) {
        const double arrival =
            late == 0 ? below(0.5 * kFrameMs)
                      : below((late + 0.5) * kFrameMs) - below((late - 0.5) * kFrameMs);
        const double left = 325.0 - late * kFrameMs;  // the window's end on the player's clock
        const double aim = std::max((left - 25.0) / 2.0, kShaky.floorMs);
        expected += left > kShaky.floorMs ? arrival * below(left - aim) : 0.0;
    }
    const autoplay::RunOdds odds = autoplay::RunOddsOf(stage, Mode::Swipe, kShaky);
    EXPECT_NEAR(odds.pass, expected, 0.01);
    // Met as the bot met it, the segment would be easier.
    EXPECT_GT(Product(stage, Mode::Swipe, kShaky), odds.pass + 0.05);
    EXPECT_DOUBLE_EQ(odds.unmapped, 0.0);
}

// A window that opens and closes within the first pass is aimed at the same moment however late
// the player came, so it takes away the drift of the open roads before it: the closing window
// after it is met as if they had not been there. Without it, the drift costs the shaky player.
TEST(RunOdds, AWindowInsideTheFirstPassTakesAwayTheDriftBeforeIt) {
    const SegmentWindow settling = Searched(600, 2200, Through(0, 6) + Through(17, 38));
    const SegmentWindow closing = Searched(100, 400, Through(0, 1) + Through(4, 56));
    const std::vector<SegmentWindow> drifting{Open(), Open(), Open(), Open(), settling, closing};
    for (const Skill& skill : autoplay::kSkills) {
        EXPECT_NEAR(autoplay::RunOddsOf(drifting, Mode::Swipe, skill).pass,
                    autoplay::RunOddsOf({settling, closing}, Mode::Swipe, skill).pass, 0.01)
            << skill.name;
    }
    const std::vector<SegmentWindow> unsettled{Open(), Open(), Open(), Open(), closing};
    EXPECT_LT(autoplay::RunOddsOf(unsettled, Mode::Swipe, kShaky).pass,
              autoplay::RunOddsOf({closing}, Mode::Swipe, kShaky).pass - 0.1);
}

// After a window the bot went at the middle of, half the players come to rest sooner than it at
// the next segment, whose window closes 150 ms after the bot's rest. What they meet before the
// bot's rest is read off the map from a sooner rest: a window that was already open leaves them
// more time than one that opened only as the bot came to rest.
TEST(RunOdds, ArrivalsSoonerThanTheBotAreReadOffTheSoonerMap) {
    const SegmentWindow settling = Searched(600, 2200, Through(0, 6) + Through(17, 38));
    SegmentWindow openedBefore = Searched(0, 100, Through(2, 59));
    openedBefore.passMap->soonerMs = -500;
    openedBefore.passMap->sooner = Through(7, 0);
    SegmentWindow openedAtRest = openedBefore;
    openedAtRest.passMap->sooner = Through(0, 5) + Through(2, 0);
    const autoplay::RunOdds before =
        autoplay::RunOddsOf({settling, openedBefore}, Mode::Swipe, kShaky);
    const autoplay::RunOdds atRest =
        autoplay::RunOddsOf({settling, openedAtRest}, Mode::Swipe, kShaky);
    EXPECT_GT(before.pass, atRest.pass + 0.03);
    EXPECT_LT(before.unmapped, 0.01);
    EXPECT_LT(atRest.unmapped, 0.01);
}

// A map too short to show what a player meets over a whole first pass is not guessed at: the
// segment is met as the bot met it, and the share of arrivals that were says how much of the
// odds rest on that.
TEST(RunOdds, ArrivalsPastTheMapAreMetAsTheBotMetThem) {
    const std::vector<SegmentWindow> stage{Open(), Searched(500, 600, Through(20, 0))};
    const autoplay::RunOdds odds = autoplay::RunOddsOf(stage, Mode::Swipe, kSteady);
    EXPECT_DOUBLE_EQ(odds.unmapped, 1.0);
    EXPECT_NEAR(odds.pass, Product(stage, Mode::Swipe, kSteady), 1e-9);
    ASSERT_EQ(odds.segments.size(), 2U);
    EXPECT_NEAR(odds.segments[0], 1.0, 1e-9);
}

// A hold's press meets the release window the sweep measured nearest it. At the bot's own press
// (1250 ms, in a window open all along) letting go may come up to the turn point; a release map
// that finds later releases good there, or none, or later ones only for the presses before the
// bot's, gives each press the closed form of the window it meets.
TEST(RunOdds, AHoldLetsGoAsTheReleaseMapFoundNearestItsPress) {
    SegmentWindow window = Searched(0, 2500);
    window.releaseMs = SegmentWindow::Release{-500, 0, -150};
    const autoplay::SegmentAsk ask = autoplay::AskOf(window, Mode::Hold);
    autoplay::SegmentAsk later = ask;
    later.release->toMs = 525;
    const double press = autoplay::PressChance(ask, kShaky);
    const double asTheBot = press * autoplay::ReleaseChance(ask, kShaky);
    const double late = press * autoplay::ReleaseChance(later, kShaky);
    ASSERT_GT(late, asTheBot + 0.1);
    struct Case {
        std::vector<SegmentWindow::LateRelease> map;
        double chance;
        double tolerance;
    };
    const Case cases[] = {
        {{}, asTheBot, 1e-9},
        {{{1250, 0}}, asTheBot, 1e-9},
        {{{1250, 500}}, late, 1e-9},
        {{{1250, std::nullopt}}, 0.0, 1e-9},
        {{{0, 500}, {2500, std::nullopt}}, late / 2.0, 0.03},
    };
    for (const Case& known : cases) {
        window.releaseMap = known.map;
        EXPECT_NEAR(autoplay::RunOddsOf({window}, Mode::Hold, kShaky).pass, known.chance,
                    known.tolerance)
            << known.map.size() << " entries";
    }
}

}  // namespace
