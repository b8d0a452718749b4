#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/EngineSystem.hpp"
#include "platform/core/Ref.hpp"
#include "platform/render/RenderBackend.hpp"

namespace engine {

class Canvas;
class Engine;
class GameObject;
class InputField;
class Selectable;

// Lays out every Canvas against Input's screen size, presses and clicks its controls from
// Input's primary pointer (after Update), feeds typed text to the focused input field, and draws
// the canvases when a renderer asks. It only reads the pointer: the game sees the same presses
// whether or not they hit a control.
class UiSystem : public EngineSystem {
public:
    using PictureSource = std::function<TextureHandle(const std::string& name)>;
    struct Placed {
        GameObject* object;
        const Canvas* canvas;
        PixelRect rect;
        float scale;  // pixels per reference unit
    };

    explicit UiSystem(Engine& engine);

    // The screen the canvases scale to, in pixels.
    glm::vec2 ScreenSize() const;

    // Keyboard edits, for the focused input field.
    void TypeText(std::string_view utf8);
    void Backspace();
    void Submit();
    InputField* FocusedField() const;

    // Places every RectTransform under an active canvas, in draw order.
    void Layout();
    // The topmost control under a pixel (interactable or not), from the last layout.
    Selectable* HitTest(glm::vec2 pixel) const;
    // Every object the last layout placed, in draw order.
    const std::vector<Placed>& PlacedObjects() const { return placed_; }
    // Whether an object's image or text shows anything.
    static bool Draws(const GameObject& object);
    // Lays out, then answers the window less the bands along its top and bottom edges that
    // edge-reserving canvases draw in: where the 3D view is seen clear.
    PixelRect ClearArea();

    void AfterUpdate() override;
    // The controls of an overlay still answer while the game is paused.
    void PausedFrame(float /*realSeconds*/) override { AfterUpdate(); }
    void Draw(RenderBackend& backend, const PictureSource& picture);

private:
    struct UiPointer {
        glm::vec2 position{0.0F};
        bool down = false;
        bool held = false;
        bool up = false;
    };

    void Place(GameObject& object, const Canvas& canvas, const PixelRect& parentRect, float scale);
    void PointerDown(glm::vec2 pixel);
    void PointerUp(glm::vec2 pixel);
    bool CloseOpenLists(glm::vec2 pixel);
    void DrawOpenLists(RenderBackend& backend) const;

    UiPointer ReadPointer() const;

    Engine& engine_;
    std::vector<Placed> placed_;
    Ref<Selectable> pressed_;
};

}  // namespace engine
