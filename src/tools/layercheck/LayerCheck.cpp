/*
 * Reads a text file that ranks the top folders of a source tree, then lists the quoted includes
 * that break the ranking. ReadLayers turns the file into the two maps of Layers, or into a message
 * when the file is unfit. CheckTree compares those maps with the folders on disk in both
 * directions and gathers the source files of the ranked folders. CheckFile then goes through each
 * gathered file line by line, and IncludedRoom works out which folder a quoted header lies in.
 */
#include "LayerCheck.hpp"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace layercheck {

namespace {

namespace fs = std::filesystem;

// A file of exactly 65536 bytes still passes. The message in ReadLayers spells out this limit and
// must change with it.
constexpr std::size_t kMaxLayerFileBytes = 64 * 1024;

bool IsSource(const fs::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".cpp" || extension == ".hpp" || extension == ".h" || extension == ".cc";
}

// The quoted header of an #include line; nothing for any other line and for <system> headers.
std::optional<std::string> QuotedInclude(const std::string& line) {
    // Blanks may stand before and after the # sign. A commented-out include stops here, since its
    // first character is a slash.
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') {
        return std::nullopt;
    }
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) {
        return std::nullopt;
    }
    // An include_next line drops out here: the next character is an underscore, not a quote.
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != '"') {
        return std::nullopt;
    }
    const std::size_t end = line.find('"', at + 1);
    if (end == std::string::npos) {
        return std::nullopt;
    }
    return line.substr(at + 1, end - at - 1);
}

std::string RoomOf(const fs::path& relative) {
    // For ui/menu/Page.cpp this is ui. The path must not be empty, as begin() would then point at
    // no element.
    return relative.begin()->string();
}

std::string Describe(const Layers& layers, const std::string& room) {
    // Layers count from 0 in the map and from 1 in messages.
    return room + " (layer " + std::to_string(layers.layerOf.at(room) + 1) + ")";
}

// The room a header included from `file` (relative to the root) belongs to: the room its path
// starts with, else the folder of the including file when the header sits there; nothing for a
// header from outside the tree.
std::optional<std::string> IncludedRoom(const Layers& layers, const fs::path& root,
                                        const fs::path& file, const std::string& header) {
    const fs::path included(header);
    // The header must also exist under the root. With a room named core, core/X.hpp included from
    // ui/Page.cpp may mean ui/core/X.hpp, which the lookup beside the file finds.
    if (layers.layerOf.contains(included.begin()->string()) && fs::exists(root / included)) {
        return included.begin()->string();
    }
    // Normalising resolves the dots before the first element is taken: ../Page.hpp included from
    // ui/menu/List.cpp becomes ui/Page.hpp, so the room is ui.
    const fs::path beside = (file.parent_path() / included).lexically_normal();
    if (!beside.empty() && fs::exists(root / beside)) {
        return RoomOf(beside);
    }
    return std::nullopt;
}

void CheckFile(const Layers& layers, const fs::path& root, const fs::path& file,
               std::vector<std::string>& faults) {
    const std::string room = RoomOf(file);
    const std::string shown = (root.filename() / file).generic_string();
    std::ifstream in(root / file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::optional<std::string> header = QuotedInclude(line);
        if (!header) {
            continue;
        }
        const std::optional<std::string> target = IncludedRoom(layers, root, file, *header);
        if (!target || *target == room) {
            continue;
        }
        const int from = layers.layerOf.at(room);
        const int to = layers.layerOf.at(*target);
        // Only a strictly lower layer is allowed. From layer 1 a target on 0 passes, while targets
        // on 1 and 2 are faults with different endings.
        if (to < from) {
            continue;
        }
        faults.push_back(shown + ":" + std::to_string(number) + ": includes " + *header + ": " +
                         Describe(layers, room) + " may not include " + Describe(layers, *target) +
                         (to > from ? ", a higher layer" : ", a room beside it on the same layer"));
    }
}

}  // namespace

std::variant<Layers, std::string> ReadLayers(const fs::path& file) {
    std::error_code error;
    // On an error file_size returns the largest value of its type, so a file whose size cannot be
    // read is refused too.
    if (!fs::is_regular_file(file, error) || fs::file_size(file, error) > kMaxLayerFileBytes) {
        return file.string() + ": cannot read: not a regular file of at most 64 KB";
    }
    std::ifstream in(file);
    Layers layers;
    int number = 0;
    int layer = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (const std::size_t comment = line.find('#'); comment != std::string::npos) {
            line.erase(comment);
        }
        std::istringstream words(line);
        bool any = false;
        for (std::string room; words >> room;) {
            // This also catches a repeat within one line, because each word is recorded before the
            // next is read.
            if (const auto seen = layers.lineOf.find(room); seen != layers.lineOf.end()) {
                return file.string() + ":" + std::to_string(number) + ": " + room +
                       " is already on line " + std::to_string(seen->second);
            }
            layers.layerOf[room] = layer;
            layers.lineOf[room] = number;
            any = true;
        }
        // Only a line that names a room uses up a layer, so blank and comment lines may stand
        // anywhere. The lines "core", an empty one and "ui game" put core on 0 and both ui and
        // game on 1.
        layer += any ? 1 : 0;
    }
    if (layers.layerOf.empty()) {
        return file.string() + ": names no rooms";
    }
    return layers;
}

std::vector<std::string> CheckTree(const Layers& layers, const fs::path& layerFile,
                                   const fs::path& root) {
    std::vector<std::string> faults;
    std::set<std::string> folders;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
        if (!entry.is_directory()) {
            continue;
        }
        const std::string room = entry.path().filename().string();
        folders.insert(room);
        if (!layers.layerOf.contains(room)) {
            // An unplaced folder gives one fault and its files are skipped, because CheckFile
            // looks up a file's room with at(), which throws for an unknown room.
            faults.push_back((root.filename() / room).generic_string() +
                             ": a folder the layer file " + layerFile.string() +
                             " places on no layer");
            continue;
        }
        for (const fs::directory_entry& inner : fs::recursive_directory_iterator(entry.path())) {
            if (inner.is_regular_file() && IsSource(inner.path())) {
                files.push_back(fs::relative(inner.path(), root));
            }
        }
    }
    for (const auto& [room, line] : layers.lineOf) {
        if (!folders.contains(room)) {
            faults.push_back(layerFile.string() + ":" + std::to_string(line) + ": " + room +
                             " has no folder " + (root.filename() / room).generic_string());
        }
    }
    // Directory iteration has no fixed order; sorting keeps the include faults in the same order
    // from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        CheckFile(layers, root, file, faults);
    }
    return faults;
}

}  // namespace layercheck
