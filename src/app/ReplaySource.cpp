/*
 * Turns the text of a replay switch into a recording and carries the recorded starting state into
 * a run. The options and the config are adjusted before a runtime is built from them, the
 * preferences go into its store next, and the session is set last, once it exists.
 * TellRecordingHeader goes the other way and gathers the same kind of state for a new recording.
 */
#include "app/ReplaySource.hpp"

#include "app/RunLink.hpp"
#include "platform/services/ShortText.hpp"
#include "session/ScenesSharedInfo.hpp"

std::variant<engine::Recording, std::string> ReadReplaySource(const std::string& source) {
    if (!IsRunLink(source)) {
        return engine::LoadRun(source);
    }
    const std::string name = "the link " + engine::QuotedExcerpt(source, 40);
    // Both alternatives are strings, so only the index tells them apart: 0 is the recording's
    // text, 1 the fault.
    const auto unpacked = RecordingOfRunLink(source);
    if (unpacked.index() == 1) {
        return name + ": " + std::get<1>(unpacked);
    }
    auto read = engine::ReadRunNamed(std::get<0>(unpacked), name);
    if (const auto* run = std::get_if<engine::Recording>(&read); run != nullptr && !run->header) {
        // A link is always played on its own, so it must say what it started from.
        return name + ": line 1: no header; a link holds a whole recording";
    }
    return read;
}

engine::RunOptions ReplayOptions(engine::RunOptions options,
                                 const engine::RecordingHeader& header) {
    options.seed = header.seed;
    options.scene = header.scene;
    // A window asked for is kept: the replay then shows the recorded screen scaled into it.
    if (!options.windowGiven) {
        options.windowWidth = header.window.x;
        options.windowHeight = header.window.y;
        // The flag is copied with the size, so a run recorded without an asked-for window still
        // counts as one here.
        options.windowGiven = header.windowGiven;
    }
    options.adsReady = engine::ParseAdReadiness(header.adsReady);
    options.offline = !header.online;
    return options;
}

std::optional<std::string> OtherBuildLine(const std::string& source,
                                          const engine::RecordingHeader& header) {
    if (header.build == GameBuild()) {
        return std::nullopt;
    }
    return engine::ShortText(source, 60) + ": recorded by build " +
           engine::QuotedExcerpt(header.build, 20) + " on " +
           engine::QuotedExcerpt(header.platform, 20) + ", this is build \"" + GameBuild() +
           "\": playing on, as most builds replay alike";
}

engine::RuntimeConfig ReplayConfig(engine::RuntimeConfig config,
                                   const std::optional<engine::Recording>& replay) {
    // A recording without a header lists no preferences to start from, so it keeps the data
    // folder.
    if (replay && replay->header) {
        config.dataDir.reset();
    }
    return config;
}

void PreloadRecordedPrefs(engine::RuntimeCore& core, const engine::RecordingHeader& header) {
    for (const auto& [key, value] : header.prefs) {
        core.prefs().SetInt(key, value);
    }
}

void RestoreRecordedSession(const engine::RecordingHeader& header) {
    session::ScenesSharedInfo* session = session::ScenesSharedInfo::instance.Get();
    if (session == nullptr) {
        return;
    }
    session->stageNumber = header.stage;
    // Any mode other than "hold" becomes a swipe, an empty or unknown one included.
    session->InputType(header.inputMode == "hold" ? session::InputTypes::HOLD
                                                  : session::InputTypes::SWIPE);
}

void TellRecordingHeader(engine::RuntimeCore& core, const engine::RunOptions& options) {
    // The lambda owns a copy of options but only refers to core, so core must still exist whenever
    // the header is asked for. Stage and input mode are read at that moment, not when the source
    // is set.
    core.tape().SetHeaderSource([&core, options] {
        engine::RecordingHeader header = core.BaseHeader();
        header.build = GameBuild();
        header.window = {options.windowWidth, options.windowHeight};
        header.windowGiven = options.windowGiven;
        header.scene = options.scene;
        // Without a session, stage and inputMode stay as BaseHeader left them.
        if (const session::ScenesSharedInfo* session = session::ScenesSharedInfo::instance.Get()) {
            header.stage = session->stageNumber;
            header.inputMode = session->inputType == session::InputTypes::HOLD ? "hold" : "swipe";
        }
        return header;
    });
}

const char* GameBuild() {
    return GAME_VERSION;
}
