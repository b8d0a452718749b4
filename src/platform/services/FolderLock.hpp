#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Advisory locks in the data folder, so that two instances of the game on one folder (a player
// who starts it twice) never replace the preference file at the same moment. In the browser a
// page runs on one thread and its tabs share their saves by message instead: both are no-ops.

// Held for one save: waits for the lock on `lockFile`, creating the file when it is missing.
class SaveLock {
public:
    explicit SaveLock(const std::filesystem::path& lockFile);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    bool Held() const { return error_.empty(); }
    // Why the lock is not held, ready to follow "cannot lock FILE: ".
    const std::string& Error() const { return error_; }

private:
    [[maybe_unused]] int fd_ = -1;  // none in the browser
    std::string error_;
};

// Held for an instance's life: the first instance on a folder claims it, a later one learns
// that another instance holds it (and still runs, its saves merged under SaveLock).
class FolderClaim {
public:
    explicit FolderClaim(const std::filesystem::path& folder);
    ~FolderClaim();
    FolderClaim(const FolderClaim&) = delete;
    FolderClaim& operator=(const FolderClaim&) = delete;

    bool HeldByAnother() const { return heldByAnother_; }

private:
    [[maybe_unused]] int fd_ = -1;  // none in the browser
    bool heldByAnother_ = false;
};

}  // namespace engine
