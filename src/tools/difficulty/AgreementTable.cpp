/*
 * Renders checked stages as text, either a single terminal line or a whole markdown table. Both
 * forms recompute the Agreement from the stage, the skill and the tally through AgreementOf, so
 * the figures in a line, a row and the closing verdict come from the same calculation. Nothing is
 * kept between calls.
 */
#include "AgreementTable.hpp"

#include <cmath>
#include <cstdio>

#include "Agreement.hpp"
#include "DifficultyCurve.hpp"

namespace difficulty {

namespace {

Agreement AgreementOf(const CheckedStage& checked) {
    return Compare(StageChance(checked.stage, checked.skill), checked.tally.won,
                   checked.tally.tries);
}

std::string Name(const CheckedStage& checked) {
    return "level " + std::to_string(checked.stage.level) + " stage " +
           std::to_string(checked.stage.stage) + " " +
           std::string(autoplay::ModeName(checked.stage.mode)) + " " +
           std::string(checked.skill.name);
}

std::string Figures(const Agreement& agreement) {
    char text[160];
    // The + flag prints the sign: 0.450 measured against 0.500 predicted reads as gap -0.050, the
    // bot doing worse than the model.
    std::snprintf(text, sizeof text, "predicted %.3f, measured %.3f of %d, gap %+.3f (%+.1f SE)",
                  agreement.predicted, agreement.measured, agreement.tries, agreement.gap,
                  agreement.score);
    return text;
}

}  // namespace

std::string CheckLine(const CheckedStage& checked) {
    return Name(checked) + ": " + Figures(AgreementOf(checked)) + "\n";
}

std::string AgreementTable(const std::vector<CheckedStage>& checked) {
    std::string table =
        "# Model against noisy bot\n\n| stage | mode | skill | predicted | measured | tries | "
        "stuck | sampling error | gap | gap in SE |\n|---|---|---|---|---|---|---|---|---|---|\n";
    int agreeing = 0;
    const CheckedStage* worst = nullptr;
    // Below every absolute score, so a first stage with a score of 0 still replaces it; the strict
    // comparison in the loop keeps the earlier stage on a tie.
    double worstScore = -1.0;
    for (const CheckedStage& stage : checked) {
        const Agreement agreement = AgreementOf(stage);
        char row[256];
        // The temporary strings live until the snprintf call ends, so their c_str() pointers stay
        // valid while the row is written.
        std::snprintf(row, sizeof row,
                      "| %d/%d | %s | %s | %.3f | %.3f | %d | %d | %.3f | %+.3f | %+.1f |\n",
                      stage.stage.level, stage.stage.stage,
                      std::string(autoplay::ModeName(stage.stage.mode)).c_str(),
                      std::string(stage.skill.name).c_str(), agreement.predicted,
                      agreement.measured, agreement.tries, stage.tally.stuck,
                      agreement.samplingError, agreement.gap, agreement.score);
        table += row;
        agreeing += agreement.Agrees() ? 1 : 0;
        if (std::abs(agreement.score) > worstScore) {
            worstScore = std::abs(agreement.score);
            worst = &stage;
        }
    }
    table += "\n" + std::to_string(agreeing) + " of " + std::to_string(checked.size()) +
             " agree within three standard errors\n";
    if (worst != nullptr) {
        table += "worst: " + Name(*worst) + ": " + Figures(AgreementOf(*worst)) + "\n";
    }
    return table;
}

}  // namespace difficulty
