/*
 * Packs and unpacks gzip data in memory with zlib. Compression is a single call into a buffer
 * sized up front, decompression a loop through a fixed chunk, and both share one window setting.
 */
#include "platform/services/Gzip.hpp"

#include <zlib.h>

#include <array>

namespace engine {

namespace {

constexpr int kGzipWindow = 15 + 16;  // zlib's largest window, with a gzip header

Bytef* In(std::string_view bytes) {
    // zlib reads through a non-const pointer but never writes there.
    return reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
}

}  // namespace

std::string GzipCompress(std::string_view bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    // The bound is asked after deflateInit2 because it depends on that setup; with this much room
    // one Z_FINISH call can take the whole input.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = In(bytes);
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::optional<std::string> GzipDecompress(std::string_view gzip) {
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindow) != Z_OK) {
        return std::nullopt;
    }
    stream.next_in = In(gzip);
    stream.avail_in = static_cast<uInt>(gzip.size());
    std::string out;
    std::array<char, 16384> chunk{};
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk.data(), chunk.size() - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0) {
            break;
        }
    }
    inflateEnd(&stream);
    // Z_STREAM_END means the trailer was reached and its checksum and length matched; cut-off or
    // empty input ends in Z_BUF_ERROR instead and gives none.
    if (status != Z_STREAM_END) {
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
