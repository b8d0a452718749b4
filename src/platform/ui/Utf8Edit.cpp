/*
 * Edits UTF-8 strings by looking at the bit pattern of single bytes, without checking that the
 * text is well formed.
 */
#include "platform/ui/Utf8Edit.hpp"

namespace engine {

namespace {

// Bytes after the first in a sequence have 10 as their top bits: 0xA9 & 0xC0 is 0x80.
bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

}  // namespace

std::size_t CodePointCount(const std::string& utf8) {
    std::size_t count = 0;
    for (const char byte : utf8) {
        count += IsContinuation(byte) ? 0 : 1;
    }
    return count;
}

// The value's size picks one to four bytes: U+20AC falls below 0x10000 and becomes E2 82 AC.
void AppendUtf8(std::string& utf8, char32_t codePoint) {
    const auto put = [&](unsigned value) { utf8.push_back(static_cast<char>(value)); };
    const auto cp = static_cast<unsigned>(codePoint);
    if (cp < 0x80U) {
        put(cp);
    } else if (cp < 0x800U) {
        put(0xC0U | (cp >> 6U));
        put(0x80U | (cp & 0x3FU));
    } else if (cp < 0x10000U) {
        put(0xE0U | (cp >> 12U));
        put(0x80U | ((cp >> 6U) & 0x3FU));
        put(0x80U | (cp & 0x3FU));
    } else {
        put(0xF0U | (cp >> 18U));
        put(0x80U | ((cp >> 12U) & 0x3FU));
        put(0x80U | ((cp >> 6U) & 0x3FU));
        put(0x80U | (cp & 0x3FU));
    }
}

// Drops trailing continuation bytes, then the lead byte; an empty string stays empty.
void RemoveLastCodePoint(std::string& utf8) {
    while (!utf8.empty() && IsContinuation(utf8.back())) {
        utf8.pop_back();
    }
    if (!utf8.empty()) {
        utf8.pop_back();
    }
}

}  // namespace engine
