// careless: a careless player over every screen of the game, headless. Each session plays from
// a seed of its own (what it starts on and every tap, swipe, hold and key press), checks the
// game's rules after every frame and, when one breaks, keeps the session's recording and says
// how to replay it.
#include <unistd.h>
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
    "       careless --seed S --replay FILE [--assets DIR]\n"
    "Plays sessions with seeds S, S+1, ... (default 1) of N frames each (default 3600), for\n"
    "--sessions sessions or until --seconds have passed (default one session), and writes the\n"
    "recording of every session that broke a rule to DIR (default careless-faults). --replay\n"
    "plays a recording of session S under the same checks.\n";

struct Options {
    std::uint64_t seed = 1;
    std::optional<std::int64_t> sessions;
    std::optional<double> seconds;
    std::int64_t frames = 3600;
    std::filesystem::path out = "careless-faults";
    std::filesystem::path assets = CARELESS_ASSETS_DIR;
    std::optional<std::filesystem::path> replay;
};

template <class T>
bool Number(const std::string& text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::optional<Options> Parse(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (i + 1 >= args.size()) {
            return std::nullopt;
        }
        const std::string& value = args[++i];
        bool good = true;
        if (name == "--seed") {
            good = Number(value, options.seed);
        } else if (name == "--sessions") {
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
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

int Replay(const Options& options) {
    std::ifstream in(*options.replay, std::ios::binary);
    auto read = engine::ReadRecording(in);
    if (const auto* fault = std::get_if<engine::RecordingFault>(&read)) {
        std::cerr << options.replay->string() << ": line " << fault->line << ": " << fault->what
                  << "\n";
        return 2;
    }
    const autoplay::CarelessSetup setup = autoplay::CarelessSetupFor(options.seed);
    const autoplay::CarelessRun run = autoplay::ReplayCareless(
        setup, options.assets, std::move(std::get<std::vector<engine::RecordedFrame>>(read)));
    std::cout << autoplay::Describe(setup) << ": " << run.frames
              << " frames: " << (run.fault.empty() ? "every rule held" : run.fault) << "\n";
    return run.fault.empty() ? 0 : 1;
}

int Play(const Options& options) {
    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    const std::int64_t sessions = options.sessions.value_or(options.seconds ? INT64_MAX : 1);
    std::int64_t played = 0;
    std::int64_t frames = 0;
    std::int64_t faults = 0;
    std::map<std::string, std::int64_t> screens;
    for (std::uint64_t seed = options.seed; played < sessions; ++seed) {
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
        for (const auto& [screen, count] : run.screenFrames) {
            screens[screen] += count;
        }
        if (run.fault.empty()) {
            continue;
        }
        ++faults;
        std::filesystem::create_directories(options.out);
        const std::filesystem::path file =
            options.out / ("seed-" + std::to_string(seed) + ".jsonl");
        std::ofstream(file, std::ios::binary) << recording.str();
        std::cout << "careless: " << autoplay::Describe(setup) << ": " << run.fault
                  << "\n  replay: careless --seed " << seed << " --replay " << file.string()
                  << std::endl;
    }
    const engine::ProcessMemory memory = engine::SampleProcessMemory();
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
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::optional<Options> options = Parse(args);
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    std::signal(SIGSEGV, SayCrash);
    std::signal(SIGABRT, SayCrash);
    RegisterGameComponents();
    return options->replay ? Replay(*options) : Play(*options);
}
