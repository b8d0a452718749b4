// atlasgen FOLDER: bakes the glyph atlas the game draws its text with and writes atlas.png and
// atlas.json into FOLDER (the game's assets/fonts).
#include <cstdio>
#include <filesystem>

#include "platform/render/AtlasFile.hpp"
#include "platform/render/GlyphAtlas.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argc > 0 ? argv[0] : "atlasgen");
        return 2;
    }
    const engine::DiagnosticSink sink = engine::StderrDiagnosticSink();
    const std::optional<engine::GlyphAtlas> atlas =
        engine::GlyphAtlas::Bake(engine::GlyphAtlasConfig{}, sink);
    if (!atlas) {
        return 1;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    return engine::SaveAtlas(*atlas, folder / "atlas.png", folder / "atlas.json", sink) ? 0 : 1;
}
