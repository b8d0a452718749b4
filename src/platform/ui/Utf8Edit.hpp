#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Small edits of UTF-8 text for typing: counting, appending and removing whole code points.
std::size_t CodePointCount(const std::string& utf8);
void AppendUtf8(std::string& utf8, char32_t codePoint);
void RemoveLastCodePoint(std::string& utf8);

}  // namespace engine
