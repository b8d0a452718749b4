/*
 * Turns stage results into names and JSON. The stage overload writes the outcome's name, the
 * narrowest width and the windows, which the JSON library converts by calling the segment overload
 * for each. Optional parts that are empty get no key, so a reader has to allow for missing ones.
 */
#include "autoplay/StageResult.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace autoplay {

std::string_view ModeName(Mode mode) {
    return mode == Mode::Swipe ? "swipe" : "hold";
}

std::string_view OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Won:
            return "won";
        case Outcome::NoWayThrough:
            return "no way through";
        case Outcome::Stuck:
            return "stuck";
        case Outcome::Died:
            return "died";
    }
    // Reached only by a value outside the cases above, since each of them returns.
    return "stuck";
}

int StageResult::NarrowestMs() const {
    // With no windows min_element would return the end iterator, which must not be dereferenced,
    // so -1 marks that case. Widths 90, 40 and 60 give 40.
    if (windows.empty()) {
        return -1;
    }
    return std::min_element(
               windows.begin(), windows.end(),
               [](const SegmentWindow& a, const SegmentWindow& b) { return a.widthMs < b.widthMs; })
        ->widthMs;
}

void to_json(nlohmann::json& out, const SegmentWindow& window) {
    out = {{"segment", window.segment},     {"safeMs", {window.fromMs, window.toMs}},
           {"widthMs", window.widthMs},     {"chosenMs", window.chosenMs},
           {"obstacles", window.obstacles}, {"searched", window.searched}};
    if (window.releaseMs) {
        out["releaseMs"] = {window.releaseMs->fromMs, window.releaseMs->toMs};
        // Written beside releaseMs, not inside it, because releaseMs is a plain pair of numbers.
        if (window.releaseMs->roundFromMs) {
            out["roundFromMs"] = *window.releaseMs->roundFromMs;
        }
        // Zero gets no key: where releaseMs is present, a missing releaseChosenMs means 0.
        if (window.releaseMs->chosenMs != 0) {
            out["releaseChosenMs"] = window.releaseMs->chosenMs;
        }
    }
    if (window.passMap) {
        out["passMap"] = {{"stepMs", window.passMap->stepMs}, {"through", window.passMap->through}};
        if (!window.passMap->sooner.empty()) {
            out["passMap"]["soonerMs"] = window.passMap->soonerMs;
            out["passMap"]["sooner"] = window.passMap->sooner;
        }
    }
    if (!window.releaseMap.empty()) {
        // [atMs, toMs], or [atMs] where no release is good.
        nlohmann::json& releases = out["releaseMap"] = nlohmann::json::array();
        for (const SegmentWindow::LateRelease& late : window.releaseMap) {
            releases.push_back(late.toMs ? nlohmann::json::array({late.atMs, *late.toMs})
                                         : nlohmann::json::array({late.atMs}));
        }
    }
}

void to_json(nlohmann::json& out, const StageResult& result) {
    out = {{"result", OutcomeName(result.outcome)},
           {"frames", result.frames},
           {"deaths", result.deaths},
           {"narrowestMs", result.NarrowestMs()},
           {"segments", result.windows}};
    // One array of segments for each timeline, in the order they were added.
    if (!result.otherTimelines.empty()) {
        out["otherTimelines"] = result.otherTimelines;
    }
    if (!result.blockedBy.empty()) {
        out["blockedBy"] = result.blockedBy;
    }
}

}  // namespace autoplay
