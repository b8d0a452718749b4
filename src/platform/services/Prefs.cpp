/*
 * Holds integer preferences in a map and writes the whole map to disk after each change. Loading
 * decides how the session may save: a missing or valid file leaves saving on, a corrupt one is
 * first moved out of the way, and one that cannot be read or moved turns saving off. An unsaved
 * flag links changes to disk, so a failed write can be tried again later.
 */
#include "platform/services/Prefs.hpp"

#include <string>
#include <system_error>

#include "platform/services/FileIo.hpp"
#include "platform/services/StaleTemporary.hpp"
#include "platform/services/StorageSync.hpp"

namespace engine {
namespace {

// "prefs.json.corrupt", then "prefs.json.corrupt.1", ".2", ... whichever is free first.
std::filesystem::path FreeAsidePath(const std::filesystem::path& path) {
    std::filesystem::path aside = path;
    aside += ".corrupt";
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // taken and is not replaced by the rename.
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, error)); ++n) {
        aside = path;
        aside += ".corrupt." + std::to_string(n);
    }
    return aside;
}

}  // namespace

Prefs::Prefs(Log& log) : log_(log) {}

Prefs::Prefs(Log& log, const std::filesystem::path& folder) : log_(log), path_(folder / kFileName) {
    RemoveStaleTemporary(*path_, log_);
    Load();
}

int Prefs::GetInt(std::string_view key, int fallback) const {
    const auto found = values_.find(key);
    return found == values_.end() ? fallback : found->second;
}

bool Prefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Prefs::SetInt(std::string_view key, int value) {
    // Refused before it enters the map: SerializePrefs would throw on such a key, and then no
    // preference could be saved.
    if (!IsStorableKey(key)) {
        log_.Error("preference key is not valid UTF-8 text; value " + std::to_string(value) +
                   " not stored");
        return;
    }
    const auto found = values_.find(key);
    // Setting the value already held costs no disk write. After a failed save it does not try
    // again either; Flush() or a real change does.
    if (found != values_.end() && found->second == value) {
        return;
    }
    values_.insert_or_assign(std::string(key), value);
    unsaved_ = true;
    Save();
}

void Prefs::DeleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return;
    }
    values_.erase(found);
    unsaved_ = true;
    Save();
}

void Prefs::Flush() {
    if (unsaved_) {
        Save();
    }
}

void Prefs::Load() {
    const FileBytes file = ReadFileBytes(*path_, kReadLimit);
    if (file.Missing()) {
        return;
    }
    // A file that cannot be read may still hold a player's progress: it is not moved, and it is
    // not written over, so the next start reads it once the device lets it.
    if (!file.bytes) {
        writable_ = false;
        log_.Error("preference file " + QuotedPath(*path_) + " cannot be read (" + file.error +
                   "); left as it is, using defaults for this session, changes stay in memory");
        return;
    }
    PrefsParseResult parsed = ParsePrefs(*file.bytes);
    if (!parsed.ok) {
        // With the corrupt file moved away, the path is free and the next change writes a fresh
        // file there.
        KeepAside(parsed.fault);
        return;
    }
    values_ = std::move(parsed.values);
}

void Prefs::KeepAside(const std::string& fault) {
    const std::filesystem::path aside = FreeAsidePath(*path_);
    std::error_code error;
    std::filesystem::rename(*path_, aside, error);
    if (error) {
        // The corrupt file still sits at the path, so a save would overwrite it.
        writable_ = false;
        log_.Error("preference file " + QuotedPath(*path_) + " is corrupt (" + fault +
                   ") and cannot be moved aside to " + QuotedPath(aside) + ": " + error.message() +
                   "; using defaults, changes stay in memory");
        return;
    }
    log_.Warning("preference file " + QuotedPath(*path_) + " is corrupt (" + fault +
                 "); kept aside as " + QuotedPath(aside) + ", using defaults");
}

void Prefs::Save() {
    if (!path_) {
        // In memory only, there is no disk to fall behind, so nothing counts as unsaved.
        unsaved_ = false;
        return;
    }
    // The flag stays set here, so HasUnsavedChanges() goes on reporting changes that exist only in
    // memory.
    if (!writable_) {
        return;
    }
    const FileResult written = WriteFileAtomically(*path_, SerializePrefs(values_));
    if (!written) {
        log_.Error("preferences not saved to " + QuotedPath(*path_) + " (" + written.error +
                   "); values stay in memory");
        return;
    }
    // Cleared only after the write succeeded; an earlier return leaves it set for the next
    // attempt.
    unsaved_ = false;
    PersistDataWrites();
}

}  // namespace engine
