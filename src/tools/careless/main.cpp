// careless: a careless player over every screen of the game, headless. Each session plays from
// a seed of its own (what it starts on and every tap, swipe, hold and key press), checks the
// game's rules after every frame and, when one breaks, keeps the session's recording and says
// how to replay it.
#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ComponentRegistration.hpp"
#include "autoplay/Careless.hpp"
#include "platform/services/ProcessMemory.hpp"

namespace {

constexpr const char* kUsage =
    "usage: careless [--seed S] [--sessions N] [--seconds N] [--frames N] [--out DIR]\n"
    "                [--assets DIR]\n"
    "       careless --seed S --replay FILE [--shrink OUT] [--assets DIR]\n"
    "Plays sessions with seeds S, S+1, ... (default 1) of N frames each (default 3600), for\n"
    "--sessions sessions or until --seconds have passed (default one session), and writes the\n"
    "recording of every session that broke a rule to DIR (default careless-faults). --replay\n"
    "plays a recording of session S under the same checks; with --shrink, a recording that\n"
    "breaks a rule is cut down to the fewest frames that still break it, written to OUT.\n";

// sessions and seconds stay empty unless given, because Play needs to tell "not given" from a
// number. shrink is read only by Replay, so without --replay it has no effect.
struct Options {
    std::uint64_t seed = 1;
    std::optional<std::int64_t> sessions;
    std::optional<double> seconds;
    std::int64_t frames = 3600;
    std::filesystem::path out = "careless-faults";
    std::filesystem::path assets = CARELESS_ASSETS_DIR;
    std::optional<std::filesystem::path> replay;
    std::optional<std::filesystem::path> shrink;
};

// The whole text must be the number: "12x", " 12", "+12" and an empty text all fail, and so does
// "-1" for the unsigned seed.
template <class T>
bool Number(const std::string& text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::optional<Options> Parse(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Every option takes a value, so a name at the very end is an error. No arguments at all
        // is valid and gives the defaults.
        if (i + 1 >= args.size()) {
            return std::nullopt;
        }
        const std::string& value = args[++i];
        bool good = true;
        if (name == "--seed") {
            good = Number(value, options.seed);
        } else if (name == "--sessions") {
            // Zero and negative counts are refused here, so Play can rely on at least one session.
            std::int64_t count = 0;
            good = Number(value, count) && count > 0;
            options.sessions = count;
        } else if (name == "--seconds") {
            double seconds = 0.0;
            good = Number(value, seconds) && seconds > 0.0;
            options.seconds = seconds;
        } else if (name == "--frames") {
            good = Number(value, options.frames) && options.frames > 0;
        } else if (name == "--out") {
            options.out = value;
        } else if (name == "--assets") {
            options.assets = value;
        } else if (name == "--replay") {
            options.replay = value;
        } else if (name == "--shrink") {
            options.shrink = value;
        } else {
            good = false;
        }
        if (!good) {
            return std::nullopt;
        }
    }
    return options;
}

// The seed being played, for the line a crash leaves.
volatile std::sig_atomic_t playing = 0;

extern "C" void SayCrash(int signal) {
    char line[96];
    const int length =
        std::snprintf(line, sizeof line, "careless: crashed (signal %d) in seed %ld\n", signal,
                      static_cast<long>(playing));
    if (length > 0) {
        [[maybe_unused]] const auto written = ::write(2, line, static_cast<std::size_t>(length));
    }
    // With the default action restored, raising the signal again ends the process by that same
    // signal, so whoever started it still sees a crash and not a normal exit.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The rule a fault names, without the frame it broke in.
std::string Rule(const std::string& fault) {
    // Splits at the first ": " only, so "frame 12: lives: below zero" gives "lives: below zero". A
    // fault without that mark is taken whole.
    const std::size_t colon = fault.find(": ");
    return colon == std::string::npos ? fault : fault.substr(colon + 2);
}

// Takes out ever smaller runs of frames while the recording still breaks the same rule, and cuts
// it where the rule breaks: what is left is the case, small enough to keep as a test.
std::vector<engine::RecordedFrame> Shrink(const autoplay::CarelessSetup& setup,
                                          const std::filesystem::path& assets,
                                          std::vector<engine::RecordedFrame> frames,
                                          const std::string& rule) {
    // Replays a candidate and, if the same rule breaks, returns it cut to the frames that were
    // played; otherwise returns nothing. It works on its own copy, so a failed try leaves the
    // caller's frames as they were.
    const auto breaks = [&](std::vector<engine::RecordedFrame> candidate)
        -> std::optional<std::vector<engine::RecordedFrame>> {
        // Taking out a run leaves a gap in the frame numbers, so they are counted again from 0
        // before the replay.
        for (std::size_t i = 0; i < candidate.size(); ++i) {
            candidate[i].frame = static_cast<std::int64_t>(i);
        }
        const autoplay::CarelessRun run = autoplay::ReplayCareless(setup, assets, candidate);
        // A different fault counts as failure too, or the cutting could drift to another rule than
        // the one being looked into.
        if (run.fault.empty() || Rule(run.fault) != rule) {
            return std::nullopt;
        }
        candidate.resize(static_cast<std::size_t>(run.frames));
        return candidate;
    };
    // Runs of a few frames are as fine as the cutting goes: below that each try costs a replay
    // and takes out next to nothing.
    constexpr std::size_t kFinestRun = 4;
    // The run length is halved from the original length, whatever has been cut since. 100 frames
    // are tried in runs of 50, 25, 12 and 6, and 3 is below the limit. A recording of fewer than 8
    // frames skips this loop.
    for (std::size_t chunk = frames.size() / 2; chunk >= kFinestRun; chunk /= 2) {
        for (std::size_t from = 0; from < frames.size();) {
            std::vector<engine::RecordedFrame> candidate(
                frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(from));
            // Joins what lies before the run to what lies after it. The min keeps the last run,
            // which may be shorter, from reaching past the end.
            candidate.insert(
                candidate.end(),
                frames.begin() + static_cast<std::ptrdiff_t>(std::min(from + chunk, frames.size())),
                frames.end());
            if (auto smaller = breaks(std::move(candidate))) {
                // from stays put after a success, because the frames that followed the run have
                // moved up to this position and are tried next.
                frames = std::move(*smaller);
            } else {
                from += chunk;
            }
        }
    }
    // Whole pixels write shorter lines than the hand's fractions.
    std::vector<engine::RecordedFrame> rounded = frames;
    // Rounding changes the input slightly and can make the fault vanish, so it is done on a copy
    // that replaces the frames only if the rule still breaks.
    for (engine::RecordedFrame& frame : rounded) {
        frame.input.pointer = glm::round(frame.input.pointer);
        for (engine::Touch& touch : frame.input.touches) {
            touch.position = glm::round(touch.position);
        }
    }
    if (auto smaller = breaks(std::move(rounded))) {
        frames = std::move(*smaller);
    }
    return frames;
}

// The setup is derived from the seed and is not read from the recording, so --seed must name the
// session that was recorded. Returns 0 when every rule held, 1 when one broke and 2 when the
// recording could not be loaded.
int Replay(const Options& options) {
    const auto read = engine::LoadRecording(*options.replay);
    // The result holds either the frames or a text saying why they could not be loaded.
    if (const auto* fault = std::get_if<std::string>(&read)) {
        std::cerr << *fault << "\n";
        return 2;
    }
    const autoplay::CarelessSetup setup = autoplay::CarelessSetupFor(options.seed);
    const auto& frames = std::get<std::vector<engine::RecordedFrame>>(read);
    const autoplay::CarelessRun run = autoplay::ReplayCareless(setup, options.assets, frames);
    std::cout << autoplay::Describe(setup) << ": " << run.frames
              << " frames: " << (run.fault.empty() ? "every rule held" : run.fault) << "\n";
    // Without a fault there is nothing to cut down to, and the output file is not created.
    if (options.shrink && !run.fault.empty()) {
        const std::vector<engine::RecordedFrame> shrunk =
            Shrink(setup, options.assets, frames, Rule(run.fault));
        std::ofstream out(*options.shrink, std::ios::binary);
        for (const engine::RecordedFrame& frame : shrunk) {
            out << engine::RecordedFrameLine(frame) << "\n";
        }
        std::cout << "shrunk to " << shrunk.size() << " frames: " << options.shrink->string()
                  << "\n";
    }
    return run.fault.empty() ? 0 : 1;
}

// Plays sessions with rising seeds until the count or the time runs out. A fault does not stop the
// run: it is saved and counted, and the next seed follows. Returns 0 only if no session broke a
// rule.
int Play(const Options& options) {
    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    // With neither limit one session is played, and with only a time limit the count is
    // practically endless. When both are given, whichever is reached first ends the run.
    const std::int64_t sessions = options.sessions.value_or(options.seconds ? INT64_MAX : 1);
    std::int64_t played = 0;
    std::int64_t frames = 0;
    std::int64_t faults = 0;
    std::map<std::string, std::int64_t> screens;
    for (std::uint64_t seed = options.seed; played < sessions; ++seed) {
        // The clock is read only between sessions, so a session is never cut short and the run can
        // last longer than asked. The test on played makes sure that even a tiny limit gets one
        // session.
        if (options.seconds && played > 0 && elapsed() >= *options.seconds) {
            break;
        }
        playing = static_cast<std::sig_atomic_t>(seed);
        const autoplay::CarelessSetup setup = autoplay::CarelessSetupFor(seed);
        std::ostringstream recording;
        const autoplay::CarelessRun run =
            autoplay::PlayCareless(setup, options.assets, options.frames, recording);
        ++played;
        frames += run.frames;
        // Adds up the frames spent on each screen over all sessions, so the final line shows which
        // screens the run reached.
        for (const auto& [screen, count] : run.screenFrames) {
            screens[screen] += count;
        }
        if (run.fault.empty()) {
            continue;
        }
        ++faults;
        // Made only when a fault needs it, so a run without faults leaves no folder behind.
        std::filesystem::create_directories(options.out);
        const std::filesystem::path file =
            options.out / ("seed-" + std::to_string(seed) + ".jsonl");
        // The unnamed stream closes at the end of this statement, so the file is written out
        // before the message below names it.
        std::ofstream(file, std::ios::binary) << recording.str();
        std::cout << "careless: " << autoplay::Describe(setup) << ": " << run.fault
                  << "\n  replay: careless --seed " << seed << " --replay " << file.string()
                  << std::endl;
    }
    const engine::ProcessMemory memory = engine::SampleProcessMemory();
    // The totals come last, as one line of JSON after any fault messages, so a script can read the
    // final line of the output.
    std::cout << nlohmann::json{{"sessions", played},   {"frames", frames},
                                {"faults", faults},     {"screenFrames", screens},
                                {"seconds", elapsed()}, {"peakKb", memory.peakKb},
                                {"rssKb", memory.rssKb}}
                     .dump()
              << std::endl;
    return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // An argc of 0 is allowed for: nothing is skipped then, and the list is empty.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::optional<Options> options = Parse(args);
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    std::signal(SIGSEGV, SayCrash);
    std::signal(SIGABRT, SayCrash);
    // Both modes run the game itself, so its components are registered once, before either starts.
    RegisterGameComponents();
    return options->replay ? Replay(*options) : Play(*options);
}
