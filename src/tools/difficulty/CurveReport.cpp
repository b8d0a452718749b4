#include "CurveReport.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "CurveSvg.hpp"
#include "DifficultyCurve.hpp"
#include "SpikeFinder.hpp"

namespace difficulty {

namespace {

constexpr const char* kSkillColours[] = {"#2a7ab8", "#d9822b", "#c0392b"};

std::string Fixed(double value, int digits) {
    // printf would write "inf" here; for expected deaths an infinite value means the level is not
    // passed, hence the word.
    if (std::isinf(value)) {
        return "never";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

std::string Obstacles(const autoplay::SegmentWindow& window) {
    std::string names;
    for (const std::string& name : window.obstacles) {
        names += (names.empty() ? "" : " ") + name;
    }
    return names.empty() ? "nothing" : names;
}

// The timings a segment asks for; in hold mode the release too, which is often the hard part.
std::string Timings(const autoplay::SegmentWindow& window) {
    std::string text =
        "safe " + std::to_string(window.fromMs) + "-" + std::to_string(window.toMs) + " ms";
    if (window.releaseMs) {
        text += ", let go " + std::to_string(window.releaseMs->fromMs) + " to " +
                std::to_string(window.releaseMs->toMs) + " ms from the turn";
        if (window.releaseMs->roundFromMs) {
            text += " (round it from " + std::to_string(*window.releaseMs->roundFromMs) + ")";
        }
    }
    return text;
}

// Takes its values by copy because it sorts them. An even count averages the two middle values, so
// {1, 2, 4, 10} gives 3, and an empty list gives 0.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The share of values at or below the point `share` of the way through them, sorted.
double Quantile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    // The position usually falls between two sorted values and is interpolated: for {0, 1, 2, 5} a
    // share of 0.75 gives position 2.25 and so 2 + 3 * 0.25 = 2.75. The list must not be empty,
    // since size() - 1 would wrap around.
    const double at = share * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    // At share 1.0 `below` is already the last index, so the upper neighbour is held there too.
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

// The median expected deaths over bands of fifty levels, for the terminal.
std::string BandLine(const std::vector<LevelOdds>& curve) {
    std::string line;
    // The bands start at 1, 51, 101 and 151; a level past 200 falls in none of them and can show
    // up only as the worst level.
    for (int from = 1; from <= 200; from += 50) {
        std::vector<double> band;
        for (const LevelOdds& odds : curve) {
            if (odds.level >= from && odds.level < from + 50) {
                band.push_back(odds.expectedDeaths);
            }
        }
        if (!band.empty()) {
            line += "  " + std::to_string(from) + "-" + std::to_string(from + 49) + ": " +
                    Fixed(Median(band), 2);
        }
    }
    // max_element returns the first of equal maxima, so among several infinite levels the earliest
    // in the curve is named. For an empty curve it returns end(), which must not be dereferenced.
    const auto worst = std::max_element(
        curve.begin(), curve.end(),
        [](const auto& a, const auto& b) { return a.expectedDeaths < b.expectedDeaths; });
    if (worst != curve.end()) {
        line += "  worst: level " + std::to_string(worst->level) + " " +
                Fixed(worst->expectedDeaths, 2);
    }
    return line;
}

}  // namespace

CurveReport MakeCurveReport(const std::vector<StageLine>& stages) {
    CurveReport report;
    report.table =
        "mode\tskill\tlevel\tpassChance\texpectedDeaths\teasiestStage\thardestStage\t"
        "hardestSegment\n";
    report.spikes =
        "# Difficulty spikes\n\nLevels whose expected deaths are more than twice the median of "
        "the ten levels around them (and at least half a death above it).\n\n"
        "| mode | skill | level | expected deaths | neighbours' median | hardest segment | "
        "replay |\n|---|---|---|---|---|---|---|\n";
    std::vector<CurvePanel> panels;
    int spikeCount = 0;
    for (const autoplay::Mode mode : {autoplay::Mode::Swipe, autoplay::Mode::Hold}) {
        CurvePanel panel{std::string(autoplay::ModeName(mode)) +
                             " mode: expected deaths per level (bar: easiest to hardest stage)",
                         {}};
        for (std::size_t s = 0; s < autoplay::kSkills.size(); ++s) {
            const autoplay::Skill& skill = autoplay::kSkills[s];
            const std::vector<LevelOdds> curve = Curve(stages, mode, skill);
            if (curve.empty()) {
                continue;
            }
            CurveSeries series{std::string(skill.name) + " (" + Fixed(skill.sigmaMs, 0) + " ms)",
                               kSkillColours[s % 3],
                               {}};
            std::vector<double> deaths;
            for (const LevelOdds& odds : curve) {
                series.points.push_back({odds.level, odds.expectedDeaths, odds.easiestStageDeaths,
                                         odds.hardestStageDeaths});
                deaths.push_back(odds.expectedDeaths);
                const HardSegment& hard = odds.hardest;
                report.table += std::string(autoplay::ModeName(mode)) + "\t" +
                                std::string(skill.name) + "\t" + std::to_string(odds.level) + "\t" +
                                Fixed(odds.passChance, 4) + "\t" + Fixed(odds.expectedDeaths, 3) +
                                "\t" + Fixed(odds.easiestStageDeaths, 3) + "\t" +
                                Fixed(odds.hardestStageDeaths, 3) + "\t" +
                                (hard.stage == 0 ? std::string("-")
                                                 : "stage " + std::to_string(hard.stage) +
                                                       " segment " + std::to_string(hard.segment)) +
                                "\n";
            }
            for (const Spike& spike : FindSpikes(deaths)) {
                const LevelOdds& odds = curve[spike.index];
                const HardSegment& hard = odds.hardest;
                report.spikes +=
                    "| " + std::string(autoplay::ModeName(mode)) + " | " + std::string(skill.name) +
                    " | " + std::to_string(odds.level) + " | " + Fixed(spike.value, 2) + " | " +
                    Fixed(spike.neighbourMedian, 2) + " | stage " + std::to_string(hard.stage) +
                    " segment " + std::to_string(hard.segment) + ": " + Obstacles(hard.window) +
                    ", " + Timings(hard.window) + ", passed " + Fixed(100.0 * hard.chance, 1) +
                    " % | `" + hard.replay + "` |\n";
                ++spikeCount;
            }
            const double unmapped = std::accumulate(curve.begin(), curve.end(), 0.0,
                                                    [](double sum, const LevelOdds& odds) {
                                                        return sum + odds.unmapped;
                                                    }) /
                                    static_cast<double>(curve.size());
            report.summary += std::string(autoplay::ModeName(mode)) + " " +
                              std::string(skill.name) + ":" + BandLine(curve) + ", " +
                              Fixed(100.0 * unmapped, 1) + " % of arrivals off the pass map\n";
            panel.series.push_back(std::move(series));
        }
        panels.push_back(std::move(panel));
    }
    report.summary += "spikes: " + std::to_string(spikeCount) + "\n";
    report.svg = DrawCurves("Predicted difficulty: expected deaths per level", panels);
    return report;
}

CurveReport MakePlayersReport(const AnalyticsPlays& plays) {
    CurveReport report;
    report.table = "level\tcompletions\tmeanDeaths\tlowerQuartile\tupperQuartile\tmedianSeconds\n";
    CurveSeries series{"players", kSkillColours[0], {}};
    for (const auto& [level, play] : plays.levels) {
        // A level can be known from its time events alone. Skipping it keeps the mean from
        // dividing by zero and Quantile from getting an empty list.
        if (play.deaths.empty()) {
            continue;
        }
        const std::vector<double> deaths(play.deaths.begin(), play.deaths.end());
        const double mean =
            std::accumulate(deaths.begin(), deaths.end(), 0.0) / static_cast<double>(deaths.size());
        const double low = Quantile(deaths, 0.25);
        const double high = Quantile(deaths, 0.75);
        // For deaths of 0, 1, 2 and 5 the point is the mean 2, with a bar from 0.75 to 2.75.
        series.points.push_back({level, mean, low, high});
        // Times arrive as separate events, so a level may have completions without any; "-" keeps
        // that apart from a median of 0.0 seconds.
        report.table += std::to_string(level) + "\t" + std::to_string(deaths.size()) + "\t" +
                        Fixed(mean, 3) + "\t" + Fixed(low, 2) + "\t" + Fixed(high, 2) + "\t" +
                        (play.seconds.empty() ? "-" : Fixed(Median(play.seconds), 1)) + "\n";
    }
    // Counted here because the series is moved into its panel below and its points must not be
    // read afterwards.
    report.summary = std::to_string(series.points.size()) + " levels completed in the queue\n";
    report.svg = DrawCurves("Real play: deaths per level completion (bar: quartiles)",
                            {{"players", {std::move(series)}}});
    return report;
}

}  // namespace difficulty
