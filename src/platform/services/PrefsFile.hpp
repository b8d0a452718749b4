#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

using PrefsValues = std::map<std::string, int, std::less<>>;

struct PrefsParseResult {
    bool ok = false;
    PrefsValues values;
    std::string fault;  // why the text is not a valid preference file
};

// The preference file is one flat JSON object of key -> 32-bit integer. Anything else is a fault
// described in words a developer can act on ("value of \"Level\" is a string, not an integer").
PrefsParseResult ParsePrefs(std::string_view text);

// Keys are used as given but must be valid UTF-8 text to be written as JSON.
std::string SerializePrefs(const PrefsValues& values);
bool IsStorableKey(std::string_view key);

}  // namespace engine
