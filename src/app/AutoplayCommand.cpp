/*
 * Turns the bot's command-line switches into one checked request. AddTo gives the table a handler
 * per switch; while the table parses, each handler converts its text, stores the value in this
 * object and returns whether the text was acceptable. Request then runs after parsing, because
 * only then is it known which switches came together, and it returns either the combined request
 * or a line naming the clash. The handlers hold `this`, so the object has to stay alive and in
 * place as long as the table can call them.
 */
#include "app/AutoplayCommand.hpp"

#include <charconv>

namespace {

// The whole text must be one number that fits an int. "12x" fails because parsing stops before the
// end, "" and " 3" because no digits start the text, a huge number by the range error, and "0" or
// "-4" by the lower bound.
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
    // Without a dash, substr(0, npos) takes the whole text, so "7" gives 7 to 7. Only the first
    // dash splits: "1-2-3" leaves "2-3" as the upper end, which is no number. The outputs are
    // written only on success.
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
        // At the last name find returns npos, and min turns that into the text's length, so
        // `start` ends one past it and the loop stops. For "swipe,hold" the commas fall at 5 and
        // 10 and `start` goes 0, 6, 11. The `<=` lets an empty text or a trailing comma yield an
        // empty name, which is refused.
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

autoplay::SweepRequest AutoplaySwitches::DefaultSweep() {
    // Fields not set here keep the defaults of SweepRequest itself.
    autoplay::SweepRequest sweep;
    sweep.levelTo = 200;
    sweep.jobs = autoplay::AllCores();
    return sweep;
}

void AutoplaySwitches::AddTo(engine::SwitchTable& table) {
    constexpr const char* kCount = "a whole number from 1";
    constexpr const char* kRange = "A-B or A, whole numbers from 1, A not above B";
    table.Heading("The bot:");
    table.Valued("--autoplay", "swipe|hold", "swipe or hold",
                 "a bot plays the current stage in this mode and prints its result as JSON",
                 [this](const std::string& v) {
                     request_.play = ParseMode(v);
                     return request_.play.has_value();
                 });
    table.Valued("--level", "N", kCount, "the level a bot run starts at (with --autoplay)",
                 [this](const std::string& v) {
                     request_.level = ParseNumber(v);
                     return request_.level.has_value();
                 });
    table.Valued("--stage", "N", kCount, "the stage a bot run starts at (with --autoplay)",
                 [this](const std::string& v) {
                     request_.stage = ParseNumber(v);
                     return request_.stage.has_value();
                 });
    table.Valued("--autoplay-report", "FILE", "a path",
                 "play every stage of --levels, --stages and --modes headless and write one "
                 "JSON line per stage to FILE",
                 [this](const std::string& v) {
                     report_ = v;
                     return !v.empty();
                 });
    table.Valued("--levels", "A-B", kRange, "the levels a report sweeps (default 1-200)",
                 [this](const std::string& v) {
                     // `sweep_` starts out filled with defaults, so its values cannot show whether
                     // a switch was given; this flag records it for Request.
                     sweepSwitches_ = true;
                     return ParseRange(v, sweep_.levelFrom, sweep_.levelTo);
                 });
    table.Valued("--stages", "A-B", kRange, "the stages a report sweeps (default 1-3)",
                 [this](const std::string& v) {
                     sweepSwitches_ = true;
                     return ParseRange(v, sweep_.stageFrom, sweep_.stageTo);
                 });
    table.Valued("--modes", "swipe,hold", "swipe, hold or both joined by a comma",
                 "the modes a report plays (default both)", [this](const std::string& v) {
                     sweepSwitches_ = true;
                     return ParseModes(v, sweep_.modes);
                 });
    table.Valued("--soak", "N", kCount,
                 "a long session: the bot plays N stages from the menu, in the --autoplay mode",
                 [this](const std::string& v) {
                     request_.soakStages = ParseNumber(v);
                     return request_.soakStages.has_value();
                 });
}

std::variant<AutoplayRequest, std::string> AutoplaySwitches::Request() const {
    AutoplayRequest request = request_;
    // The sweep enters the request only with a report file, so its presence alone tells callers
    // that a sweep was asked for.
    if (report_) {
        request.sweep = sweep_;
        request.sweep->output = *report_;
    } else if (sweepSwitches_) {
        return "--levels, --stages and --modes need --autoplay-report";
    }
    // This comes before the soak check: `--soak 10 --level 3` is answered here, and with
    // `--autoplay hold` added it is answered by the next one. `--soak` with just `--autoplay`
    // passes both.
    if ((request.level || request.stage) && !request.play) {
        return "--level and --stage need --autoplay";
    }
    if (request.soakStages && (request.sweep || request.level || request.stage)) {
        return "--soak plays from the menu: no --autoplay-report, --level or --stage with it";
    }
    return request;
}
