/*
 * Turns the running game into JSON, either the whole scene or just the objects on screen, and can
 * write the whole scene to a file. Both dumps take the UI rectangles from a layout made for the
 * call and gather each component's fields and state into the entry of its object. State that
 * components add is written after the common keys. An active scene is needed, since its name is
 * read without a check for null.
 */
#include "platform/data/SceneDump.hpp"

#include <fstream>
#include <map>

#include "platform/core/Engine.hpp"
#include "platform/data/FieldCodec.hpp"
#include "platform/services/FileIo.hpp"
#include "platform/services/Log.hpp"
#include "platform/ui/UiSystem.hpp"

namespace engine {

namespace {

// Where a fresh layout puts every UI object, as [left, top, width, height] in window pixels
// from the top-left corner, the way designers measure a screenshot.
std::map<const GameObject*, nlohmann::json> ScreenRects(Engine& engine) {
    std::map<const GameObject*, nlohmann::json> rects;
    UiSystem* ui = engine.System<UiSystem>();
    if (ui == nullptr) {
        return rects;
    }
    ui->Layout();
    const float screenHeight = ui->ScreenSize().y;
    for (const UiSystem::Placed& placed : ui->PlacedObjects()) {
        // Pixel rectangles grow upward from the bottom, so the top edge is the screen height less
        // the highest y: on a screen 1920 high, a rectangle from y 1700 to 1900 gets top 20 and
        // height 200.
        const PixelRect& rect = placed.rect;
        rects[placed.object] = {rect.position.x, screenHeight - rect.Max().y, rect.size.x,
                                rect.size.y};
    }
    return rects;
}

// The order of writes matters where keys meet: the fields come first, then "enabled", then
// DumpState, which is handed the filled entry.
nlohmann::json DumpComponents(const GameObject& object) {
    nlohmann::json components = nlohmann::json::object();
    std::map<std::string, int> seen;
    for (const auto& component : object.Components()) {
        const ComponentType& type = component->Type();
        nlohmann::json entry = nlohmann::json::object();
        for (const FieldInfo& field : type.fields) {
            field.write(*component, entry);
        }
        entry["enabled"] = component->Enabled();
        component->DumpState(entry);
        // A second component of one type gets "Type#2", so no entry hides another.
        const int count = ++seen[type.name];
        components[count == 1 ? type.name : type.name + "#" + std::to_string(count)] = entry;
    }
    return components;
}
}  // namespace

nlohmann::json DumpScene(Engine& engine) {
    const std::map<const GameObject*, nlohmann::json> screenRects = ScreenRects(engine);
    nlohmann::json objects = nlohmann::json::array();
    for (GameObject* object : engine.AllObjects()) {
        const Transform& transform = object->transform();
        // The scale comes from LocalScale, so a parent's scaling does not show in it. An object
        // with no template name gets null there, which keeps the key present in every entry.
        nlohmann::json entry = {
            {"path", object->Path()},
            {"name", object->Name()},
            {"tag", object->Tag()},
            {"active", object->ActiveSelf()},
            {"activeInHierarchy", object->ActiveInHierarchy()},
            {"position", FieldCodec<Vector3>::Write(transform.Position())},
            {"euler", FieldCodec<Vector3>::Write(transform.EulerAngles())},
            {"scale", FieldCodec<Vector3>::Write(transform.LocalScale())},
            {"template", object->TemplateName().empty() ? nlohmann::json(nullptr)
                                                        : nlohmann::json(object->TemplateName())},
            {"components", DumpComponents(*object)},
        };
        // Without a UI system the map is empty, and no entry gets this key here.
        if (const auto rect = screenRects.find(object); rect != screenRects.end()) {
            entry["screenRect"] = rect->second;
        }
        for (const auto& component : object->Components()) {
            component->DumpObjectState(entry);
        }
        objects.push_back(std::move(entry));
    }
    Scene* active = engine.ActiveScene();
    return {{"scene", active->Name()},
            {"frame", engine.time().FrameCount()},
            {"time", engine.time().GameTime()},
            {"objects", objects}};
}

nlohmann::json DumpScreen(Engine& engine) {
    nlohmann::json objects = nlohmann::json::array();
    UiSystem* ui = engine.System<UiSystem>();
    if (ui != nullptr) {
        // The map is keyed by pointer, so objects come out in address order, not in the order of
        // the scene tree.
        for (const auto& [object, rect] : ScreenRects(engine)) {
            objects.push_back({{"path", object->Path()},
                               {"name", object->Name()},
                               {"activeInHierarchy", object->ActiveInHierarchy()},
                               {"screenRect", rect},
                               {"components", DumpComponents(*object)}});
        }
    }
    return {{"scene", engine.ActiveScene()->Name()}, {"objects", objects}};
}

bool WriteSceneDump(Engine& engine, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Names made in play may hold bytes that are not UTF-8; they are written replaced.
    out << DumpScene(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Closing flushes the buffered text, so a full disk shows up in the check below. A failed open
    // leaves the stream in a failed state too, so the one check covers both.
    out.close();
    if (!out) {
        engine.log().Error("cannot write the scene dump to " + QuotedPath(file));
        return false;
    }
    return true;
}

}  // namespace engine
