#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace collector {

struct BuildKey {
    std::string key;
    std::string build;
};

// The keys the game's builds send and the admin token of the summary, kept in the collector's
// folder as `build-keys` ("KEY BUILD" a line) and `admin-token`, both readable by their owner
// only. Made at the first start; a build without a key gets one added.
class Secrets {
public:
    static Secrets LoadOrCreate(const std::filesystem::path& folder, const std::string& build);

    // The build a key belongs to; every key is compared in full, in constant time.
    std::optional<std::string> BuildOf(std::string_view key) const;
    bool IsAdminToken(std::string_view token) const;

private:
    std::vector<BuildKey> keys_;
    std::string adminToken_;
};

// Random hex digits from the kernel's generator.
std::string RandomHex(std::size_t bytes);
bool SameInConstantTime(std::string_view a, std::string_view b);

}  // namespace collector
