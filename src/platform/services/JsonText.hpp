#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/FileIo.hpp"

namespace engine {

// Deeper than any file the game writes or ships, shallow enough that the JSON library's own
// recursion (copies, comparisons, text output) stays far from the end of the stack.
inline constexpr int kMaxJsonDepth = 200;

// The largest scene or template file read: ours are 25 KB at most, and a file thousands of
// times that is not one an exporter wrote.
inline constexpr ReadLimit kSceneDataReadLimit{"a scene data file", 64 * 1024 * 1024};

struct JsonParseResult {
    std::optional<nlohmann::json> value;
    std::string error;  // why the text was refused, short enough for one log line
};

// Parses JSON read from a file. Never throws: malformed text, numbers beyond the double range
// and nesting deeper than maxDepth all come back as an error.
JsonParseResult ParseJsonText(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace engine
