#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/input/Input.hpp"

namespace engine {

class RuntimeCore;

// A report bundle in the data folder, "bug-report-N/" (the first N free): the session so far as
// a recording that starts from the state the session started in ("run.jsonl"), the log files
// and "about.json" (build, platform, frames, game time, screen). The log says where it went, or
// why there is none (no data folder, a failed write). Returns the folder.
std::optional<std::filesystem::path> WriteBugReport(RuntimeCore& core, const std::string& build);

// The phone's way to ask for a report, where there is no F8: three fingers on the screen for two
// seconds. Fires once per hold.
class ReportGesture {
public:
    static constexpr int kFingers = 3;
    static constexpr float kSeconds = 2.0F;

    // After each frame, with what Input read in it; true on the frame the gesture completes.
    bool Update(const InputFrame& frame, float delta);

private:
    float held_ = 0.0F;
    bool fired_ = false;
};

}  // namespace engine
