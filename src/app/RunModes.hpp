#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include "app/AutoplayCommand.hpp"
#include "platform/input/InputRecording.hpp"
#include "platform/runtime/CommandLine.hpp"

// The game's ways to run, each returning the process's exit status.

// Headless: the scene for --frames frames (or until a replay ends), or a bot's stage.
// `replay` is the --replay, read and checked before.
int RunHeadless(const engine::RunOptions& options, const AutoplayRequest& bot,
                const std::optional<engine::Recording>& replay);

// A long session headless, on the data folder a device would have: one progress line per
// hundred stages, then the figures as one JSON line.
int RunSoak(const engine::RunOptions& options, const AutoplayRequest& bot);

// In a window.
int RunWindowed(const engine::RunOptions& options, std::chrono::steady_clock::time_point launched,
                const AutoplayRequest& bot, const std::optional<engine::Recording>& replay);

// A bot cannot try futures in a window (the GL context cannot be forked), so it plays the stage
// headless first, in a child started before any window exists, and the window replays that run
// through the same input path. The plan is the recording of that run.
std::optional<engine::Recording> PlanBotRun(const engine::RunOptions& options,
                                            const AutoplayRequest& bot);
