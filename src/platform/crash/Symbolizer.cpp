/*
 * Turns a module and an offset from a report into a function name, source file and line. Lookup
 * asks Open for the module's file; Open tries the paths from Candidates in order and keeps the
 * first whose build id equals the report's. The outcome, found or not, is cached in modules_ under
 * the module's index, so one Symbolizer must serve only one report. Each opened file has its own
 * libdwfl session, which lives as long as the cache entry.
 */
#include "platform/crash/Symbolizer.hpp"

#include <cxxabi.h>
#include <elfutils/libdwfl.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/crash/FixedText.hpp"

namespace engine::crash {

std::string Demangled(const char* name) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status != 0 || demangled == nullptr) {
        return name;
    }
    // The demangler allocates its result with malloc, so the text is copied before the buffer is
    // freed.
    std::string text(demangled);
    std::free(demangled);
    return text;
}

struct Symbolizer::OpenModule {
    Dwfl* session = nullptr;
    Dwfl_Module* module = nullptr;

    // Ending the session also frees its module, so the module pointer must not outlive this
    // object.
    ~OpenModule() {
        if (session != nullptr) {
            dwfl_end(session);
        }
    }
};

namespace {

const Dwfl_Callbacks kCallbacks = {
    .find_elf = dwfl_build_id_find_elf,
    .find_debuginfo = dwfl_standard_find_debuginfo,
    .section_address = dwfl_offline_section_address,
    .debuginfo_path = nullptr,
};

// The string is sized first because FixedText writes into its storage in place; two digits a byte
// fill it exactly.
std::string HexOf(const unsigned char* bytes, std::size_t length) {
    std::string text(length * 2, '0');
    FixedText hex(text);
    hex.HexBytes({bytes, length});
    return text;
}

// Where the module's file may be, best first.
std::vector<std::filesystem::path> Candidates(const ReportModule& module, const std::string& home,
                                              const ModuleMap& loaded) {
    std::vector<std::filesystem::path> candidates;
    if (!module.buildId.empty()) {
        for (std::size_t i = 0; i < loaded.Count(); ++i) {
            const LoadedModule& now = loaded.Module(i);
            // The report holds its id as hex text, so the loaded module's bytes are converted
            // before comparing.
            if (HexOf(now.buildId.data(), now.buildIdLength) == module.buildId) {
                candidates.emplace_back(std::string(now.Path()));
            }
        }
    }
    // Dropping only the "~" keeps the slash: with home "/home/u", "~/game/bin" becomes
    // "/home/u/game/bin".
    if (module.path.starts_with("~/") && !home.empty()) {
        candidates.emplace_back(home + module.path.substr(1));
    } else if (module.path.starts_with('/')) {
        candidates.emplace_back(module.path);
    }
    // The first two digits name the directory, so "abcdef" gives "ab/cdef.debug"; a shorter id
    // would leave no file name.
    if (module.buildId.size() > 2) {
        candidates.emplace_back("/usr/lib/debug/.build-id/" + module.buildId.substr(0, 2) + "/" +
                                module.buildId.substr(2) + ".debug");
    }
    return candidates;
}

std::string BuildIdOf(Dwfl_Module* module) {
    const unsigned char* bits = nullptr;
    GElf_Addr where = 0;
    const int length = dwfl_module_build_id(module, &bits, &where);
    return length > 0 ? HexOf(bits, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace

// The map is captured with an empty home so its paths stay absolute and can be opened directly.
Symbolizer::Symbolizer(std::string home)
    : home_(std::move(home)), loaded_(std::make_unique<ModuleMap>()) {
    loaded_->Capture({});
}

// Defined here, where OpenModule is complete, because destroying modules_ deletes its entries.
Symbolizer::~Symbolizer() = default;

Symbolizer::OpenModule* Symbolizer::Open(const ReportModule& module) {
    if (const auto found = modules_.find(module.index); found != modules_.end()) {
        return found->second.get();
    }
    std::unique_ptr<OpenModule> open;
    for (const std::filesystem::path& path : Candidates(module, home_, *loaded_)) {
        std::error_code error;
        // The error_code overload keeps a missing or unreadable path from throwing; it is just
        // skipped.
        if (!std::filesystem::is_regular_file(path, error)) {
            continue;
        }
        auto candidate = std::make_unique<OpenModule>();
        candidate->session = dwfl_begin(&kCallbacks);
        if (candidate->session == nullptr) {
            break;
        }
        // Loaded at 0, the file's own addresses are the report's offsets.
        candidate->module = dwfl_report_elf(candidate->session, path.filename().c_str(),
                                            path.c_str(), -1, 0, false);
        // Reporting has to be closed before the session's modules are queried.
        dwfl_report_end(candidate->session, nullptr, nullptr);
        if (candidate->module != nullptr && BuildIdOf(candidate->module) == module.buildId) {
            open = std::move(candidate);
            break;
        }
    }
    OpenModule* kept = open.get();
    // A null entry is stored too, so a module with no usable file is searched for only once.
    modules_[module.index] = std::move(open);
    return kept;
}

std::optional<FrameSymbol> Symbolizer::Lookup(const ReportModule& module, std::uint64_t offset,
                                              bool returnAddress) {
    OpenModule* open = Open(module);
    // Offset 0 has no byte before it; subtracting 1 would wrap to the largest address.
    if (open == nullptr || (returnAddress && offset == 0)) {
        return std::nullopt;
    }
    // A call can be the last instruction of its function, so its return address may already belong
    // to the next one: 0x1005 is looked up as 0x1004.
    const GElf_Addr address = offset - (returnAddress ? 1 : 0);
    FrameSymbol symbol;
    if (const char* name = dwfl_module_addrname(open->module, address)) {
        symbol.function = Demangled(name);
    }
    if (Dwfl_Line* line = dwfl_module_getsrc(open->module, address)) {
        if (const char* file =
                dwfl_lineinfo(line, nullptr, &symbol.line, nullptr, nullptr, nullptr)) {
            symbol.file = file;
        }
    }
    // Either a function or a file is enough for a result; the missing one stays empty.
    if (symbol.function.empty() && symbol.file.empty()) {
        return std::nullopt;
    }
    return symbol;
}

}  // namespace engine::crash
