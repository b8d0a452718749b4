#include "platform/runtime/BugReport.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Engine.hpp"
#include "platform/runtime/RuntimeCore.hpp"

namespace engine {

namespace {

// Enough for years of reports; past it, an old one has to go first.
constexpr int kMostReports = 10000;

std::optional<std::filesystem::path> NewReportFolder(const std::filesystem::path& data,
                                                     std::string& why) {
    for (int number = 1; number <= kMostReports; ++number) {
        const std::filesystem::path folder = data / ("bug-report-" + std::to_string(number));
        std::error_code error;
        if (std::filesystem::create_directory(folder, error)) {
            return folder;
        }
        if (error) {
            why = error.message();
            return std::nullopt;
        }
    }
    why = "there are " + std::to_string(kMostReports) + " reports already";
    return std::nullopt;
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

std::optional<std::filesystem::path> WriteBugReport(RuntimeCore& core, const std::string& build) {
    Log& log = core.log();
    if (!core.DataDir()) {
        log.Warning("bug report: no data folder to write it to");
        return std::nullopt;
    }
    std::string why;
    const std::optional<std::filesystem::path> folder = NewReportFolder(*core.DataDir(), why);
    if (!folder) {
        log.Error("bug report: cannot make a folder in " + QuotedPath(*core.DataDir()) + ": " +
                  why);
        return std::nullopt;
    }
    Engine& engine = core.engine();
    const Input& input = *engine.System<Input>();
    const nlohmann::ordered_json about = {
        {"build", build},
        {"platform", input.PlatformName()},
        {"frames", engine.time().FrameCount()},
        {"gameTime", engine.time().GameTime()},
        {"screen", {input.ScreenSize().x, input.ScreenSize().y}},
    };
    bool written = WriteText(*folder / "run.jsonl", core.tape().SessionRecording()) &&
                   WriteText(*folder / "about.json", about.dump(1) + "\n");
    for (const char* name : {"game.log", "game.log.1"}) {
        std::error_code error;
        const std::filesystem::path source = *core.DataDir() / name;
        if (std::filesystem::is_regular_file(source, error)) {
            written = std::filesystem::copy_file(source, *folder / name, error) && written;
        }
    }
    if (!written) {
        log.Error("bug report: " + QuotedPath(*folder) + " could not be written whole");
        return std::nullopt;
    }
    log.Info("bug report: written to " + QuotedPath(*folder));
    return folder;
}

bool ReportGesture::Update(const InputFrame& frame, float delta) {
    const auto down = std::count_if(frame.touches.begin(), frame.touches.end(), [](const Touch& t) {
        return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled &&
               t.fingerId != Input::kMouseTouchId;
    });
    if (down < kFingers) {
        held_ = 0.0F;
        fired_ = false;
        return false;
    }
    held_ += delta;
    if (fired_ || held_ < kSeconds) {
        return false;
    }
    fired_ = true;
    return true;
}

}  // namespace engine
