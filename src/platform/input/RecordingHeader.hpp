#pragma once

#include <cstdint>
#include <string>

#include "platform/core/MathUtil.hpp"
#include "platform/services/PrefsFile.hpp"

namespace engine {

// The first line of a recording: everything a run started from besides its input, so that a
// replay on any machine starts from the same state. A recording of format 1 (one line per
// frame) has none and plays from the replayer's own data folder.
struct RecordingHeader {
    static constexpr int kFormat = 2;

    std::string build;
    std::string platform;  // the recording's, for the reader of a bug report
    std::uint64_t seed = 0;
    Vector2Int window{540, 960};  // screen units
    bool windowGiven = false;     // a headless run laid its screens out for the window
    std::string scene;            // as asked for; empty: the first scene
    PrefsValues prefs;            // every saved key at the first frame
    int stage = 1;
    std::string inputMode = "swipe";  // "swipe" or "hold"
    std::string adsReady = "scene";   // "none", "interstitial", "rewarded", "all" or "scene"
    bool online = true;
    bool operator==(const RecordingHeader&) const = default;
};

std::string RecordingHeaderLine(const RecordingHeader& header);

// Whether a line is a header rather than a frame of the one-line-per-frame form.
bool IsHeaderLine(std::string_view line);

// The header on a recording's first line; throws recording_json::Fault (or a JSON parse error)
// naming what is wrong: a missing or mistyped field, an unknown one, a format this build does
// not read.
RecordingHeader ReadRecordingHeader(std::string_view line);

}  // namespace engine
