/*
 * Takes a snapshot of the modules the dynamic loader has mapped and answers which one holds a
 * given address. Capture walks the loader's list, and for each entry the program headers give the
 * address range and the build id, while SetPath stores a shortened path. Entries go into a fixed
 * array whose first count_ slots are valid. Find only scans those slots, so it reports nothing
 * until Capture has run.
 */
#include "platform/crash/ModuleMap.hpp"

#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine::crash {
namespace {

// The character after the home prefix must be a slash or the end: with home "/home/u",
// "/home/u/game" becomes "~/game", but "/home/user2" stays whole.
void SetPath(LoadedModule& module, std::string_view path, std::string_view home) {
    std::string_view rest = path;
    std::size_t length = 0;
    if (!home.empty() && path.starts_with(home) &&
        (path.size() == home.size() || path[home.size()] == '/')) {
        module.path[length++] = '~';
        rest = path.substr(home.size());
    }
    // A path too long for the array is cut; no terminator is written, so pathLength alone marks
    // its end.
    const std::size_t copied = std::min(rest.size(), module.path.size() - length);
    std::copy_n(rest.data(), copied, module.path.data() + length);
    module.pathLength = length + copied;
}

// Rounds up to a multiple of 4: 4 stays 4, 5 becomes 8.
std::size_t NoteAlign(std::size_t size) {
    return (size + 3) & ~std::size_t{3};
}

// The GNU build id from a loaded PT_NOTE segment, when the linker wrote one.
void ReadBuildId(LoadedModule& module, const char* notes, std::size_t size) {
    std::size_t at = 0;
    while (at + sizeof(ElfW(Nhdr)) <= size) {
        ElfW(Nhdr) header;
        std::memcpy(&header, notes + at, sizeof header);
        const std::size_t name = at + sizeof header;
        const std::size_t desc = name + NoteAlign(header.n_namesz);
        // The descriptor starts after the padded name, so this one check keeps both reads below
        // inside the segment.
        if (desc + header.n_descsz > size) {
            return;
        }
        if (header.n_type == NT_GNU_BUILD_ID && header.n_namesz == 4 &&
            std::memcmp(notes + name, "GNU", 4) == 0) {
            module.buildIdLength = std::min<std::size_t>(header.n_descsz, module.buildId.size());
            std::memcpy(module.buildId.data(), notes + desc, module.buildIdLength);
            return;
        }
        // With a 12-byte header, a 4-byte name and 20 bytes of descriptor, the next note starts at
        // 36.
        at = desc + NoteAlign(header.n_descsz);
    }
}

// readlink writes no terminator, so its result sets the length; the view points into the caller's
// buffer.
std::string_view ExecutablePath(std::array<char, 4096>& buffer) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    return length > 0 ? std::string_view(buffer.data(), static_cast<std::size_t>(length))
                      : std::string_view();
}

}  // namespace

void ModuleMap::Capture(std::string_view home) {
    count_ = 0;
    struct Visit {
        ModuleMap& map;
        std::string_view home;
        bool first = true;
    } visit{*this, home};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            Visit& visit = *static_cast<Visit*>(data);
            ModuleMap& map = visit.map;
            // A nonzero return ends the walk, so modules past the limit are left out.
            if (map.count_ == kModules) {
                return 1;
            }
            LoadedModule& module = map.modules_[map.count_];
            module = LoadedModule{};
            module.base = info->dlpi_addr;
            // Starts at the maximum so that the first loaded segment always lowers it.
            module.start = std::numeric_limits<std::uintptr_t>::max();
            for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                const std::uintptr_t from = info->dlpi_addr + segment.p_vaddr;
                if (segment.p_type == PT_LOAD) {
                    module.start = std::min(module.start, from);
                    module.end = std::max(module.end, from + segment.p_memsz);
                } else if (segment.p_type == PT_NOTE && module.buildIdLength == 0) {
                    ReadBuildId(module, reinterpret_cast<const char*>(from), segment.p_memsz);
                }
            }
            // The program itself comes first, with no name of its own.
            const bool program =
                visit.first && (info->dlpi_name == nullptr || *info->dlpi_name == 0);
            visit.first = false;
            std::array<char, 4096> buffer;
            const std::string_view path = program           ? ExecutablePath(buffer)
                                          : info->dlpi_name ? std::string_view(info->dlpi_name)
                                                            : std::string_view();
            SetPath(module, path, visit.home);
            // Without a loaded segment, end stays 0 and the next module reuses this slot.
            if (module.end > module.start) {
                ++map.count_;
            }
            return 0;
        },
        &visit);
}

// The end is exclusive: for a range 0x1000 to 0x3000, 0x2fff matches and 0x3000 does not.
std::size_t ModuleMap::Find(std::uintptr_t address) const {
    for (std::size_t i = 0; i < count_; ++i) {
        if (address >= modules_[i].start && address < modules_[i].end) {
            return i;
        }
    }
    return count_;
}

}  // namespace engine::crash
