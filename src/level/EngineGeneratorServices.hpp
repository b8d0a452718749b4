#pragma once

#include <string_view>

#include "levelgen/Services.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Prefs.hpp"

namespace level {

// The level generator reads preferences and writes its lines through these, so in the game it
// sees the engine's preference store and log.
class EnginePrefsReader final : public levelgen::PrefsReader {
public:
    explicit EnginePrefsReader(const engine::Prefs& prefs) : prefs_(prefs) {}
    int GetInt(std::string_view key, int fallback) const override {
        return prefs_.GetInt(key, fallback);
    }

private:
    const engine::Prefs& prefs_;
};

class EngineGeneratorLog final : public levelgen::GeneratorLog {
public:
    explicit EngineGeneratorLog(engine::Log& log) : log_(log) {}
    void Info(std::string_view text) override { log_.Info(text); }
    void Warning(std::string_view text) override { log_.Warning(text); }
    void Error(std::string_view text) override { log_.Error(text); }

private:
    engine::Log& log_;
};

}  // namespace level
