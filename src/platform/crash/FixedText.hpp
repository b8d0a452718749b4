#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine::crash {

// Text built in memory the caller owns, with no allocation and no library call, so a signal
// handler may build a report with it. What does not fit is dropped and Truncated() says so.
class FixedText {
public:
    explicit FixedText(std::span<char> buffer) : buffer_(buffer) {}

    FixedText& Append(std::string_view text);
    FixedText& Append(char c);
    FixedText& Decimal(std::int64_t value);
    // "0x" and at least one lowercase hex digit.
    FixedText& Hex(std::uint64_t value);
    // Two lowercase hex digits a byte, no prefix.
    FixedText& HexBytes(std::span<const unsigned char> bytes);
    // The text with line breaks and other control bytes as '?', so it stays on one line.
    FixedText& OneLine(std::string_view text);

    std::string_view View() const { return {buffer_.data(), size_}; }
    bool Truncated() const { return truncated_; }

private:
    std::span<char> buffer_;
    std::size_t size_ = 0;
    bool truncated_ = false;
};

}  // namespace engine::crash
