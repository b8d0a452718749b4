/*
 * Turns command-line text into a RunOptions in two stages. AddRunSwitches registers the switches
 * with callbacks that capture the options by reference, and parsing the table later runs those
 * callbacks. A callback for a valued switch converts its text, stores the result and answers
 * whether the value is acceptable, so that answer, not the stored field, tells good from bad.
 * CheckRunOptions belongs after the parse, because it compares fields that different switches
 * filled in.
 */
#include "platform/runtime/CommandLine.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// Accepts the text only when the whole of it is one number that fits T. Empty text and overflow
// come back as an error from from_chars, while "12a" converts to 12 but stops at the "a", which
// the comparison with the end catches. Leading spaces and a plus sign are refused too.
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
    // The first "x" splits the text, so "640x480x2" leaves "480x2" for the height, which
    // ParseNumber refuses. A capital "X" does not count as the separator.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    const auto w = ParseNumber<int>(text.substr(0, x));
    const auto h = ParseNumber<int>(text.substr(x + 1));
    // The optional is tested before it is read, so a side that failed to parse counts as not
    // fitting.
    const auto fits = [](const std::optional<int>& side) {
        return side && *side >= 64 && *side <= 8192;
    };
    if (!fits(w) || !fits(h)) {
        return false;
    }
    // Both sides are written only after both passed: "640x10" is refused and leaves the caller's
    // width and height as they were.
    width = *w;
    height = *h;
    return true;
}

// Goes through strtof, which, unlike ParseNumber, skips leading spaces and takes its decimal point
// from the C locale. The accepted range is above 0 up to and including 1.
std::optional<float> ParseSeconds(const std::string& text) {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // Empty text needs its own test, since strtof then stops at the start, which is also the end.
    // The finite test matters for "nan": both range comparisons are false for it, so it would
    // otherwise pass.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) ||
        value <= 0.0F || value > 1.0F) {
        return std::nullopt;
    }
    return value;
}

// A switch whose value is a path; only an empty one is refused here, the file is tried later.
auto PathInto(std::optional<std::filesystem::path>& target) {
    // The lambda holds a reference to the caller's optional, which must still exist when the
    // switch is parsed. The target is assigned before the check, so an empty value is refused but
    // still leaves the optional set.
    return [&target](const std::string& value) {
        target = value;
        return !value.empty();
    };
}

constexpr const char* kPath = "a path";

}  // namespace

void AddRunSwitches(SwitchTable& table, RunOptions& options) {
    table.Heading("Running:");
    table.Flag("--headless", "run without a window, GL or audio device; fixed frame delta",
               [&] { options.headless = true; });
    table.Valued("--frames", "N", "a whole number, 0 or more", "stop after N frames",
                 [&](const std::string& v) {
                     options.frames = ParseNumber<std::int64_t>(v);
                     // The number is signed, so "-1" parses and has to be turned away here; 0 is
                     // accepted.
                     return options.frames && *options.frames >= 0;
                 });
    table.Valued("--scene", "NAME|INDEX", "a scene name or build index",
                 "start in this scene (the menu scene loads first)", [&](const std::string& v) {
                     options.scene = v;
                     return !v.empty();
                 });
    table.Valued("--seed", "N", "a whole number, 0 or more", "seed the random generator",
                 [&](const std::string& v) {
                     // No range test is needed: for an unsigned type from_chars does not take a
                     // minus sign, so "-1" already fails to parse.
                     options.seed = ParseNumber<std::uint64_t>(v);
                     return options.seed.has_value();
                 });
    table.Valued("--data-dir", "DIR", kPath,
                 "where the preferences, the log and the events are kept",
                 PathInto(options.dataDir));
    table.Valued("--assets", "DIR", kPath, "the game's assets folder", PathInto(options.assetsDir));
    table.Valued("--fixed-dt", "S", "seconds above 0, at most 1",
                 "frame delta of a headless run (default 1/60 s)", [&](const std::string& v) {
                     const auto seconds = ParseSeconds(v);
                     // This field is a plain float without an empty state, so a refused value such
                     // as "2" stores 0 and the returned false carries the refusal.
                     options.fixedDeltaTime = seconds.value_or(0.0F);
                     return seconds.has_value();
                 });
    table.Flag("--offline", "report no network connection", [&] { options.offline = true; });
    table.Flag("--reduced-motion",
               "no confetti storm at a stage's end (the player asked for less motion)",
               [&] { options.reducedMotion = true; });
    table.Flag("--log-debug", "also write debug lines (the editor's clicks) to the log",
               [&] { options.debugLog = true; });
    table.Valued("--ads-ready", "WHICH", "none, interstitial, rewarded or all",
                 "none|interstitial|rewarded|all: the full-screen ads that are ready",
                 [&](const std::string& v) {
                     options.adsReady = ParseAdReadiness(v);
                     return options.adsReady.has_value();
                 });
    table.Valued("--analytics-url", "URL", "an http:// or https:// address",
                 "send the analytics events to the collector at URL (e.g. "
                 "http://127.0.0.1:8080/v1/events)",
                 [&](const std::string& v) {
                     options.analyticsUrl = v;
                     // The comparison is case-sensitive and looks at the prefix alone; the rest of
                     // the address is not examined here.
                     return v.starts_with("http://") || v.starts_with("https://");
                 });
    table.Valued("--analytics-key", "KEY", "a build key", "the build's key at the collector",
                 [&](const std::string& v) {
                     options.analyticsKey = v;
                     return !v.empty();
                 });
    table.Heading("Recording and checking:");
    table.Valued("--record", "FILE", kPath, "write every frame's input to FILE as JSON lines",
                 PathInto(options.record));
    table.Valued("--replay", "FILE", kPath,
                 "play a recording (a file, or a link's text: \"#run=...\") instead of the "
                 "devices, with its frame deltas, from the state it was made in; the run stops "
                 "where the recording ends",
                 PathInto(options.replay));
    table.Valued("--replay-from", "N", "a whole number, 0 or more",
                 "with --replay in a window: start paused at frame N (keys: P pause, . step, "
                 "[ ] speed 0.25x-4x, digits and Enter jump, Home start)",
                 [&](const std::string& v) {
                     // Whether --replay was given too is left to CheckRunOptions, since it may
                     // come later on the command line.
                     options.replayFrom = ParseNumber<std::int64_t>(v);
                     return options.replayFrom && *options.replayFrom >= 0;
                 });
    table.Valued("--dump-scene", "FILE", kPath, "write every object as JSON when the run stops",
                 PathInto(options.dumpScene));
    table.Heading("Window:");
    table.Valued("--window", "WxH", "WIDTHxHEIGHT, each from 64 to 8192",
                 "window size in screen units (default 540x960; headless: lays the screens "
                 "out for it)",
                 [&](const std::string& v) {
                     // Set apart from the size because "540x960" typed by the user equals the
                     // defaults, and a headless run lays its screens out for the size only when it
                     // was given.
                     options.windowGiven = true;
                     return ParseWindowSize(v, options.windowWidth, options.windowHeight);
                 });
    table.Flag("--no-vsync", "draw frames as fast as possible (for measuring)",
               [&] { options.vsync = false; });
    table.Valued("--screenshot", "FILE", kPath, "write a PNG of the last frame when the run stops",
                 PathInto(options.screenshot));
    table.Flag("--stats", "print frame times, draw calls and triangles on exit",
               [&] { options.stats = true; });
    table.Flag("--editor-windows", "run as the editor on Windows would (platform name)",
               [&] { options.editorWindows = true; });
}

// Answers the first conflict it finds, or nothing when the options can go together.
std::optional<std::string> CheckRunOptions(const RunOptions& options) {
    if (options.headless && options.screenshot) {
        // A headless run draws nothing, so the picture asked for could never be written.
        return "--screenshot needs a window; it cannot go with --headless";
    }
    // This tests whether a frame was given, not its number, so "--replay-from 0" without a replay
    // is refused as well.
    if (options.replayFrom && (!options.replay || options.headless)) {
        return "--replay-from needs --replay in a window";
    }
    return std::nullopt;
}

}  // namespace engine
