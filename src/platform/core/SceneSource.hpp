#pragma once

#include <string>
#include <string_view>

namespace engine {

class Scene;

// Where scene loads get their contents: the build list of the game's scene data.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual int SceneCount() const = 0;
    virtual int IndexOf(std::string_view name) const = 0;  // -1 when unknown
    virtual std::string NameOf(int buildIndex) const = 0;
    // Fills an empty scene; false (after logging why) when the scene data is broken.
    virtual bool Build(int buildIndex, Scene& scene) = 0;
};

}  // namespace engine
