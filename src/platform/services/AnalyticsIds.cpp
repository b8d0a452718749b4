#include "platform/services/AnalyticsIds.hpp"

#include <random>

#include <nlohmann/json.hpp>

#include "platform/services/FileIo.hpp"

namespace engine {

std::string RandomId() {
    static constexpr std::string_view kDigits = "0123456789abcdef";
    std::random_device entropy;
    std::string id;
    id.reserve(32);
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = entropy();
        for (int digit = 0; digit < 8; ++digit) {
            id.push_back(kDigits[bits & 0xFU]);
            bits >>= 4U;
        }
    }
    return id;
}

namespace {

constexpr ReadLimit kInstallReadLimit{"an analytics install file", 4096};

bool IsId(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

AnalyticsInstall TransientInstall() {
    return {RandomId(), 1};
}

AnalyticsInstall BeginInstallSession(const std::filesystem::path& folder, Log& log) {
    const std::filesystem::path path = folder / kInstallFileName;
    AnalyticsInstall install = TransientInstall();
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        const FileBytes file = ReadFileBytes(path, kInstallReadLimit);
        const nlohmann::json stored =
            file.bytes ? nlohmann::json::parse(*file.bytes, nullptr, false) : nlohmann::json();
        const auto id = stored.is_object() ? stored.find("install") : stored.end();
        const auto sessions = stored.is_object() ? stored.find("sessions") : stored.end();
        if (id != stored.end() && id->is_string() && IsId(id->get<std::string>()) &&
            sessions != stored.end() && sessions->is_number_unsigned() &&
            sessions->get<std::uint64_t>() < (std::uint64_t{1} << 62U)) {
            install.id = id->get<std::string>();
            install.sessionNumber = sessions->get<std::int64_t>() + 1;
        } else {
            log.Warning("analytics install file " + QuotedPath(path) +
                        (file.bytes ? std::string(" is not an install id and a session count")
                                    : ": " + file.error) +
                        "; this start counts as a new install");
        }
    }
    const nlohmann::json kept = {{"install", install.id}, {"sessions", install.sessionNumber}};
    if (const FileResult written = WriteFileAtomically(path, kept.dump() + "\n"); !written) {
        log.Error("cannot write analytics install file " + QuotedPath(path) + ": " + written.error);
    }
    return install;
}

}  // namespace engine
