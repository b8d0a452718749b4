#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "TestGame.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace testing_support {

// The object at a path of the scene loaded last, or null.
inline engine::GameObject* FindObject(TestGame& game, const std::string& path) {
    engine::Scene* scene = game.engine().ActiveScene();
    return scene != nullptr ? scene->Find(path) : nullptr;
}

template <class T>
T* FindComponent(TestGame& game, const std::string& path) {
    engine::GameObject* object = FindObject(game, path);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// Where the last layout put a UI object: the centre of its rectangle, in pixels.
inline glm::vec2 CentreOf(TestGame& game, const std::string& path) {
    const auto* rect = FindComponent<engine::RectTransform>(game, path);
    if (rect == nullptr) {
        return {-1.0F, -1.0F};
    }
    return rect->ScreenRect().position + rect->ScreenRect().size * 0.5F;
}

// A tap as a player makes it: down in one frame, up in the next, at the same place.
inline void Tap(TestGame& game, glm::vec2 at) {
    game.MovePointer(at.x, at.y);
    game.PressPointer();
    game.Step();
    game.ReleasePointer();
    game.Step();
}

inline void TapObject(TestGame& game, const std::string& path) {
    Tap(game, CentreOf(game, path));
}

// The shipped assets copied into a scratch folder, with one scene's data changed by `edit`.
class PatchedAssets {
public:
    PatchedAssets(const std::string& scene, const std::function<void(nlohmann::json&)>& edit) {
        std::filesystem::copy(ShippedAssets(), folder_.Path(),
                              std::filesystem::copy_options::recursive);
        const std::filesystem::path file = folder_.Path() / "scenes" / (scene + ".json");
        nlohmann::json data = nlohmann::json::parse(std::ifstream(file));
        edit(data);
        std::ofstream(file) << data.dump(1);
    }

    const std::filesystem::path& Path() const { return folder_.Path(); }

    // The component of a type on the object at a path of names ("Canvas/Play"), for edits.
    static nlohmann::json& Component(nlohmann::json& scene, const std::string& path,
                                     const std::string& type) {
        nlohmann::json* level = &scene["objects"];
        nlohmann::json* found = nullptr;
        std::size_t start = 0;
        while (start <= path.size()) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            const std::string name = path.substr(start, end - start);
            found = nullptr;
            for (nlohmann::json& node : *level) {
                if (node.value("name", "") == name) {
                    found = &node;
                }
            }
            if (found == nullptr) {
                throw std::runtime_error("no object " + path);
            }
            start = end + 1;
            if (start <= path.size()) {
                level = &found->at("children");
            }
        }
        for (nlohmann::json& component : (*found)["components"]) {
            if (component["type"] == type) {
                return component;
            }
        }
        throw std::runtime_error("no " + type + " on " + path);
    }

private:
    TempFolder folder_;
};

}  // namespace testing_support
