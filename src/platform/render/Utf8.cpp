/*
 * Decodes UTF-8 one sequence at a time: ReadLead gives the length and first bits, and DecodeUtf8
 * adds the continuation bytes and checks the value.
 */
#include "platform/render/Utf8.hpp"

#include <cstdint>

namespace engine {
namespace {

struct LeadByte {
    int continuationCount;
    char32_t initialBits;
    char32_t minimum;  // smallest value this length may encode: anything below is overlong
};

// Returns false for 0x80..0xBF and 0xF8..0xFF, which cannot start a sequence.
bool ReadLead(std::uint8_t byte, LeadByte& lead) {
    if (byte < 0x80) {
        lead = {0, byte, 0};
    } else if ((byte & 0xE0) == 0xC0) {
        lead = {1, static_cast<char32_t>(byte & 0x1F), 0x80};
    } else if ((byte & 0xF0) == 0xE0) {
        lead = {2, static_cast<char32_t>(byte & 0x0F), 0x800};
    } else if ((byte & 0xF8) == 0xF0) {
        lead = {3, static_cast<char32_t>(byte & 0x07), 0x10000};
    } else {
        return false;
    }
    return true;
}

bool IsContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Each code point uses at least one byte, so the output never outgrows this.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        LeadByte lead{};
        if (!ReadLead(static_cast<std::uint8_t>(text[i]), lead)) {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        char32_t value = lead.initialBits;
        std::size_t next = i + 1;
        bool complete = true;
        for (int k = 0; k < lead.continuationCount; ++k, ++next) {
            // On a break, next stays on the offending byte, which is then decoded afresh: E2 82 41
            // gives U+FFFD and 'A'.
            if (next >= text.size() || !IsContinuation(static_cast<std::uint8_t>(text[next]))) {
                complete = false;
                break;
            }
            // Six bits per byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
            value = (value << 6) | static_cast<char32_t>(text[next] & 0x3F);
        }
        // C0 80 decodes to 0, below the minimum of 0x80, so it is refused as overlong.
        const bool valid = complete && value >= lead.minimum && value <= 0x10FFFF &&
                           !(value >= 0xD800 && value <= 0xDFFF);
        out.push_back(valid ? value : kReplacementCharacter);
        i = next;
    }
    return out;
}

}  // namespace engine
