/*
 * Checks reading pictures from disk and writing screenshots as PNG. The icon tests load shipped
 * files and judge their size, corners and coverage; the others create their own files in the
 * temporary folder or aim at paths that cannot be written. A Recorder gathers what the loader and
 * writer report, so a failure must return the right result and also log the exact message.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/render/ImageFile.hpp"
#include "platform/render/Screenshot.hpp"

namespace engine {
namespace {

// The fallback is relative, so without ASSETS_DIR the tests must run from the folder that contains
// assets.
std::filesystem::path AssetsDir() {
    const char* dir = std::getenv("ASSETS_DIR");
    return dir != nullptr ? dir : "assets";
}

struct Recorder {
    std::vector<std::string> lines;
    // The returned sink points back to this Recorder, which must stay in place and outlive it.
    DiagnosticSink Sink() {
        return [this](DiagnosticLevel, std::string_view text) { lines.emplace_back(text); };
    }
};

constexpr int kIconPixels = 256;

class IconTest : public testing::TestWithParam<const char*> {};

// Every icon the scenes name, as shipped: baked from art/icons by scripts/bake-icons.sh.
TEST_P(IconTest, LoadsAtFullSizeWithABoldShapeOnATransparentGround) {
    Recorder log;
    const auto icon =
        LoadImageFile(AssetsDir() / "icons" / (std::string(GetParam()) + ".png"), log.Sink());
    // Shows the loader's own message on failure; the emptiness check keeps front() from reading an
    // empty list. The sizes are asserted below before any texel is read, so At stays within the
    // image.
    ASSERT_TRUE(icon.has_value()) << (log.lines.empty() ? "" : log.lines.front());
    EXPECT_TRUE(log.lines.empty());
    ASSERT_EQ(icon->width, kIconPixels);
    ASSERT_EQ(icon->height, kIconPixels);
    constexpr int kLast = kIconPixels - 1;
    // The first element is spelled as a std::pair to fix the list's type; the braces after it
    // could not be deduced.
    for (const auto& [x, y] : {std::pair{0, 0}, {kLast, 0}, {0, kLast}, {kLast, kLast}}) {
        EXPECT_EQ(icon->At(x, y).a, 0) << x << ", " << y;
    }
    int opaque = 0;
    for (int y = 0; y < kIconPixels; ++y) {
        for (int x = 0; x < kIconPixels; ++x) {
            // The threshold of 200 leaves out soft, partly transparent edges.
            opaque += icon->At(x, y).a > 200 ? 1 : 0;
        }
    }
    // Bold enough to read when drawn small, without filling the whole square.
    constexpr int kArea = kIconPixels * kIconPixels;
    // Of 65536 texels, more than 8192 and fewer than 49152 must be opaque.
    EXPECT_GT(opaque, kArea / 8);
    EXPECT_LT(opaque, kArea * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(AllIcons, IconTest,
                         testing::Values("sound-on", "sound-off", "vibration-on", "vibration-off",
                                         "options", "restart", "menu", "skip", "play", "hand",
                                         "ring", "switch-on", "switch-off"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             // Test names may not contain hyphens, so "sound-on" becomes
                             // "soundon".
                             std::erase(name, '-');
                             return name;
                         });

// The game draws a picture that does not load as a flat colour; the log must say which file and
// what is wrong with it.
TEST(Pictures, AFileThatIsNotAPictureIsReportedByPathAndReason) {
    // The process id keeps test processes running at the same time out of one another's folders.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pictures-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ifstream shippedFile(AssetsDir() / "icons" / "play.png", std::ios::binary);
    const std::string shipped{std::istreambuf_iterator<char>(shippedFile), {}};
    // The cut-short case below is made from these bytes; without them it would fail for a
    // different reason than the one expected.
    ASSERT_FALSE(shipped.empty());
    struct Case {
        const char* name;
        std::optional<std::string> bytes;  // nullopt: no file
        const char* reason;
    };
    const Case cases[] = {
        {"missing.png", std::nullopt, "No such file or directory"},
        {"empty.png", "", "unknown image type"},
        {"garbage.png", "\x13\x37 these bytes are no picture at all", "unknown image type"},
        {"cut-short.png", shipped.substr(0, shipped.size() / 2), "outofdata"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = folder / c.name;
        if (c.bytes) {
            // The temporary stream closes at the end of this statement, so the bytes are on disk
            // before the loader opens the file.
            std::ofstream(path, std::ios::binary) << *c.bytes;
        }
        // A fresh Recorder per case lets the comparison demand exactly one message.
        Recorder log;
        EXPECT_FALSE(LoadImageFile(path, log.Sink()).has_value()) << c.name;
        EXPECT_EQ(log.lines, (std::vector<std::string>{"Cannot load the picture " + path.string() +
                                                       ": " + c.reason}));
    }
    std::filesystem::remove_all(folder);
}

TEST(Screenshot, WritesTheTopRowFirst) {
    // GL order: the bottom row (red) comes first, the top row (blue) last.
    const std::vector<std::uint8_t> bottomFirst = {255, 0, 0,   255, 255, 0, 0,   255,
                                                   0,   0, 255, 255, 0,   0, 255, 255};
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("render-shot-" + std::to_string(getpid()) + ".png");
    Recorder log;
    ASSERT_TRUE(WritePng(path, bottomFirst, 2, 2, log.Sink()));
    const auto image = LoadImageFile(path, log.Sink());
    // Removed before the assertion, which would leave the test early if loading had failed.
    std::filesystem::remove(path);
    ASSERT_TRUE(image.has_value());
    // Blue was last in the input, so finding it at the top shows that the writer reversed the
    // rows.
    EXPECT_EQ(image->At(0, 0), glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(image->At(1, 1), glm::u8vec4(255, 0, 0, 255));
}

TEST(Screenshot, RefusesPixelsThatDoNotMatchTheSize) {
    Recorder log;
    // A 2 x 2 picture needs 2 * 2 * 4 = 16 bytes, so 12 is one pixel short and must be refused
    // before a file is created.
    const std::vector<std::uint8_t> tooFew(12);
    EXPECT_FALSE(WritePng("/tmp/never-written.png", tooFew, 2, 2, log.Sink()));
    EXPECT_FALSE(std::filesystem::exists("/tmp/never-written.png"));
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "Cannot write /tmp/never-written.png: 12 bytes for a 2 x 2 picture"}));
    EXPECT_FALSE(
        WritePng("/nonexistent/dir/shot.png", std::vector<std::uint8_t>(16), 2, 2, log.Sink()));
    EXPECT_EQ(log.lines.back(), "Cannot write /nonexistent/dir/shot.png");
}

}  // namespace
}  // namespace engine
