/*
 * Runs a deterministic series of generated plans and tallies them: index and first seed fix each
 * plan's level, stage and seed, RunStage generates it, and FindViolations judges it against the
 * same settings. The tallies are written to `out` after the loop, so the replay commands of
 * violating plans come before them.
 */
#include "CheckRun.hpp"

#include <array>
#include <map>

#include "PlanChecker.hpp"
#include "StageRun.hpp"

namespace roadplan {

namespace {

constexpr int kLevels = 200;
constexpr int kStages = 3;
constexpr int kReplaysShown = 5;

}  // namespace

CheckedPlan NthCheckedPlan(int index, std::uint64_t firstSeed) {
    // Levels advance fastest: with firstSeed 1, index 200 is level 1, stage 2, seed 201, and index
    // 600 is back at level 1, stage 1, but with seed 601.
    return {1 + index % kLevels, 1 + (index / kLevels) % kStages,
            firstSeed + static_cast<std::uint64_t>(index)};
}

int RunCheck(int plans, std::uint64_t firstSeed, const GeneratorSettings& settings,
             const std::string& replayArguments, std::ostream& out) {
    // The extra slot lets the attempt number index the array directly; attempts must not exceed
    // kBuildAttempts.
    std::array<int, levelgen::LevelGenerator::kBuildAttempts + 1> byAttempts{};
    int cutShort = 0;
    std::map<std::string, int> byKind;
    int violations = 0;
    int replaysShown = 0;

    for (int i = 0; i < plans; ++i) {
        const CheckedPlan which = NthCheckedPlan(i, firstSeed);
        const StageRun run = RunStage(settings, which.level, which.stage, which.seed);
        ++byAttempts[static_cast<std::size_t>(run.attempts)];
        cutShort += run.plan.levelEndedSoon ? 1 : 0;
        const auto& kinds = *run.plan.obstacleTypes;
        for (std::size_t k = 0; k < run.plan.obstacles->size(); ++k) {
            // An obstacle without a kind in the plan is still counted, under a label of its own.
            ++byKind[k < kinds.size() ? std::string(levelgen::ObstacleTypeName(kinds[k]))
                                      : std::string("drawn at layout")];
        }

        const std::vector<std::string> found = FindViolations(run, settings);
        // Counts findings, not plans, so the result can exceed `plans`.
        violations += static_cast<int>(found.size());
        if (!found.empty() && replaysShown < kReplaysShown) {
            ++replaysShown;
            out << "violation: " << found.front()
                << (found.size() > 1 ? " (+" + std::to_string(found.size() - 1) + " more)" : "")
                << "\n  roadplan --level " << which.level << " --stage " << which.stage
                << " --seed " << which.seed << replayArguments << "\n";
        }
    }

    out << "plans: " << plans << "\n";
    out << "attempts:";
    for (int a = 1; a <= levelgen::LevelGenerator::kBuildAttempts; ++a) {
        out << " " << a << ": " << byAttempts[static_cast<std::size_t>(a)];
    }
    out << "\n";
    out << "cut short: " << cutShort << "\n";
    out << "obstacles:";
    for (const auto& [kind, count] : byKind) {
        out << " " << kind << " " << count;
    }
    out << "\n";
    out << "violations: " << violations << "\n";
    return violations;
}

}  // namespace roadplan
