#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/diagnostics/DiagnosticSink.hpp"
#include "platform/render/GlProgram.hpp"

namespace engine {

// Linked programs kept as the driver's binaries in a folder, so a launch after the first skips
// compiling and linking. A file is used only when everything about it checks out: its header,
// its length, the checksum of its bytes, a key made of the driver's name and version and the
// program's sources, and finally the driver accepting it. Anything else (another driver, an
// update, a torn or corrupt file) is logged and the program is compiled from source and stored
// again. Without a folder, or when the driver keeps no binaries, programs are always compiled.
class GlProgramCache {
public:
    // Needs a current GL context.
    GlProgramCache(std::optional<std::filesystem::path> folder, DiagnosticSink sink);

    std::optional<GlProgram> Build(const ShaderSource& source, std::string_view name);
    // Whether programs are kept: a folder was given and the driver hands out binaries.
    bool Keeps() const { return folder_.has_value(); }

    static constexpr std::string_view kFolderName = "shader-cache";

private:
    std::optional<GlProgram> Load(const std::filesystem::path& file, std::uint64_t key,
                                  std::string_view name);
    void Store(const std::filesystem::path& file, std::uint64_t key, const GlProgram& program,
               std::string_view name);

    std::optional<std::filesystem::path> folder_;
    DiagnosticSink sink_;
    std::string driver_;
    bool reportedWriteFailure_ = false;
};

}  // namespace engine
