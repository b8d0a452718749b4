#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/EngineSystem.hpp"
#include "platform/core/Ref.hpp"
#include "platform/render/RenderBackend.hpp"
#include "platform/ui/UiPointer.hpp"

namespace engine {

class Engine;
class GameObject;
class InputField;
class Selectable;

// Lays out every Canvas, presses and clicks its controls from the pointer (after Update), feeds
// typed text to the focused input field, and draws the canvases when a renderer asks.
class UiSystem : public EngineSystem {
public:
    using PointerSource = std::function<UiPointer()>;
    using PictureSource = std::function<TextureHandle(const std::string& name)>;

    explicit UiSystem(Engine& engine);

    void SetPointerSource(PointerSource source) { pointerSource_ = std::move(source); }
    // The screen the canvases scale to; the reference 1080 x 1920 until told otherwise.
    void SetScreenSize(glm::vec2 pixels) { screen_ = pixels; }
    glm::vec2 ScreenSize() const { return screen_; }

    // Keyboard edits, for the focused input field.
    void TypeText(std::string_view utf8);
    void Backspace();
    void Submit();
    InputField* FocusedField() const;

    // Places every RectTransform under an active canvas, in draw order.
    void Layout();
    // The topmost control under a pixel (interactable or not), from the last layout.
    Selectable* HitTest(glm::vec2 pixel) const;

    void AfterUpdate() override;
    void Draw(RenderBackend& backend, const PictureSource& picture);

private:
    struct Placed {
        GameObject* object;
        PixelRect rect;
        float scale;  // pixels per reference unit
    };

    void Place(GameObject& object, const PixelRect& parentRect, float scale);
    void PointerDown(glm::vec2 pixel);
    void PointerUp(glm::vec2 pixel);
    bool CloseOpenLists(glm::vec2 pixel);
    void DrawOpenLists(RenderBackend& backend) const;

    Engine& engine_;
    PointerSource pointerSource_;
    glm::vec2 screen_{1080.0F, 1920.0F};
    std::vector<Placed> placed_;
    Ref<Selectable> pressed_;
};

}  // namespace engine
