#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The bytes as a gzip member, as HTTP's Content-Encoding: gzip takes them.
std::string GzipCompress(std::string_view bytes);

// The bytes of a gzip member; none when it is damaged. For checks of what was sent.
std::optional<std::string> GzipDecompress(std::string_view gzip);

}  // namespace engine
