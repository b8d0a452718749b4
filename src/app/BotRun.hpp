#pragma once

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/AutoplayCommand.hpp"
#include "autoplay/Bot.hpp"
#include "platform/runtime/CommandLine.hpp"
#include "platform/runtime/HeadlessRuntime.hpp"
#include "platform/services/Prefs.hpp"

// A bot's run starts where it was told, on a store of its own, so it never changes a player's
// progress; its replay in a window starts the same way. Sent to a collector, its events are
// queued in the data folder as a player's are, so none is lost on the way.
inline engine::RuntimeConfig BotConfig(engine::RuntimeConfig config) {
    if (!config.analyticsUrl.empty()) {
        config.analyticsDir = config.dataDir;
    }
    config.dataDir.reset();
    return config;
}

// The usage line for a --stage beyond the level's stage count, which the session's scene data
// holds, or nothing when the stage is one of them.
std::optional<std::string> StageOutOfRange(const AutoplayRequest& bot);

// The same for a sweep's --stages, checked on a quiet headless start of the first scene before
// any stage is played; nothing when the scenes do not start (the sweep then says why).
std::optional<std::string> SweepStagesOutOfRange(const engine::RunOptions& options,
                                                 const AutoplayRequest& bot);

// Puts the player's progress on the level the bot was asked for, starts the scene (the level
// unless one was named) and sets the session on the asked stage. False, with a line on stderr,
// when the scene does not start or the stage is not one of the level's: the run then ends with
// exit status 2, as for a level below 1.
template <class Runtime>
bool StartBotRun(Runtime& runtime, const engine::RunOptions& options, const AutoplayRequest& bot) {
    if (bot.level) {
        runtime.core().prefs().SetInt("Level", *bot.level);
    }
    if (!runtime.Start(options.scene.empty() ? "level" : options.scene)) {
        return false;
    }
    if (const std::optional<std::string> refusal = StageOutOfRange(bot)) {
        std::cerr << *refusal << "\n";
        return false;
    }
    autoplay::PrepareSession(*bot.play, bot.stage);
    return true;
}

// The bot plays the stage, its trials side by side on every core, then the win screen shows for
// a moment.
void PlayWithBot(engine::HeadlessRuntime& runtime, autoplay::Mode mode);
