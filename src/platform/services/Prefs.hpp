#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/services/FileIo.hpp"
#include "platform/services/FolderLock.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/PrefsFile.hpp"
#include "platform/services/PrefsReader.hpp"

namespace engine {

// The integer key-value store that keeps progress and settings on the device.
//
// Without a folder it lives in memory only (tests, tools). With a folder it is backed by
// "prefs.json" there, and a value set is on disk when SetInt returns. Another instance of the
// game may use the same folder: every save takes the lock beside the file, reads the file again
// and merges, key by key, so the newer change of a key wins and a key kept at its highest never
// goes down (only ResetInt lowers it). Keys this instance changed keep its values in memory; the
// others follow what the file holds. Temporary files are named per process and removed, under
// the lock, when an interrupted save left them.
//
// A value this build does not read (a string, an object, a fraction) stays in the file as it is
// and reads as the fallback, named in one warning the first time it is read; a whole number
// outside the 32-bit range reads as the nearest end of it, also with one line. Only text that is
// not a JSON object is kept aside whole as "prefs.json.corrupt" (or ".corrupt.N", never over an
// earlier one). A file that cannot be read (no permission, not a regular file, over the size
// limit) is left exactly as it is: the session runs on defaults and never writes over it. A save
// that fails, or that would make a file over the read limit, keeps the previous file and the
// values in memory; the next change or Flush() tries again, and each cause is logged once, with
// its count at quit.
class Prefs final : public PrefsReader {
public:
    explicit Prefs(Log& log);
    Prefs(Log& log, const std::filesystem::path& folder);
    ~Prefs() override;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int GetInt(std::string_view key, int fallback = 0) const override;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // From now on a save keeps the higher of this instance's value of `key` and the file's.
    void KeepHighest(std::string_view key);
    // Sets such a key even below the value the file holds: the one way it goes down.
    void ResetInt(std::string_view key, int value);

    // Writes now if there are changes not on disk yet; called when the app pauses and exits.
    void Flush();
    // At quit: one line per cause of failed saves, with how many saves it failed.
    void ReportFailedSaves();

    // Another tab of the game in the browser saved this file's text: it is newer than this
    // tab's copy, key by key, except where a key kept at its highest is higher here.
    void TakeSharedSave(std::string_view text);
    // Announces the file as this instance last read or wrote it, for a tab that asks.
    void AnnounceCurrentFile() const;

    bool HasUnsavedChanges() const { return !pending_.empty(); }
    // Every key that reads as an integer and its value, as a recording's header keeps them.
    PrefsValues Values() const;
    const std::optional<std::filesystem::path>& FilePath() const { return path_; }

    static constexpr std::string_view kFileName = "prefs.json";
    static constexpr std::string_view kLockFileName = "prefs.json.lock";
    // A few integers; a larger file is not one the game wrote.
    static constexpr ReadLimit kReadLimit{"a preference file", 1024 * 1024};

private:
    // A change of this instance that is not on disk yet.
    struct Change {
        bool erase = false;
        bool lowers = false;
        std::filesystem::file_time_type when;
    };

    void Store(std::string_view key, int value, bool lowers);
    void Load();
    bool KeepAside(const std::string& fault);
    void Save();
    // Writes the merge of `onDisk` and this instance's changes, then follows it in memory.
    bool WriteMerged(const PrefsEntries& onDisk, std::filesystem::file_time_type writtenAt);
    PrefsEntries Merge(const PrefsEntries& onDisk, std::filesystem::file_time_type writtenAt);
    void FollowFile(const PrefsEntries& merged);
    void SaveFailed(const std::string& cause, const std::string& line);
    std::filesystem::path LockPath() const;

    Log& log_;
    PrefsEntries values_;
    // The file as this instance last read or wrote it: a key that differs from it on disk was
    // changed by another instance since.
    PrefsEntries seen_;
    std::map<std::string, Change, std::less<>> pending_;
    std::set<std::string, std::less<>> own_;
    std::set<std::string, std::less<>> highest_;
    mutable std::set<std::string, std::less<>> reported_;
    std::map<std::string, int> failedSaves_;
    std::optional<std::filesystem::path> path_;
    std::unique_ptr<FolderClaim> claim_;
    // Off when the file could not be read or moved aside: writing would destroy the only copy.
    bool writable_ = true;
    bool unlockedSaveLogged_ = false;
};

}  // namespace engine
