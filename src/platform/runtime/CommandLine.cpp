#include "platform/runtime/CommandLine.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace engine {

namespace {

template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// "WxH" with both sides between 64 and 8192 pixels.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    const auto w = ParseNumber<int>(text.substr(0, x));
    const auto h = ParseNumber<int>(text.substr(x + 1));
    const auto fits = [](const std::optional<int>& side) {
        return side && *side >= 64 && *side <= 8192;
    };
    if (!fits(w) || !fits(h)) {
        return false;
    }
    width = *w;
    height = *h;
    return true;
}

std::optional<float> ParseSeconds(const std::string& text) {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) ||
        value <= 0.0F || value > 1.0F) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::variant<RunOptions, CommandLineError> ParseCommandLine(const std::vector<std::string>& args) {
    RunOptions options;
    using Setter = std::function<bool(const std::string&)>;
    // Switches that take a value; the setter answers whether the value was good.
    const std::map<std::string, Setter> valued = {
        {"--frames",
         [&](const std::string& v) {
             const auto n = ParseNumber<std::int64_t>(v);
             options.frames = n;
             return n && *n >= 0;
         }},
        {"--scene",
         [&](const std::string& v) {
             options.scene = v;
             return !v.empty();
         }},
        {"--seed",
         [&](const std::string& v) {
             options.seed = ParseNumber<std::uint64_t>(v);
             return options.seed.has_value();
         }},
        {"--data-dir",
         [&](const std::string& v) {
             options.dataDir = v;
             return !v.empty();
         }},
        {"--assets",
         [&](const std::string& v) {
             options.assetsDir = v;
             return !v.empty();
         }},
        {"--dump-scene",
         [&](const std::string& v) {
             options.dumpScene = v;
             return !v.empty();
         }},
        {"--window",
         [&](const std::string& v) {
             return ParseWindowSize(v, options.windowWidth, options.windowHeight);
         }},
        {"--screenshot",
         [&](const std::string& v) {
             options.screenshot = v;
             return !v.empty();
         }},
        {"--record",
         [&](const std::string& v) {
             options.record = v;
             return !v.empty();
         }},
        {"--replay",
         [&](const std::string& v) {
             options.replay = v;
             return !v.empty();
         }},
        {"--ads-ready",
         [&](const std::string& v) {
             options.adsReady = ParseAdReadiness(v);
             return options.adsReady.has_value();
         }},
        {"--fixed-dt",
         [&](const std::string& v) {
             const auto seconds = ParseSeconds(v);
             options.fixedDeltaTime = seconds.value_or(0.0F);
             return seconds.has_value();
         }},
    };
    const std::map<std::string, std::function<void()>> flags = {
        {"--headless", [&] { options.headless = true; }},
        {"--offline", [&] { options.offline = true; }},
        {"--no-vsync", [&] { options.vsync = false; }},
        {"--stats", [&] { options.stats = true; }},
        {"--editor-windows", [&] { options.editorWindows = true; }},
        {"--help", [&] { options.help = true; }},
        {"-h", [&] { options.help = true; }},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (const auto flag = flags.find(arg); flag != flags.end()) {
            flag->second();
            continue;
        }
        const auto setter = valued.find(arg);
        if (setter == valued.end()) {
            return CommandLineError{"unknown switch " + arg};
        }
        if (i + 1 >= args.size()) {
            return CommandLineError{arg + " needs a value"};
        }
        const std::string& value = args[++i];
        if (!setter->second(value)) {
            return CommandLineError{"bad value for " + arg + ": " + value};
        }
    }
    if (options.headless && options.screenshot) {
        // A headless run draws nothing, so the picture asked for could never be written.
        return CommandLineError{"--screenshot needs a window; it cannot go with --headless"};
    }
    return options;
}

std::string Usage(const std::string& program) {
    return "usage: " + program +
           " [switches]\n"
           "  --headless          run without a window, GL or audio device\n"
           "  --frames N          stop after N frames\n"
           "  --scene NAME|INDEX  start in this scene (the menu scene loads first)\n"
           "  --seed N            seed the random generator\n"
           "  --data-dir DIR      where preferences, the log and events are kept\n"
           "  --assets DIR        the game's assets folder\n"
           "  --dump-scene FILE   write every object as JSON when the run stops\n"
           "  --fixed-dt S        frame delta of a headless run (default 1/60 s)\n"
           "  --offline           report no network connection\n"
           "  --record FILE       write every frame's input to FILE as JSON lines\n"
           "  --replay FILE       play a recording instead of the devices, with its frame\n"
           "                      deltas; the run stops where the recording ends\n"
           "  --ads-ready WHICH   none|interstitial|rewarded|all: the ads that are ready\n"
           "  --window WxH        window size in screen units (default 540x960)\n"
           "  --no-vsync          draw frames as fast as possible (for measuring)\n"
           "  --screenshot FILE   write a PNG of the last frame when the run stops\n"
           "  --stats             print frame times, draw calls and triangles on exit\n"
           "  --editor-windows    run as the editor on Windows would (platform name)\n"
           "  --help              show this text\n";
}

}  // namespace engine
