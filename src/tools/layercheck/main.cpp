// layercheck: checks that every file of the source tree includes headers only from its own room
// and from rooms on lower layers of the layer file.
#include <iostream>
#include <string>
#include <variant>

#include "LayerCheck.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: layercheck LAYER_FILE SOURCE_TREE\n";
        return 2;
    }
    const auto read = layercheck::ReadLayers(argv[1]);
    if (const auto* fault = std::get_if<std::string>(&read)) {
        std::cerr << *fault << "\n";
        return 2;
    }
    const auto faults = layercheck::CheckTree(std::get<layercheck::Layers>(read), argv[1], argv[2]);
    for (const std::string& fault : faults) {
        std::cout << fault << "\n";
    }
    if (!faults.empty()) {
        std::cout << faults.size() << " faults against the layers of " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
