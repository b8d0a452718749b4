/*
 * Builds text in a fixed buffer without allocating. The other methods all write through the
 * single-character Append, the one place that checks for room, so a full buffer drops what follows
 * and sets truncated_.
 */
#include "platform/crash/FixedText.hpp"

namespace engine::crash {
namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

}  // namespace

FixedText& FixedText::Append(char c) {
    if (size_ < buffer_.size()) {
        buffer_[size_++] = c;
    } else {
        truncated_ = true;
    }
    return *this;
}

FixedText& FixedText::Append(std::string_view text) {
    for (const char c : text) {
        Append(c);
    }
    return *this;
}

FixedText& FixedText::Decimal(std::int64_t value) {
    // Built from the magnitude as unsigned, so the most negative value needs no special case.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // Twenty digits hold the largest 64-bit value. They are found lowest first, so 305 is stored
    // as 5, 0, 3 and written backwards.
    char digits[20];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        Append('-');
    }
    while (count > 0) {
        Append(digits[--count]);
    }
    return *this;
}

FixedText& FixedText::Hex(std::uint64_t value) {
    Append("0x");
    int shift = 60;
    // Skips leading zeros but stops at the last digit, so 0 gives "0x0"; 0x1234 starts at shift
    // 12.
    while (shift > 0 && ((value >> shift) & 0xF) == 0) {
        shift -= 4;
    }
    for (; shift >= 0; shift -= 4) {
        Append(kHexDigits[(value >> shift) & 0xF]);
    }
    return *this;
}

FixedText& FixedText::HexBytes(std::span<const unsigned char> bytes) {
    for (const unsigned char byte : bytes) {
        Append(kHexDigits[byte >> 4]);
        Append(kHexDigits[byte & 0xF]);
    }
    return *this;
}

FixedText& FixedText::OneLine(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Compared as unsigned, so UTF-8 bytes from 0x80 up pass through where char is signed.
        Append(byte < 0x20 || byte == 0x7F ? '?' : c);
    }
    return *this;
}

}  // namespace engine::crash
