/*
 * Stores a glyph atlas as a one-channel PNG of texels and a JSON file of line metrics, glyphs and
 * kerning, and reads the pair back. The glyph helpers fix the order of the numbers, which saving
 * and loading must share. Failures go to the sink and come back as false or nullopt, and a load
 * gives an atlas only when both files could be read and decoded.
 */
#include "platform/render/AtlasFile.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/services/FileIo.hpp"

namespace engine {

namespace {

// The shipped atlas is 190 KB of picture and 26 KB of metrics.
constexpr ReadLimit kAtlasReadLimit{"a glyph atlas file", 16 * 1024 * 1024};

// The array has no keys, so position alone gives a number its meaning. A change of order here
// needs the same change in GlyphFromJson.
nlohmann::json GlyphToJson(const GlyphMetrics& glyph) {
    return {glyph.advance,        glyph.offset.x,     glyph.offset.y,
            glyph.size.x,         glyph.size.y,       glyph.uvBottomLeft.x,
            glyph.uvBottomLeft.y, glyph.uvTopRight.x, glyph.uvTopRight.y};
}

// The nine numbers of a glyph's metrics, from `first` on in `in`.
GlyphMetrics GlyphFromJson(const nlohmann::json& in, std::size_t first = 0) {
    // at throws on an array that is too short and get on a value that is not a number; LoadAtlas
    // catches both. With first = 1, at(0) reads element 1.
    const auto at = [&](std::size_t i) { return in.at(first + i).get<float>(); };
    return GlyphMetrics{at(0), {at(1), at(2)}, {at(3), at(4)}, {at(5), at(6)}, {at(7), at(8)}};
}

char32_t CodePointFromJson(const nlohmann::json& in) {
    // The type test refuses negative numbers, fractions and strings. The range is checked in 64
    // bits before narrowing, so 4294967361 (2^32 + 65) is refused instead of turning into 65.
    if (!in.is_number_unsigned() || in.get<std::uint64_t>() > 0x10FFFF) {
        throw std::runtime_error("code point " + in.dump() + " is not a Unicode code point");
    }
    return static_cast<char32_t>(in.get<std::uint32_t>());
}

// Text is scaled by the bake size and its edges by the distance range: neither may be 0.
float PositiveFromJson(const nlohmann::json& in, const char* key) {
    const float value = in.at(key).get<float>();
    if (!(value > 0.0F)) {
        throw std::runtime_error(std::string(key) + " " + in.at(key).dump() + " is not positive");
    }
    return value;
}

}  // namespace

bool SaveAtlas(const GlyphAtlas& atlas, const std::filesystem::path& png,
               const std::filesystem::path& json, const DiagnosticSink& sink) {
    const AtlasBitmap& bitmap = atlas.Bitmap();
    // One byte per texel and a stride equal to the width: the rows are written as lying back to
    // back.
    if (stbi_write_png(png.c_str(), bitmap.width, bitmap.height, 1, bitmap.texels.data(),
                       bitmap.width) == 0) {
        sink(DiagnosticLevel::Error, "Cannot write the atlas picture " + png.string());
        return false;
    }
    const FontLineMetrics& line = atlas.Line();
    nlohmann::json out{
        {"bakePixelSize", line.bakePixelSize}, {"ascender", line.ascender},
        {"descender", line.descender},         {"lineHeight", line.lineHeight},
        {"distanceRange", line.distanceRange}, {"placeholder", GlyphToJson(atlas.Placeholder())}};
    // Sorted, so the same atlas always gives the same file.
    std::vector<std::pair<char32_t, GlyphMetrics>> glyphs(atlas.Glyphs().begin(),
                                                          atlas.Glyphs().end());
    std::sort(glyphs.begin(), glyphs.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    nlohmann::json& glyphList = out["glyphs"] = nlohmann::json::array();
    for (const auto& [codePoint, metrics] : glyphs) {
        nlohmann::json entry = GlyphToJson(metrics);
        // The code point goes in front of the nine metrics, making ten elements, which is why
        // LoadAtlas reads a glyph's metrics from index 1.
        entry.insert(entry.begin(), static_cast<std::uint32_t>(codePoint));
        glyphList.push_back(std::move(entry));
    }
    std::vector<std::pair<std::uint64_t, float>> kerning(atlas.KerningPairs().begin(),
                                                         atlas.KerningPairs().end());
    // The first code point fills the key's upper half, so this orders pairs by first and then by
    // second code point.
    std::sort(kerning.begin(), kerning.end());
    nlohmann::json& kerningList = out["kerning"] = nlohmann::json::array();
    for (const auto& [key, amount] : kerning) {
        // Splits the packed key into its two code points: 0x0000004100000056 is written as 65 and
        // 86. LoadAtlas joins them again with PairKey.
        kerningList.push_back({key >> 32U, key & 0xFFFFFFFFU, amount});
    }
    std::ofstream file(json, std::ios::binary);
    file << out.dump() << "\n";
    // A file that could not be opened leaves the stream failed through the write, so this one test
    // covers that case too.
    if (!file) {
        sink(DiagnosticLevel::Error, "Cannot write the atlas metrics " + json.string());
        return false;
    }
    return true;
}

std::optional<GlyphAtlas> LoadAtlas(const std::filesystem::path& png,
                                    const std::filesystem::path& json, DiagnosticSink sink) {
    sink = OrStderr(std::move(sink));
    int width = 0;
    int height = 0;
    int channels = 0;
    const FileBytes picture = ReadFileBytes(png, kAtlasReadLimit);
    if (!picture.bytes) {
        sink(DiagnosticLevel::Warning,
             "Cannot read the atlas picture " + png.string() + ": " + picture.error);
        return std::nullopt;
    }
    // The final 1 asks for a single channel whatever the picture holds, so the result has width *
    // height bytes; channels receives the file's own count and is not used.
    stbi_uc* texels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(picture.bytes->data()),
                                            static_cast<int>(picture.bytes->size()), &width,
                                            &height, &channels, 1);
    if (texels == nullptr) {
        sink(DiagnosticLevel::Warning,
             "Cannot read the atlas picture " + png.string() + ": " + stbi_failure_reason());
        return std::nullopt;
    }
    // The texels are copied into the bitmap because the decoder's buffer must be given back
    // through stbi_image_free.
    AtlasBitmap bitmap{
        width, height,
        std::vector<std::uint8_t>(texels, texels + static_cast<std::size_t>(width * height))};
    stbi_image_free(texels);

    const FileBytes metrics = ReadFileBytes(json, kAtlasReadLimit);
    if (!metrics.bytes) {
        sink(DiagnosticLevel::Warning,
             "Cannot read the atlas metrics " + json.string() + ": " + metrics.error);
        return std::nullopt;
    }
    // With false as the last argument, bad syntax yields a discarded value and no exception. It is
    // turned into a throw inside the try, so it is reported like a missing key or a wrong type.
    const nlohmann::json in = nlohmann::json::parse(*metrics.bytes, nullptr, false);
    try {
        if (in.is_discarded()) {
            throw std::runtime_error("not JSON");
        }
        FontLineMetrics line{PositiveFromJson(in, "bakePixelSize"), in.at("ascender").get<float>(),
                             in.at("descender").get<float>(), in.at("lineHeight").get<float>(),
                             PositiveFromJson(in, "distanceRange")};
        std::unordered_map<char32_t, GlyphMetrics> glyphs;
        for (const nlohmann::json& entry : in.at("glyphs")) {
            // emplace keeps the entry already there, so when a code point is listed twice the
            // first one counts. The same holds for kerning pairs below.
            glyphs.emplace(CodePointFromJson(entry.at(0)), GlyphFromJson(entry, 1));
        }
        std::unordered_map<std::uint64_t, float> kerning;
        for (const nlohmann::json& pair : in.at("kerning")) {
            kerning.emplace(
                GlyphAtlas::PairKey(CodePointFromJson(pair.at(0)), CodePointFromJson(pair.at(1))),
                pair.at(2).get<float>());
        }
        return GlyphAtlas(line, std::move(glyphs), GlyphFromJson(in.at("placeholder")),
                          std::move(kerning), std::move(bitmap), std::move(sink));
    } catch (const std::exception& error) {
        // Every defect in the metrics ends here, with the exception's own text naming the cause,
        // and no half-filled atlas leaves the function.
        sink(DiagnosticLevel::Warning,
             "Cannot read the atlas metrics " + json.string() + ": " + error.what());
        return std::nullopt;
    }
}

}  // namespace engine
