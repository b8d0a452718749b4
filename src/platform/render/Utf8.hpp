#pragma once

#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Decodes UTF-8. Bytes that do not form a valid sequence (stray continuation bytes, overlong
// forms, surrogates, values above U+10FFFF, a sequence cut short) become U+FFFD, one for each
// maximal invalid prefix, and decoding goes on with the next byte.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
