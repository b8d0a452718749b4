#pragma once

#include <optional>
#include <string>
#include <variant>

#include "platform/input/InputRecording.hpp"
#include "platform/runtime/CommandLine.hpp"
#include "platform/runtime/RuntimeCore.hpp"

// The recording a --replay names: a file, or a link's text ("#run=…", or an address holding it).
std::variant<engine::Recording, std::string> ReadReplaySource(const std::string& source);

// A self-contained recording replays as it was made: its seed, scene, ads and network replace
// the command line's, and its window size unless one is asked for.
engine::RunOptions ReplayOptions(engine::RunOptions options, const engine::RecordingHeader& header);

// The one line a replay of another build prints before it starts, or nothing.
std::optional<std::string> OtherBuildLine(const std::string& source,
                                          const engine::RecordingHeader& header);

// Before the first scene: a self-contained replay keeps its store in memory, starting from the
// recorded keys, so the replayer's own progress is neither read nor changed.
engine::RuntimeConfig ReplayConfig(engine::RuntimeConfig config,
                                   const std::optional<engine::Recording>& replay);
void PreloadRecordedPrefs(engine::RuntimeCore& core, const engine::RecordingHeader& header);

// After the first scene started: the session on the recorded stage and input mode, as the run
// had them at its first frame (a bot's run may start on any stage).
void RestoreRecordedSession(const engine::RecordingHeader& header);

// The tape's header with the game's part: build, window, scene, stage and input mode.
void TellRecordingHeader(engine::RuntimeCore& core, const engine::RunOptions& options);

// The game's version, "0.1.0".
const char* GameBuild();
