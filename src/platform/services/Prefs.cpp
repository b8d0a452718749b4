/*
 * Holds integer preferences in memory and mirrors them in one file that other instances or tabs
 * may also write. values_ is what callers read, pending_ the changes not yet in the file, seen_
 * the entries as last read or written, and own_ the keys changed here. A change runs through Store
 * or DeleteKey to Save, which rereads the file under the lock; WriteMerged then lays pending_ over
 * it, writes the result and lets values_ follow. A failed save keeps pending_, so a later save or
 * Flush tries again.
 */
#include "platform/services/Prefs.hpp"

#include <algorithm>
#include <system_error>

#include "platform/services/PrefsShare.hpp"
#include "platform/services/ShortText.hpp"
#include "platform/services/StaleTemporary.hpp"
#include "platform/services/StorageSync.hpp"

namespace engine {
namespace {

// "prefs.json.corrupt", then "prefs.json.corrupt.1", ".2", ... whichever is free first.
std::filesystem::path FreeAsidePath(const std::filesystem::path& path) {
    std::filesystem::path aside = path;
    aside += ".corrupt";
    std::error_code error;
    // symlink_status does not follow links, so a dangling link also counts as taken and the rename
    // does not replace it.
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, error)); ++n) {
        aside = path;
        aside += ".corrupt." + std::to_string(n);
    }
    return aside;
}

const PrefsEntry* Find(const PrefsEntries& entries, std::string_view key) {
    const auto found = entries.find(key);
    return found == entries.end() ? nullptr : &found->second;
}

// Null stands for an absent key: two absent entries are the same, an absent and a present one
// differ.
bool SameEntry(const PrefsEntry* a, const PrefsEntry* b) {
    return a == nullptr ? b == nullptr : b != nullptr && *a == *b;
}

}  // namespace

// Without a path the preferences live in memory alone: nothing is loaded, shared or written.
Prefs::Prefs(Log& log) : log_(log) {}

Prefs::Prefs(Log& log, const std::filesystem::path& folder)
    : log_(log), path_(folder / kFileName), claim_(std::make_unique<FolderClaim>(folder)) {
    if (claim_->HeldByAnother()) {
        log_.Info("another instance of the game holds the data folder " + QuotedPath(folder) +
                  "; its saves and this one's are merged key by key");
    }
    Load();
    JoinSharedSaves(*this);
}

Prefs::~Prefs() {
    if (path_) {
        LeaveSharedSaves(*this);
    }
}

PrefsValues Prefs::Values() const {
    PrefsValues values;
    for (const auto& [key, entry] : values_) {
        if (entry.number) {
            values.emplace(key, *entry.number);
        }
    }
    return values;
}

int Prefs::GetInt(std::string_view key, int fallback) const {
    const PrefsEntry* entry = Find(values_, key);
    if (entry == nullptr) {
        return fallback;
    }
    // The insert succeeds once per key, so a value read every frame is reported a single time.
    if (!entry->note.empty() && reported_.insert(std::string(key)).second) {
        const std::string what = "preference file " + QuotedPath(*path_) + ": value of " +
                                 QuotedExcerpt(key) + " " + entry->note;
        if (entry->number) {
            log_.Warning(what + "; read as " + std::to_string(*entry->number));
        } else {
            log_.Warning(what + "; this build reads it as not set");
        }
    }
    return entry->number.value_or(fallback);
}

// Also true for an entry without a usable number, for which GetInt returns the fallback.
bool Prefs::HasKey(std::string_view key) const {
    return Find(values_, key) != nullptr;
}

void Prefs::SetInt(std::string_view key, int value) {
    Store(key, value, false);
}

// Marks the change as allowed to lower the value, so Merge writes it even when a KeepHighest key
// stands higher in the file.
void Prefs::ResetInt(std::string_view key, int value) {
    Store(key, value, true);
}

void Prefs::KeepHighest(std::string_view key) {
    highest_.emplace(key);
}

void Prefs::Store(std::string_view key, int value, bool lowers) {
    if (!IsStorableKey(key)) {
        log_.Error("preference key is not valid UTF-8 text; value " + std::to_string(value) +
                   " not stored");
        return;
    }
    const PrefsEntry stored = PrefsEntry::Integer(value);
    // Setting the value already held touches neither pending_ nor the file; an earlier change
    // still waiting is left to Flush or the next save.
    if (const PrefsEntry* entry = Find(values_, key); entry != nullptr && *entry == stored) {
        return;
    }
    // values_ is set before Save because Merge looks up each pending key that is not an erase
    // there with at().
    values_.insert_or_assign(std::string(key), stored);
    pending_.insert_or_assign(std::string(key),
                              Change{false, lowers, std::filesystem::file_time_type::clock::now()});
    own_.emplace(key);
    Save();
}

void Prefs::DeleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return;
    }
    values_.erase(found);
    // The erase has to be recorded: the save starts from the file's entries, which would otherwise
    // bring the key back.
    pending_.insert_or_assign(std::string(key),
                              Change{true, false, std::filesystem::file_time_type::clock::now()});
    own_.emplace(key);
    Save();
}

void Prefs::Flush() {
    if (!pending_.empty()) {
        Save();
    }
}

void Prefs::ReportFailedSaves() {
    for (const auto& [cause, count] : failedSaves_) {
        log_.Error("preferences: " + std::to_string(count) + (count == 1 ? " save" : " saves") +
                   " failed this session (" + cause + ")");
    }
    // Clearing the counts also makes the next failure of a known cause log its full line again.
    failedSaves_.clear();
}

std::filesystem::path Prefs::LockPath() const {
    return path_->parent_path() / kLockFileName;
}

void Prefs::Load() {
    // Under the lock no other instance is between writing a temporary file and renaming it, so
    // any temporary file there is one an interrupted save left.
    const SaveLock lock(LockPath());
    if (lock.Held()) {
        RemoveStaleTemporaries(*path_, log_);
    }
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
        KeepAside(parsed.fault);
        return;
    }
    for (const std::string& key : parsed.duplicates) {
        log_.Warning("preference file " + QuotedPath(*path_) + " gives " + QuotedExcerpt(key) +
                     " more than once; the last value counts");
    }
    // Copied first, then moved: both start out equal, and seen_ stays the base against which Merge
    // detects another writer's changes.
    values_ = parsed.entries;
    seen_ = std::move(parsed.entries);
}

// Returns whether the path is now free for a new file. When the rename fails, writable_ goes false
// so that no later save replaces the corrupt file.
bool Prefs::KeepAside(const std::string& fault) {
    const std::filesystem::path aside = FreeAsidePath(*path_);
    std::error_code error;
    std::filesystem::rename(*path_, aside, error);
    if (error) {
        writable_ = false;
        log_.Error("preference file " + QuotedPath(*path_) + " is corrupt (" + fault +
                   ") and cannot be moved aside to " + QuotedPath(aside) + ": " + error.message() +
                   "; using defaults, changes stay in memory");
        return false;
    }
    log_.Warning("preference file " + QuotedPath(*path_) + " is corrupt (" + fault +
                 "); kept aside as " + QuotedPath(aside) + ", using defaults");
    return true;
}

void Prefs::Save() {
    if (!path_) {
        pending_.clear();
        return;
    }
    if (!writable_) {
        // pending_ is kept here, unlike in the memory-only case above, but no save will write it
        // while writable_ is false.
        return;
    }
    // Without the lock a save still merges with what the file holds; only a save at the very
    // same moment by another instance could be lost, which is better than losing this one.
    const SaveLock lock(LockPath());
    PrefsEntries onDisk;
    // The earliest possible time: with no file to compare against, no pending change can look
    // older than it, so all of them are applied.
    std::filesystem::file_time_type writtenAt = std::filesystem::file_time_type::min();
    const FileBytes file = ReadFileBytes(*path_, kReadLimit);
    if (!file.Missing()) {
        if (!file.bytes) {
            // Unlike in Load, writable_ stays true, so the next save tries the file again.
            SaveFailed(file.error, "preferences not saved to " + QuotedPath(*path_) +
                                       ": it cannot be read back (" + file.error +
                                       ") and is left as it is; values stay in memory");
            return;
        }
        PrefsParseResult parsed = ParsePrefs(*file.bytes);
        if (parsed.ok) {
            onDisk = std::move(parsed.entries);
            std::error_code error;
            writtenAt = std::filesystem::last_write_time(*path_, error);
        } else if (!KeepAside(parsed.fault)) {
            return;
        }
    }
    if (WriteMerged(onDisk, writtenAt)) {
        if (!lock.Held() && !unlockedSaveLogged_) {
            unlockedSaveLogged_ = true;
            log_.Warning("preferences saved without the lock " + QuotedPath(LockPath()) + " (" +
                         lock.Error() + ")");
        }
        AnnounceSave(SerializePrefs(seen_));
    }
}

bool Prefs::WriteMerged(const PrefsEntries& onDisk, std::filesystem::file_time_type writtenAt) {
    const PrefsEntries merged = Merge(onDisk, writtenAt);
    const std::string text = SerializePrefs(merged);
    // Checked before writing, because ReadFileBytes would refuse a file over this limit at the
    // next load or save.
    if (text.size() > kReadLimit.bytes) {
        const std::string limit = "over " + SizeText(kReadLimit.bytes) + ", the limit for " +
                                  std::string(kReadLimit.kind);
        SaveFailed("the file would be " + limit,
                   "preferences not saved to " + QuotedPath(*path_) + " (the file would be " +
                       std::to_string(text.size()) + " bytes, " + limit +
                       "); the previous file is kept, values stay in memory");
        return false;
    }
    // The temporary name is unique to the process because a save may run without the lock, when
    // two instances could otherwise build their files at the same name.
    const FileResult written = WriteFileAtomically(*path_, text, UniqueTemporaryPathFor(*path_));
    if (!written) {
        SaveFailed(written.error, "preferences not saved to " + QuotedPath(*path_) + " (" +
                                      written.error + "); values stay in memory");
        return false;
    }
    // Reached only after a successful write; the failure returns above leave seen_ and pending_ as
    // they were, so the changes can be merged again.
    FollowFile(merged);
    seen_ = merged;
    pending_.clear();
    PersistDataWrites();
    return true;
}

void Prefs::TakeSharedSave(std::string_view text) {
    if (!path_ || !writable_) {
        return;
    }
    PrefsParseResult parsed = ParsePrefs(text);
    if (!parsed.ok) {
        return;
    }
    // A key the other tab has not heard of yet stays as this copy holds it.
    PrefsEntries newer = seen_;
    bool oursHigher = false;
    for (auto& [key, theirs] : parsed.entries) {
        const PrefsEntry* ours = Find(seen_, key);
        // For a KeepHighest key with 9 in seen_, an incoming 7 or an entry without a number is
        // passed over and 9 is announced back; an incoming 9 or 12 is taken.
        if (highest_.contains(key) && ours != nullptr && ours->number &&
            (!theirs.number || *theirs.number < *ours->number)) {
            oursHigher = true;
        } else {
            newer.insert_or_assign(key, std::move(theirs));
        }
    }
    // The current time makes the incoming save newer than the changes waiting here, so a pending
    // change yields where the incoming entry differs from seen_. When nothing differs, the file is
    // not written.
    if (newer != seen_ && !WriteMerged(newer, std::filesystem::file_time_type::clock::now())) {
        return;
    }
    // The other tab learns the higher value in turn; it has nothing higher to answer with.
    if (oursHigher) {
        AnnounceSave(SerializePrefs(seen_));
    }
}

void Prefs::AnnounceCurrentFile() const {
    if (path_ && !seen_.empty()) {
        AnnounceSave(SerializePrefs(seen_));
    }
}

// Starts from the file's entries and applies only the pending changes, so keys another instance
// wrote survive.
PrefsEntries Prefs::Merge(const PrefsEntries& onDisk, std::filesystem::file_time_type writtenAt) {
    PrefsEntries merged = onDisk;
    for (const auto& [key, change] : pending_) {
        const PrefsEntry* theirs = Find(onDisk, key);
        // Another instance changed the key after this one did (this change waited for a save
        // that failed): the newer change stays.
        if (!SameEntry(theirs, Find(seen_, key)) && writtenAt > change.when) {
            continue;
        }
        if (change.erase) {
            merged.erase(key);
            continue;
        }
        const PrefsEntry& ours = values_.at(key);
        // For a KeepHighest key, a pending 40 against 70 in the file leaves 70, unless the change
        // came from ResetInt.
        if (!change.lowers && highest_.contains(key) && theirs != nullptr && theirs->number &&
            *theirs->number > *ours.number) {
            continue;
        }
        merged.insert_or_assign(key, ours);
    }
    return merged;
}

// Keys never changed here take the file's value, or vanish with it. Keys in own_ keep this copy's
// value, even where Merge let the file's entry stand.
void Prefs::FollowFile(const PrefsEntries& merged) {
    std::erase_if(values_, [&](const auto& entry) {
        return !own_.contains(entry.first) && !merged.contains(entry.first);
    });
    for (const auto& [key, entry] : merged) {
        if (!own_.contains(key)) {
            values_.insert_or_assign(key, entry);
        }
    }
}

void Prefs::SaveFailed(const std::string& cause, const std::string& line) {
    // Three failures with one cause give one line now and a count of 3 in ReportFailedSaves.
    if (failedSaves_[cause]++ == 0) {
        log_.Error(line);
    }
}

}  // namespace engine
