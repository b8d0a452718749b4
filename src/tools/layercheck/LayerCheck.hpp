#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace layercheck {

// The rooms (top folders of the source tree) by layer, lowest first.
struct Layers {
    std::map<std::string, int> layerOf;
    // The line of the layer file each room stands on, for the faults that name it.
    std::map<std::string, int> lineOf;
};

// The layer file read, or the one line saying what is wrong with it and where.
std::variant<Layers, std::string> ReadLayers(const std::filesystem::path& file);

// One line per fault, in file order: an include of a higher layer's header or of a room beside
// the file's own, a folder the layer file places nowhere, a room of the layer file with no
// folder. Each names the file and line and both rooms with their layers.
std::vector<std::string> CheckTree(const Layers& layers, const std::filesystem::path& layerFile,
                                   const std::filesystem::path& root);

}  // namespace layercheck
