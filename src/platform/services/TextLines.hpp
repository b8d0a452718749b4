#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Splits UTF-8 text into lines: a leading byte-order mark is dropped; LF, CR LF and CR all end a
// line; a last line without a line end still counts; empty text gives no lines.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace engine
