#pragma once

#include <string_view>

namespace levelgen {

// The preference store as the generator sees it: it only reads "Level" and "Stage".
class PrefsReader {
public:
    virtual ~PrefsReader() = default;
    virtual int GetInt(std::string_view key, int fallback) const = 0;
};

// The platform log. The generator's lines are part of its behaviour: tests and the road plan
// tool read them back.
class GeneratorLog {
public:
    virtual ~GeneratorLog() = default;
    virtual void Info(std::string_view text) = 0;
    virtual void Warning(std::string_view text) = 0;
    virtual void Error(std::string_view text) = 0;
};

}  // namespace levelgen
