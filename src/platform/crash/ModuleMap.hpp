#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine::crash {

// One executable or shared library mapped into the process: where it was loaded and what
// identifies it, so that an address in it can be looked up later in its file or debug file.
struct LoadedModule {
    static constexpr std::size_t kPathBytes = 256;
    static constexpr std::size_t kBuildIdBytes = 32;

    std::uintptr_t base = 0;   // the load bias: an address less this is the file's own address
    std::uintptr_t start = 0;  // the mapped range of its loaded segments
    std::uintptr_t end = 0;
    std::array<char, kPathBytes> path{};
    std::size_t pathLength = 0;
    std::array<unsigned char, kBuildIdBytes> buildId{};
    std::size_t buildIdLength = 0;

    std::string_view Path() const { return {path.data(), pathLength}; }
    std::span<const unsigned char> BuildId() const { return {buildId.data(), buildIdLength}; }
};

// The modules of the process, read while it runs normally so that a crash handler only has to
// compare addresses. Paths under the player's home folder are kept as "~/...": a report names
// no account.
class ModuleMap {
public:
    static constexpr std::size_t kModules = 256;

    // Reads the loader's list (not safe in a signal handler). `home` may be empty.
    void Capture(std::string_view home);

    std::size_t Count() const { return count_; }
    const LoadedModule& Module(std::size_t index) const { return modules_[index]; }
    // The index of the module holding the address, or Count() when none does.
    std::size_t Find(std::uintptr_t address) const;

private:
    std::array<LoadedModule, kModules> modules_{};
    std::size_t count_ = 0;
};

}  // namespace engine::crash
