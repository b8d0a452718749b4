// The analytics collector's reading of a batch: what any sender on the network may post, plain
// or gzip, as an array or as lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "collector/BatchParser.hpp"
#include "collector/Endpoints.hpp"
#include "collector/Gzip.hpp"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

// The first byte chooses the form: bit 0 lines instead of an array, bit 1 gzip.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    auto format =
        (data[0] & 1) != 0 ? collector::BatchFormat::JsonLines : collector::BatchFormat::JsonArray;
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 2) != 0) {
        std::string inflated;
        if (collector::InflateGzip(body, collector::kMaxBodyBytes, inflated) !=
            collector::InflateResult::Ok) {
            Require(inflated.empty());
            return 0;
        }
        Require(inflated.size() <= collector::kMaxBodyBytes);
        body = std::move(inflated);
    }
    auto parsed = collector::ParseBatch(body, format);
    if (const auto* batch = std::get_if<collector::EventBatch>(&parsed)) {
        Require(!batch->empty());
        for (const collector::Event& event : *batch) {
            Require(event.id.size() == 32 && event.install.size() == 32 &&
                    event.session.size() == 32);
            Require(event.sessionNumber >= 1 && event.seq >= 0 && event.gameTime >= 0.0);
        }
    } else {
        Require(!std::get<collector::BatchFault>(parsed).what.empty());
    }
    return 0;
}
