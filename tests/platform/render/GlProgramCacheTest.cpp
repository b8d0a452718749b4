// Program binaries kept between launches: used when whole and made by this driver for these
// sources, otherwise compiled again and replaced, never trusted blindly.
#include "platform/render/GlProgramCache.hpp"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestGame.hpp"
#include "platform/render/Window.hpp"

#ifdef PROJECT_SANITIZED
// LeakSanitizer looks this function up by name, so it needs C linkage and a place outside the
// namespaces. Each line of the string is one suppression.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libdbus-1.so\n";
}
#endif

namespace engine {
namespace {

using Bytes = std::vector<char>;

// These offsets repeat the cache's file layout by hand and must change with it. The checksum's
// eight bytes run from 24 to 32, where the payload begins.
constexpr std::size_t kHeaderBytes = 32;  // magic, key, format, length, checksum
constexpr std::size_t kKeyOffset = 8;
constexpr std::size_t kChecksumOffset = 24;

// A file that cannot be opened reads as empty.
Bytes Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the file is closed by the end of the statement and the next launch
// reads all of it. Truncating matters for damages that shorten the file, which would otherwise
// keep its old tail.
void Write(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A plain function pointer, so the lambdas in the table cannot capture. The last field is a part
// of the expected message, not all of it.
struct Damage {
    const char* what;
    void (*apply)(Bytes&);
    DiagnosticLevel level;
    const char* logged;
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.what;
}

// The payload zeroed with a checksum that matches it, so only the driver can refuse it.
void ZeroPayloadKeepingTheChecksumRight(Bytes& bytes) {
    // Only the payload is hashed. The rest of the header stays as the cache wrote it, so the
    // earlier checks still pass.
    std::uint64_t hash = 14695981039346656037ULL;
    for (std::size_t i = kHeaderBytes; i < bytes.size(); ++i) {
        bytes[i] = 0;
        // The byte was just zeroed, so the XOR changes nothing and each step is a multiplication
        // that wraps at 64 bits.
        hash = (hash ^ 0U) * 1099511628211ULL;
    }
    std::memcpy(bytes.data() + kChecksumOffset, &hash, sizeof hash);
}

// Broken files are expected to log a warning, and whole files that this driver cannot use only an
// info message. XOR with a nonzero mask changes a byte whatever it held. The middle byte lies in
// the payload once the file has at least 64 bytes.
const Damage kDamages[] = {
    {"an empty file", [](Bytes& b) { b.clear(); }, DiagnosticLevel::Warning, "no valid header"},
    {"a foreign header", [](Bytes& b) { b[0] = 'X'; }, DiagnosticLevel::Warning, "no valid header"},
    {"a cut-off binary", [](Bytes& b) { b.resize(b.size() - 10); }, DiagnosticLevel::Warning,
     "truncated or corrupt"},
    {"a flipped byte", [](Bytes& b) { b[b.size() / 2] ^= 0x40; }, DiagnosticLevel::Warning,
     "truncated or corrupt"},
    {"another driver's key", [](Bytes& b) { b[kKeyOffset] ^= 0x01; }, DiagnosticLevel::Info,
     "another driver"},
    {"a binary the driver refuses", ZeroPayloadKeepingTheChecksumRight, DiagnosticLevel::Info,
     "refused by the driver"},
};

class GlProgramCacheTest : public testing::TestWithParam<Damage> {
protected:
    void SetUp() override {
        // The final 0 keeps a driver the caller has already chosen, while the 1 used for the cache
        // folder below overwrites any earlier value.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Mesa hands out program binaries only with its own shader cache on; a folder of the
        // test's keeps runs repeatable.
        unsetenv("MESA_SHADER_CACHE_DISABLE");
        setenv("MESA_SHADER_CACHE_DIR", (mesaCache_.Path() / "mesa").c_str(), 1);
        WindowSettings settings;
        settings.size = {64, 64};
        settings.vsync = false;
        window_ = Window::Open(settings, Sink());
        ASSERT_NE(window_, nullptr);
        // Without binaries there would be no file to damage. The skip leaves SetUp, and GoogleTest
        // then does not run the test body.
        if (!GlProgramCache(folder_.Path(), Sink()).Keeps()) {
            GTEST_SKIP() << "this driver hands out no program binaries";
        }
    }

    // The text is copied because a string_view does not own its characters. The sink holds this
    // fixture's address, so it must not be called after the fixture is gone.
    DiagnosticSink Sink() {
        return [this](DiagnosticLevel level, std::string_view text) {
            messages_.emplace_back(level, std::string(text));
        };
    }

    // Builds the UI program through a fresh cache, as one launch does.
    bool Launch() {
        // The cache object goes away on return, so only the file in the folder carries over to the
        // next launch.
        GlProgramCache cache(folder_.Path(), Sink());
        std::optional<GlProgram> program =
            cache.Build(UiShader(GlslDialect::Core330, UiShading::DistanceField), "UI");
        return program && glIsProgram(program->Id()) == GL_TRUE;
    }

    // The name must match the "UI" label that Launch passes to Build.
    std::filesystem::path File() const { return folder_.Path() / "UI.bin"; }

    testing_support::TempFolder mesaCache_;
    testing_support::TempFolder folder_;
    std::unique_ptr<Window> window_;
    std::vector<std::pair<DiagnosticLevel, std::string>> messages_;
};

// Four launches: the first writes the file, the second must accept it silently, the third meets
// the damage and must still give a program, and the fourth must be silent again.
TEST_P(GlProgramCacheTest, ADamagedOrForeignFileIsCompiledAgainAndReplaced) {
    ASSERT_TRUE(Launch());
    ASSERT_TRUE(std::filesystem::exists(File()));
    ASSERT_TRUE(Launch());
    EXPECT_TRUE(messages_.empty()) << "a whole file of this driver is used as it is";

    const Damage& damage = GetParam();
    Bytes bytes = Read(File());
    damage.apply(bytes);
    Write(File(), bytes);
    ASSERT_TRUE(Launch()) << damage.what;
    // Exactly one message, so a single damage may not be reported twice. It also guards the
    // indexing below.
    ASSERT_EQ(messages_.size(), 1U) << damage.what;
    EXPECT_EQ(messages_[0].first, damage.level) << damage.what;
    EXPECT_NE(messages_[0].second.find(damage.logged), std::string::npos) << messages_[0].second;
    EXPECT_NE(messages_[0].second.find(File().string()), std::string::npos) << "names the file";

    messages_.clear();
    ASSERT_TRUE(Launch());
    EXPECT_TRUE(messages_.empty()) << damage.what << ": the file was replaced by a good one";
}

INSTANTIATE_TEST_SUITE_P(Damages, GlProgramCacheTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) {
                             // Other characters are dropped here, so "a flipped byte" becomes
                             // "aflippedbyte". The results must stay unique.
                             std::string name;
                             for (const char c : std::string(info.param.what)) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) {
                                     name += c;
                                 }
                             }
                             return name;
                         });

}  // namespace
}  // namespace engine
