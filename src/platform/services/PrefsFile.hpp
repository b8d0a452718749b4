#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using PrefsValues = std::map<std::string, int, std::less<>>;

// One key's value as the file holds it. The JSON text is kept as it stands, so a value this
// build does not read (a later build's object, another tool's string) goes back unchanged.
struct PrefsEntry {
    std::string text;
    // The value as a 32-bit integer, when it reads as one (a whole number outside the range reads
    // as the nearest end of it).
    std::optional<int> number;
    // Why the value does not read as it stands, for the one line that names the key: "is a string
    // ("12"), not an integer" or "(2147483648) is above the 32-bit integer range".
    std::string note;

    static PrefsEntry Integer(int value);
    bool operator==(const PrefsEntry&) const = default;
};

using PrefsEntries = std::map<std::string, PrefsEntry, std::less<>>;

struct PrefsParseResult {
    bool ok = false;
    PrefsEntries entries;
    // The keys whose values read as integers as they stand.
    PrefsValues values;
    // Keys given more than once; as in JavaScript, the last value counts.
    std::vector<std::string> duplicates;
    std::string fault;  // why the text is not a preference file at all
};

// The preference file is one JSON object of key -> value, 32-bit integers as this build writes
// them. Only text that is not a JSON object is a fault, described in words a developer can act
// on ("malformed JSON: ...", "the file holds an array, not an object").
PrefsParseResult ParsePrefs(std::string_view text);

// Compact, one line: the file stays well under the reader's limit for as many keys as it can.
std::string SerializePrefs(const PrefsEntries& entries);
// Keys are used as given but must be valid UTF-8 text to be written as JSON.
bool IsStorableKey(std::string_view key);

}  // namespace engine
