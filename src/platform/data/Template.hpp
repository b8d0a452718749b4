#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// A scene-data object tree that Instantiate copies. It is checked once, when first loaded, so
// a copy made during play cannot fail.
struct Template {
    std::string path;  // relative to the assets folder, e.g. "templates/ground.json"
    nlohmann::json root;
};

using TemplateRef = std::shared_ptr<const Template>;

}  // namespace engine
