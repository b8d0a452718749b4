/*
 * Makes random identifiers and keeps the install's identity from one start to the next in a small
 * JSON file. Beginning a session prepares a fresh identity, replaces it with the stored one if
 * that passes the checks, and writes the result back either way. Trouble with the file is logged,
 * not returned, so the caller has an identity to use even when reading or writing fails.
 */
#include "platform/services/AnalyticsIds.hpp"

#include <unistd.h>

#include <array>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/services/FileIo.hpp"

namespace engine {

std::string RandomId() {
    static constexpr std::string_view kDigits = "0123456789abcdef";
    std::array<unsigned char, 16> bytes{};
    // getentropy is one system call; std::random_device draws from the processor's own source
    // here, which takes about a hundred times longer.
    if (::getentropy(bytes.data(), bytes.size()) != 0) {
        std::random_device entropy;
        for (unsigned char& byte : bytes) {
            byte = static_cast<unsigned char>(entropy());
        }
    }
    std::string id;
    id.reserve(32);
    // High half first, and zeros are kept: byte 0x0a becomes "0a", so 16 bytes give exactly the 32
    // digits IsId asks for.
    for (const unsigned char byte : bytes) {
        id.push_back(kDigits[byte >> 4U]);
        id.push_back(kDigits[byte & 0xFU]);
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
        // With exceptions off, malformed text parses to a discarded value, which is not an object;
        // it ends in the same warning as a failed read.
        const nlohmann::json stored =
            file.bytes ? nlohmann::json::parse(*file.bytes, nullptr, false) : nlohmann::json();
        const auto id = stored.is_object() ? stored.find("install") : stored.end();
        const auto sessions = stored.is_object() ? stored.find("sessions") : stored.end();
        // The end checks must come before the iterators are used. The bound of 2^62 keeps the
        // signed conversion and the + 1 from overflowing; a stored 4 makes this session 5.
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
    if (const FileResult written =
            WriteFileAtomically(path, kept.dump() + "\n", UniqueTemporaryPathFor(path));
        !written) {
        log.Error("cannot write analytics install file " + QuotedPath(path) + ": " + written.error);
    }
    return install;
}

}  // namespace engine
