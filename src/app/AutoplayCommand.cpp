#include "app/AutoplayCommand.hpp"

#include <charconv>

namespace {

std::optional<int> ParseNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) {
        return std::nullopt;
    }
    return value;
}

// "A-B" or "A": a range of whole numbers from 1, A not above B.
bool ParseRange(const std::string& text, int& from, int& to) {
    const std::size_t dash = text.find('-');
    const std::optional<int> first = ParseNumber(text.substr(0, dash));
    const std::optional<int> last =
        dash == std::string::npos ? first : ParseNumber(text.substr(dash + 1));
    if (!first || !last || *first > *last) {
        return false;
    }
    from = *first;
    to = *last;
    return true;
}

std::optional<autoplay::Mode> ParseMode(const std::string& text) {
    if (text == "swipe") {
        return autoplay::Mode::Swipe;
    }
    if (text == "hold") {
        return autoplay::Mode::Hold;
    }
    return std::nullopt;
}

bool ParseModes(const std::string& text, std::vector<autoplay::Mode>& modes) {
    modes.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::optional<autoplay::Mode> mode = ParseMode(text.substr(start, comma - start));
        if (!mode) {
            return false;
        }
        modes.push_back(*mode);
        start = comma + 1;
    }
    return !modes.empty();
}

}  // namespace

std::variant<AutoplayRequest, std::string> TakeAutoplaySwitches(std::vector<std::string>& args) {
    AutoplayRequest request;
    autoplay::SweepRequest sweep;
    sweep.levelTo = 200;
    sweep.jobs = autoplay::AllCores();
    bool sweepSwitches = false;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        const bool known = name == "--autoplay" || name == "--autoplay-report" ||
                           name == "--levels" || name == "--stages" || name == "--modes" ||
                           name == "--level" || name == "--stage" || name == "--soak";
        if (!known) {
            rest.push_back(name);
            continue;
        }
        if (i + 1 >= args.size()) {
            return name + " needs a value";
        }
        const std::string& value = args[++i];
        bool good = true;
        if (name == "--autoplay") {
            request.play = ParseMode(value);
            good = request.play.has_value();
        } else if (name == "--autoplay-report") {
            sweep.output = value;
            request.sweep = sweep;
            good = !value.empty();
        } else if (name == "--levels") {
            good = ParseRange(value, sweep.levelFrom, sweep.levelTo);
            sweepSwitches = true;
        } else if (name == "--stages") {
            good = ParseRange(value, sweep.stageFrom, sweep.stageTo);
            sweepSwitches = true;
        } else if (name == "--modes") {
            good = ParseModes(value, sweep.modes);
            sweepSwitches = true;
        } else if (name == "--soak") {
            request.soakStages = ParseNumber(value);
            good = request.soakStages.has_value();
        } else if (name == "--level") {
            request.level = ParseNumber(value);
            good = request.level.has_value();
        } else {
            request.stage = ParseNumber(value);
            good = request.stage.has_value();
        }
        if (!good) {
            return "bad value for " + name + ": " + value;
        }
    }
    if (request.sweep) {
        const std::filesystem::path output = request.sweep->output;
        request.sweep = sweep;
        request.sweep->output = output;
    } else if (sweepSwitches) {
        return "--levels, --stages and --modes need --autoplay-report";
    }
    if ((request.level || request.stage) && !request.play) {
        return "--level and --stage need --autoplay";
    }
    if (request.soakStages && (request.sweep || request.level || request.stage)) {
        return "--soak plays from the menu: no --autoplay-report, --level or --stage with it";
    }
    args = std::move(rest);
    return request;
}
