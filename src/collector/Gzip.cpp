/*
 * Inflates and deflates whole gzip streams held in memory. Inflating goes through a fixed chunk so
 * that the size limit is checked before output grows, while deflating writes once into a buffer
 * sized for the worst case.
 */
#include "collector/Gzip.hpp"

#include <zlib.h>

#include <array>
#include <stdexcept>

namespace collector {
namespace {

// zlib's window bits plus 16 read and write the gzip wrapper instead of zlib's own.
constexpr int kGzipWindowBits = 15 + 16;

}  // namespace

InflateResult InflateGzip(std::string_view compressed, std::size_t limit, std::string& out) {
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) {
        return InflateResult::Broken;
    }
    out.clear();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::array<char, 64 * 1024> chunk{};
    // Broken is the starting value, so each exit from the loop that does not set another result
    // reports a damaged stream.
    InflateResult result = InflateResult::Broken;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        int status = inflate(&stream, Z_NO_FLUSH);
        std::size_t produced = chunk.size() - stream.avail_out;
        // Checked before the append, so the output does not pass the limit. With a limit of
        // 100000, a first full chunk of 65536 bytes is kept and a second would make 131072, which
        // gives TooLarge.
        if (out.size() + produced > limit) {
            result = InflateResult::TooLarge;
            break;
        }
        out.append(chunk.data(), produced);
        if (status == Z_STREAM_END) {
            // Bytes after the stream's end are not part of any batch the game sends.
            result = stream.avail_in == 0 ? InflateResult::Ok : InflateResult::Broken;
            break;
        }
        // No input left and nothing produced means the stream was cut short. Running out of input
        // alone is no reason to stop, as zlib may still hold output that did not fit the chunk.
        if (status != Z_OK || (stream.avail_in == 0 && produced == 0)) {
            break;
        }
    }
    inflateEnd(&stream);
    // Drops what was inflated before the fault, so a partial batch is not mistaken for a whole
    // one.
    if (result != InflateResult::Ok) {
        out.clear();
    }
    return result;
}

std::string GzipCompress(std::string_view plain) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("zlib: cannot start a gzip stream");
    }
    // deflateBound gives the largest size the result can have, which lets a single deflate call
    // with Z_FINISH complete the stream.
    std::string out(deflateBound(&stream, static_cast<uLong>(plain.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) {
        throw std::runtime_error("zlib: gzip stream did not end");
    }
    return out;
}

}  // namespace collector
