/*
 * Takes no lock at all: Held() stays true and HeldByAnother() false.
 */
#include "platform/services/FolderLock.hpp"

namespace engine {

SaveLock::SaveLock(const std::filesystem::path&) {}

SaveLock::~SaveLock() = default;

FolderClaim::FolderClaim(const std::filesystem::path&) {}

FolderClaim::~FolderClaim() = default;

}  // namespace engine
