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

// A value quoted in a log line: ShortText in double quotes, and its length when it was cut, as
// in "xxxx..." (104857600 bytes).
std::string QuotedExcerpt(std::string_view text, std::size_t longest = 60);

// At most `longest` bytes of the text as it is, cut at a character boundary with "..." added:
// for a library's message, which may quote the rest of a file, when it is already escaped.
std::string CutText(std::string_view text, std::size_t longest);

// The same escaping without a length limit, for text whose length the caller has bounded.
std::string EscapedText(std::string_view text);

}  // namespace engine
