#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/services/FileIo.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/PrefsFile.hpp"
#include "platform/services/PrefsReader.hpp"

namespace engine {

// The integer key-value store that keeps progress and settings on the device.
//
// Without a folder it lives in memory only (tests, tools). With a folder it is backed by
// "prefs.json" there: loaded once (a "prefs.json.tmp" an interrupted save left is removed
// first), and replaced atomically on every change, so a value set is on disk when SetInt
// returns. A file that is not valid is logged, kept aside as "prefs.json.corrupt" (or
// ".corrupt.N", never over an earlier one) and replaced by defaults. A file that cannot be read
// (no permission, not a regular file, over the size limit) is logged and left exactly as it is:
// the session runs on defaults and never writes over it. A write that fails is logged as an
// error; the values stay in memory and the next change or Flush() tries again.
class Prefs final : public PrefsReader {
public:
    explicit Prefs(Log& log);
    Prefs(Log& log, const std::filesystem::path& folder);

    int GetInt(std::string_view key, int fallback = 0) const override;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // Writes now if there are changes not on disk yet; called when the app pauses and exits.
    void Flush();

    bool HasUnsavedChanges() const { return unsaved_; }
    // Every key and its value, as a recording's header keeps them.
    const PrefsValues& Values() const { return values_; }
    const std::optional<std::filesystem::path>& FilePath() const { return path_; }

    static constexpr std::string_view kFileName = "prefs.json";
    // A few integers; a larger file is not one the game wrote.
    static constexpr ReadLimit kReadLimit{"a preference file", 1024 * 1024};

private:
    void Load();
    void KeepAside(const std::string& fault);
    void Save();

    Log& log_;
    PrefsValues values_;
    std::optional<std::filesystem::path> path_;
    bool unsaved_ = false;
    // Off when the file could not be read or moved aside: writing would destroy the only copy.
    bool writable_ = true;
};

}  // namespace engine
