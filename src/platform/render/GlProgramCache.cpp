/*
 * Keeps linked programs on disk as driver binaries and falls back to compiling whenever a stored
 * one cannot be used. Build derives a key from the driver's strings and the sources, tries Load,
 * and on a miss compiles and passes the result to Store. folder_ doubles as the on switch: it is
 * set only when binaries can be kept, and driver_ is filled with it. Cache trouble is reported to
 * the sink but does not fail a build.
 */
#include "platform/render/GlProgramCache.hpp"

#include <array>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/services/FileIo.hpp"

namespace engine {
namespace {

// The file: magic (with the layout's version), key, binary format, length, checksum, binary.
// A linked program is some hundreds of KB at most; a larger file is not one of ours.
constexpr ReadLimit kCacheReadLimit{"a shader cache file", 16 * 1024 * 1024};
// A change to Header's layout needs a new value here, or files in the older layout would be read
// through the new fields.
constexpr std::array<char, 8> kMagic{'P', 'D', 'P', 'R', 'O', 'G', '0', '1'};

// Written and read as raw memory, so the order and width of the fields are the file format: 8 + 8
// + 4 + 4 + 8 = 32 bytes, with no padding between them.
struct Header {
    std::array<char, 8> magic;
    std::uint64_t key;
    std::uint32_t format;
    std::uint32_t length;
    std::uint64_t checksum;
};

// Passing an earlier result as the start value continues that hash, as if the texts had been
// joined. The cast keeps bytes above 127 from being sign-extended, and the unsigned product wraps
// at 64 bits by design.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = 14695981039346656037ULL) {
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
    }
    return hash;
}

std::uint64_t Checksum(const std::vector<std::uint8_t>& bytes) {
    return Fnv1a({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on an error, and a std::string must not be built from null.
    return text != nullptr ? text : "";
}

bool DriverKeepsBinaries() {
    if (!GlHasProgramBinaries()) {
        return false;
    }
    // A driver can offer the binary functions and still list no formats, in which case nothing
    // could be stored.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

// Program names as file names: letters and digits, the rest as dashes.
std::string FileName(std::string_view name) {
    // "flat lit mesh" becomes "flat-lit-mesh.bin". Names need to differ in more than their
    // punctuation, or two programs would share a file.
    std::string file;
    for (const char c : name) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        file += plain ? c : '-';
    }
    return file + ".bin";
}

}  // namespace

GlProgramCache::GlProgramCache(std::optional<std::filesystem::path> folder, DiagnosticSink sink)
    : sink_(OrStderr(std::move(sink))) {
    if (folder && DriverKeepsBinaries()) {
        folder_ = std::move(folder);
        driver_ = GlString(GL_VENDOR) + '\n' + GlString(GL_RENDERER) + '\n' + GlString(GL_VERSION) +
                  '\n' + GlString(GL_SHADING_LANGUAGE_VERSION) + '\n';
    }
}

std::optional<GlProgram> GlProgramCache::Build(const ShaderSource& source, std::string_view name) {
    if (!folder_) {
        return GlProgram::Build(source, name, sink_);
    }
    // Chains driver, vertex source and fragment source, from the inside out, so a change in any of
    // them gives a different key.
    const std::uint64_t key = Fnv1a(source.fragment, Fnv1a(source.vertex, Fnv1a(driver_)));
    const std::filesystem::path file = *folder_ / FileName(name);
    if (std::optional<GlProgram> cached = Load(file, key, name)) {
        return cached;
    }
    // The last argument asks for a retrievable binary, which Store is about to fetch; the path
    // without a folder leaves it off.
    std::optional<GlProgram> built = GlProgram::Build(source, name, sink_, true);
    if (built) {
        Store(file, key, *built, name);
    }
    return built;
}

// Each check guards the next: the size before the header is copied, the header before its length
// and checksum are used, and both of those before the driver sees the bytes.
std::optional<GlProgram> GlProgramCache::Load(const std::filesystem::path& file, std::uint64_t key,
                                              std::string_view name) {
    const FileBytes bytes = ReadFileBytes(file, kCacheReadLimit);
    if (bytes.Missing()) {
        return std::nullopt;  // the first launch, or a cache cleared by the system
    }
    const std::string what = "The " + std::string(name) + " program's cache " + file.string();
    if (!bytes.bytes) {
        sink_(DiagnosticLevel::Warning,
              what + " cannot be read (" + bytes.error + "); compiling it instead");
        return std::nullopt;
    }
    Header header{};
    if (bytes.bytes->size() < sizeof header) {
        sink_(DiagnosticLevel::Warning, what + " has no valid header; compiling it instead");
        return std::nullopt;
    }
    // Copied rather than cast, since a byte buffer need not be aligned for Header.
    std::memcpy(&header, bytes.bytes->data(), sizeof header);
    if (header.magic != kMagic) {
        sink_(DiagnosticLevel::Warning, what + " has no valid header; compiling it instead");
        return std::nullopt;
    }
    // An ordinary event after a driver update or a shader edit, hence Info where damaged files get
    // Warning.
    if (header.key != key) {
        sink_(DiagnosticLevel::Info,
              what + " is for another driver or other shaders; compiling it instead");
        return std::nullopt;
    }
    const std::vector<std::uint8_t> binary(bytes.bytes->begin() + sizeof header,
                                           bytes.bytes->end());
    // If the header promises 1200 bytes and 1000 follow it, the length test fails and the checksum
    // is not computed.
    if (binary.size() != header.length || Checksum(binary) != header.checksum) {
        sink_(DiagnosticLevel::Warning, what + " is truncated or corrupt; compiling it instead");
        return std::nullopt;
    }
    std::optional<GlProgram> program = GlProgram::FromBinary(header.format, binary);
    if (!program) {
        sink_(DiagnosticLevel::Info, what + " was refused by the driver; compiling it instead");
    }
    return program;
}

void GlProgramCache::Store(const std::filesystem::path& file, std::uint64_t key,
                           const GlProgram& program, std::string_view name) {
    GLenum format = 0;
    const std::vector<std::uint8_t> binary = program.Binary(format);
    if (binary.empty()) {
        return;
    }
    const Header header{kMagic, key, format, static_cast<std::uint32_t>(binary.size()),
                        Checksum(binary)};
    // Written beside and renamed into place: a reader sees the old file or the whole new one,
    // and the checksum catches anything a crash leaves behind.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    std::error_code error;
    // A failure stays in error, so the rename below is skipped and the report is made.
    std::filesystem::create_directories(file.parent_path(), error);
    {
        // The inner scope closes the stream before the rename, which some systems refuse for an
        // open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(binary.data()),
                  static_cast<std::streamsize>(binary.size()));
        // Stream errors persist, so this one test also covers a failed open or a failed earlier
        // write.
        if (!out.flush()) {
            error = std::make_error_code(std::errc::io_error);
        }
    }
    if (!error) {
        std::filesystem::rename(temporary, file, error);
    }
    if (error) {
        std::filesystem::remove(temporary, error);
        // Reported once per cache, so a read-only folder gives one message instead of one per
        // program.
        if (!reportedWriteFailure_) {
            reportedWriteFailure_ = true;
            sink_(DiagnosticLevel::Info, "Cannot keep the " + std::string(name) + " program in " +
                                             file.parent_path().string() +
                                             "; programs are compiled at every start");
        }
    }
}

}  // namespace engine
