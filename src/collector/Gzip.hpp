#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace collector {

enum class InflateResult { Ok, Broken, TooLarge };

// Inflates one gzip stream into `out`, stopping as soon as it would pass `limit` bytes, so a
// small body that inflates to gigabytes costs no more than the limit.
InflateResult InflateGzip(std::string_view compressed, std::size_t limit, std::string& out);

// Deflates into one gzip stream (the load generator and the tests send what the game sends).
std::string GzipCompress(std::string_view plain);

}  // namespace collector
