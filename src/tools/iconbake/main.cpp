// iconbake [--check] SVG_FOLDER PNG_FOLDER: rasterises every SVG of SVG_FOLDER (art/icons) into
// a 256 x 256 PNG of the same name in PNG_FOLDER (assets/icons). With --check nothing is
// written; it fails unless every PNG is what its SVG bakes to now.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "SvgRaster.hpp"
#include "platform/render/ImageFile.hpp"

namespace {

// The game draws its icons from this size and makes their smaller levels itself (MipChain).
constexpr int kIconPixels = 256;

std::vector<std::filesystem::path> SvgFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".svg") {
            files.push_back(entry.path());
        }
    }
    // Sorted, so messages come in the same order on every run.
    std::sort(files.begin(), files.end());
    return files;
}

bool IsGrey(const engine::RgbaImage& icon) {
    for (std::size_t i = 0; i + 3 < icon.pixels.size(); i += 4) {
        if (icon.pixels[i] != icon.pixels[i + 1] || icon.pixels[i] != icon.pixels[i + 2]) {
            return false;
        }
    }
    return true;
}

// Icons drawn in shades of grey (tinted by the UI) are written as grey and alpha: half the
// bytes to compress, and the game's loader widens them back to the same RGBA.
bool Write(const engine::RgbaImage& icon, const std::filesystem::path& png,
           const engine::DiagnosticSink& sink) {
    std::vector<std::uint8_t> texels;
    int channels = 4;
    if (IsGrey(icon)) {
        channels = 2;
        for (std::size_t i = 0; i + 3 < icon.pixels.size(); i += 4) {
            texels.push_back(icon.pixels[i]);
            texels.push_back(icon.pixels[i + 3]);
        }
    } else {
        texels = icon.pixels;
    }
    if (stbi_write_png(png.c_str(), icon.width, icon.height, channels, texels.data(),
                       icon.width * channels) == 0) {
        sink(engine::DiagnosticLevel::Error, "Cannot write " + png.string());
        return false;
    }
    return true;
}

bool Matches(const engine::RgbaImage& icon, const std::filesystem::path& png,
             const std::filesystem::path& svg, const engine::DiagnosticSink& sink) {
    const std::optional<engine::RgbaImage> shipped = engine::LoadImageFile(png, sink);
    if (!shipped) {
        return false;
    }
    if (shipped->width != icon.width || shipped->height != icon.height ||
        shipped->pixels != icon.pixels) {
        sink(engine::DiagnosticLevel::Error, png.string() + " is not what " + svg.string() +
                                                 " bakes to: run scripts/bake-icons.sh");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool check = !args.empty() && args.front() == "--check";
    if (args.size() != (check ? 3U : 2U)) {
        std::fprintf(stderr, "usage: iconbake [--check] SVG_FOLDER PNG_FOLDER\n");
        return 2;
    }
    const std::filesystem::path svgFolder(args[args.size() - 2]);
    const std::filesystem::path pngFolder(args.back());
    const engine::DiagnosticSink sink = engine::StderrDiagnosticSink();
    const std::vector<std::filesystem::path> svgs = SvgFiles(svgFolder);
    if (svgs.empty()) {
        sink(engine::DiagnosticLevel::Error, "No SVG icon in " + svgFolder.string());
        return 1;
    }
    if (!check) {
        std::filesystem::create_directories(pngFolder);
    }
    bool ok = true;
    for (const std::filesystem::path& svg : svgs) {
        const std::filesystem::path png = pngFolder / svg.filename().replace_extension(".png");
        const std::optional<engine::RgbaImage> icon =
            iconbake::RasteriseSvg(svg, kIconPixels, sink);
        ok = icon && (check ? Matches(*icon, png, svg, sink) : Write(*icon, png, sink)) && ok;
    }
    return ok ? 0 : 1;
}
