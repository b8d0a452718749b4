/*
 * Packs a recording into link text and unpacks it again. Going out, the bytes are gzipped, then
 * spelled in base64url behind the mark; coming in, the mark is found, the rest decoded and then
 * inflated piece by piece under a size limit. In the result variants index 0 is the value and
 * index 1 the fault, and they must be built and read by index because both are strings.
 */
#include "app/RunLink.hpp"

#include <zlib.h>

#include <array>
#include <cstdint>

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Gathers bits and writes a character for each six. The byte 0x4D gives 010011, "T", and leaves
// 01, which is filled up with zeros to 010000, "Q"; the text is "TQ", and the reserve (1 * 4 + 2)
// / 3 is 2 as well.
std::string Base64Url(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() * 4 + 2) / 3);
    std::uint32_t bits = 0;
    int count = 0;
    for (const char byte : bytes) {
        // Used bits are not cleared but drift out at the top. At most 12 low bits matter here: 4
        // left over and 8 new.
        bits = (bits << 8) | static_cast<unsigned char>(byte);
        count += 8;
        while (count >= 6) {
            count -= 6;
            text += kAlphabet[(bits >> count) & 0x3F];
        }
    }
    if (count > 0) {
        text += kAlphabet[(bits << (6 - count)) & 0x3F];
    }
    return text;
}

// Reverses Base64Url with a table from character to value, -1 marking what is outside the
// alphabet. Bits that do not fill a byte at the end are dropped: "TQ" carries 12 bits, which give
// 0x4D and four unused ones.
std::variant<std::string, std::string> FromBase64Url(std::string_view text) {
    std::array<int, 256> values{};
    values.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    }
    std::string bytes;
    std::uint32_t bits = 0;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast keeps characters above 127 from becoming negative indexes.
        const int value = values[static_cast<unsigned char>(text[i])];
        if (value < 0) {
            return std::variant<std::string, std::string>(
                std::in_place_index<1>, "not base64url at character " + std::to_string(i + 1));
        }
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return std::variant<std::string, std::string>(std::in_place_index<0>, std::move(bytes));
}

std::variant<std::string, std::string> Fault(std::string what) {
    return std::variant<std::string, std::string>(std::in_place_index<1>, std::move(what));
}

}  // namespace

bool IsRunLink(std::string_view text) {
    return text.find(kRunLinkMark) != std::string_view::npos;
}

std::string RunLinkOf(std::string_view recording) {
    z_stream stream{};
    // 15 window bits and 16 for the gzip wrapper, which a browser's DecompressionStream reads.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size, so the single Z_FINISH call below has room for the
    // whole output; total_out then trims the rest.
    std::string packed(deflateBound(&stream, static_cast<uLong>(recording.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(recording.data()));
    stream.avail_in = static_cast<uInt>(recording.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return std::string(kRunLinkMark) + Base64Url(packed);
}

std::variant<std::string, std::string> RecordingOfRunLink(std::string_view link) {
    const std::size_t mark = link.find(kRunLinkMark);
    if (mark == std::string_view::npos) {
        return Fault("no \"#run=\" in the link");
    }
    // Whatever stands before the mark is ignored, which is why a whole address works too.
    auto packed = FromBase64Url(link.substr(mark + kRunLinkMark.size()));
    if (packed.index() == 1) {
        return packed;
    }
    const std::string& bytes = std::get<0>(packed);
    if (bytes.empty()) {
        return Fault("the link holds no run");
    }
    z_stream stream{};
    inflateInit2(&stream, 15 + 16);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string text;
    std::array<char, 16384> chunk{};
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        text.append(chunk.data(), chunk.size() - stream.avail_out);
        // Checked after each piece, so a small link that unpacks to something huge is refused at
        // most 16384 bytes past the limit.
        if (text.size() > kLongestLinkedRecording) {
            inflateEnd(&stream);
            return Fault("the run unpacks to over 16 MiB, more than any recording");
        }
        if (status == Z_BUF_ERROR && stream.avail_in == 0) {
            break;
        }
    }
    // The stream must end exactly at the last input byte. A shortened one runs out of input and
    // stops with Z_BUF_ERROR, while other error codes count as damage.
    const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (status == Z_STREAM_END && !whole) {
        return Fault("bytes after the end of the compressed run");
    }
    if (!whole) {
        return Fault(status == Z_BUF_ERROR || status == Z_OK ? "the compressed run is cut short"
                                                             : "the compressed run is damaged");
    }
    return std::variant<std::string, std::string>(std::in_place_index<0>, std::move(text));
}
