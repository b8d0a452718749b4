#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/crash/CrashReport.hpp"
#include "platform/crash/ModuleMap.hpp"

namespace engine::crash {

// A mangled C++ name as a person reads it; any other name as it is.
std::string Demangled(const char* name);

struct FrameSymbol {
    std::string function;  // demangled; empty when the file has no symbol there
    std::string file;      // empty without line tables
    int line = 0;
};

// Finds the functions and source lines of a report's frames with elfutils' libdw. A module's
// file is looked for as a library loaded now, at the path the report names (with "~" as the
// home folder) and as the separate debug file of its build id; a file whose build id differs
// from the report's is never used, so a rebuilt binary names no wrong function.
class Symbolizer {
public:
    explicit Symbolizer(std::string home);
    ~Symbolizer();
    Symbolizer(const Symbolizer&) = delete;
    Symbolizer& operator=(const Symbolizer&) = delete;

    // `returnAddress`: the frame is a call's return address, so the call is the byte before it.
    std::optional<FrameSymbol> Lookup(const ReportModule& module, std::uint64_t offset,
                                      bool returnAddress);

private:
    struct OpenModule;
    OpenModule* Open(const ReportModule& module);

    std::string home_;
    std::unique_ptr<ModuleMap> loaded_;  // the libraries of this process, whose files are known
    std::map<std::size_t, std::unique_ptr<OpenModule>> modules_;
};

}  // namespace engine::crash
