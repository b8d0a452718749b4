/*
 * Turns arbitrary bytes into text fit for a log line. ShortText walks the input one character at a
 * time through AppendEscaped, which relies on SequenceLength to tell UTF-8 characters from stray
 * bytes; QuotedExcerpt and EscapedText build on it, while CutText shortens without escaping.
 */
#include "platform/services/ShortText.hpp"

#include <string>

namespace engine {
namespace {

// Length of the UTF-8 sequence starting at text[at], or 0 when it is not a valid one.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 would pass U+10FFFF, the
    // last code point.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return 0;
    }
    // Keeps the loop below from reading past the end when the text stops in mid-character.
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

void AppendHexByte(std::string& out, unsigned char byte) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    out += "\\x";
    // High half first: byte 0x1B becomes \x1b.
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

// Appends the escaped character at text[at]; returns how many bytes of text it used.
std::size_t AppendEscaped(std::string& out, std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x80) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) {
            AppendHexByte(out, byte);
            // Uses up just the bad byte, so a valid character right after it is still recognised.
            return 1;
        }
        out.append(text.substr(at, length));
        return length;
    }
    switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                AppendHexByte(out, byte);
            } else {
                out += static_cast<char>(byte);
            }
    }
    return 1;
}

}  // namespace

std::string ShortText(std::string_view text, std::size_t longest) {
    std::string out;
    std::size_t at = 0;
    // The limit counts bytes of the input, not of the output, which escapes can make longer.
    while (at < text.size() && at < longest) {
        at += AppendEscaped(out, text, at);
    }
    if (at < text.size()) {
        out += "...";
    }
    return out;
}

std::string QuotedExcerpt(std::string_view text, std::size_t longest) {
    std::string quoted = "\"" + ShortText(text, longest) + "\"";
    if (text.size() > longest) {
        quoted += " (" + std::to_string(text.size()) + " bytes)";
    }
    return quoted;
}

std::string CutText(std::string_view text, std::size_t longest) {
    if (text.size() <= longest) {
        return std::string(text);
    }
    std::size_t cut = longest;
    // Steps back off continuation bytes: "aé" is three bytes, so a limit of 2 lands inside the é
    // and moves to 1, giving "a...". The index is in range because the text is longer than the
    // limit.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + "...";
}

std::string EscapedText(std::string_view text) {
    // With the whole size as limit, the "..." is never added.
    return ShortText(text, text.size());
}

}  // namespace engine
