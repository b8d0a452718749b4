#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Text from a file, made safe to quote in one log line: at most `longest` bytes of it (cut at
// a character boundary, "..." added), with quotes, backslashes, control bytes and bytes that
// are not UTF-8 escaped. A megabyte-long key or a name with terminal escapes in it then costs
// one short, readable line.
std::string ShortText(std::string_view text, std::size_t longest = 60);

// The same escaping without a length limit, for text whose length the caller has bounded.
std::string EscapedText(std::string_view text);

}  // namespace engine
