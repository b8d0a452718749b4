/*
 * Turns the scene's canvases into a flat list of placed rectangles, then uses that one list for
 * hit tests, for the clear area and for drawing. After each update it lays out afresh, reads the
 * pointer, and handles press, held tint and release in that order. The list runs from back to
 * front, so drawing walks it forwards and hit testing backwards. Open drop-down lists stand
 * outside it: they get the press before any control and are drawn after everything else.
 */
#include "platform/ui/UiSystem.hpp"

#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/Text.hpp"

namespace engine {

namespace {

// The left and bottom edges belong to the rectangle, the right and top edges do not, so two that
// touch never both claim a pixel. With x at 100 and a width of 50, pixel 100 is inside and 150 is
// outside.
bool Inside(const PixelRect& rect, glm::vec2 pixel) {
    const glm::vec2 max = rect.Max();
    return pixel.x >= rect.position.x && pixel.y >= rect.position.y && pixel.x < max.x &&
           pixel.y < max.y;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}

glm::vec2 UiSystem::ScreenSize() const {
    const Input* input = engine_.System<Input>();
    return glm::vec2(input != nullptr ? input->ScreenSize() : Input::kDefaultScreenSize);
}

UiSystem::UiPointer UiSystem::ReadPointer() const {
    const Input* input = engine_.System<Input>();
    // Without an Input system the pointer reads as up and idle, so no press or click can start.
    if (input == nullptr) {
        return {};
    }
    return {input->PointerPosition(), input->GetButtonDown(PointerButton::Primary),
            input->GetButton(PointerButton::Primary), input->GetButtonUp(PointerButton::Primary)};
}

void UiSystem::TypeText(std::string_view utf8) {
    if (InputField* field = FocusedField()) {
        field->Type(utf8);
    }
}

void UiSystem::Backspace() {
    if (InputField* field = FocusedField()) {
        field->Backspace();
    }
}

void UiSystem::Submit() {
    if (InputField* field = FocusedField()) {
        field->EndEdit();
    }
}

// Finds the focus by asking the fields themselves, and the first focused, active one wins. On null
// the typing calls above drop their input.
InputField* UiSystem::FocusedField() const {
    for (InputField* field : engine_.FindAll<InputField>()) {
        if (field->IsFocused() && field->IsActiveAndEnabled()) {
            return field;
        }
    }
    return nullptr;
}

void UiSystem::Layout() {
    placed_.clear();
    std::vector<Canvas*> canvases = engine_.FindAll<Canvas>();
    std::erase_if(canvases, [](const Canvas* canvas) { return !canvas->IsActiveAndEnabled(); });
    // The sort is stable, so canvases with the same sortOrder keep the order FindAll gave them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    const glm::vec2 screen = ScreenSize();
    for (const Canvas* canvas : canvases) {
        const float scale = canvas->ScaleFor(screen);
        const PixelRect area = canvas->AreaFor(screen);
        for (GameObject* child : canvas->gameObject().Children()) {
            if (child->ActiveSelf()) {
                Place(*child, *canvas, area, scale);
            }
        }
    }
}

// Records an object before its children, so children lie over their parent and later siblings over
// earlier ones. An object without a RectTransform is not recorded and hands its parent's rectangle
// and scale on unchanged.
void UiSystem::Place(GameObject& object, const Canvas& canvas, const PixelRect& parentRect,
                     float scale) {
    PixelRect rect = parentRect;
    float ownScaled = scale;
    if (RectTransform* rectTransform = object.GetComponent<RectTransform>()) {
        // The smaller axis sets the scale for text and children: at scale 2 a local scale of (0.5,
        // 0.8) gives 2 * 0.5 = 1, and a negative axis gives 0.
        const Vector3 ownScale = object.transform().LocalScale();
        rect = rectTransform->Place(parentRect, scale, {ownScale.x, ownScale.y});
        rectTransform->SetScreenRect(rect);
        // A panel that pops in scales its text and its children with it, so nothing sticks
        // out of it on the way.
        ownScaled = scale * std::max(0.0F, std::min(ownScale.x, ownScale.y));
        placed_.push_back({&object, &canvas, rect, ownScaled});
    }
    for (GameObject* child : object.Children()) {
        if (child->ActiveSelf()) {
            Place(*child, canvas, rect, ownScaled);
        }
    }
}

bool UiSystem::Draws(const GameObject& object) {
    if (const Image* image = object.GetComponent<Image>();
        image != nullptr && image->IsActiveAndEnabled() && image->color.a > 0.0F &&
        image->VisibleFraction() > 0.0F) {
        return true;
    }
    // An image that shows nothing does not settle the answer, since the same object may still
    // carry text.
    const Text* text = object.GetComponent<Text>();
    return text != nullptr && text->IsActiveAndEnabled() && !text->text.empty();
}

PixelRect UiSystem::ClearArea() {
    Layout();
    const glm::vec2 screen = ScreenSize();
    float bottom = 0.0F;
    float top = screen.y;
    for (const Placed& placed : placed_) {
        if (!placed.canvas->reservesEdges || !Draws(*placed.object)) {
            continue;
        }
        const PixelRect& rect = placed.rect;
        // The rectangle's centre decides which edge it belongs to. On a screen 1000 high, a bar
        // from 900 to 1000 has its centre at 950 and lowers top to 900; one from 0 to 80 raises
        // bottom to 80, which leaves a clear height of 820.
        if (rect.position.y + rect.size.y * 0.5F > screen.y * 0.5F) {
            top = std::min(top, rect.position.y);
        } else {
            bottom = std::max(bottom, rect.Max().y);
        }
    }
    // When the two bands overlap, the area gets zero height instead of a negative one.
    top = std::max(top, bottom);
    return PixelRect{{0.0F, bottom}, {screen.x, top - bottom}};
}

Selectable* UiSystem::HitTest(glm::vec2 pixel) const {
    for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
        // The layout can be older than this call, so an object destroyed since then is passed
        // over.
        if (it->object->IsDestroyed() || !Inside(it->rect, pixel)) {
            continue;
        }
        // An object without an active control does not stop the search, so a plain image lets the
        // press through to a control beneath it.
        for (Selectable* control : it->object->GetComponents<Selectable>()) {
            if (control->IsActiveAndEnabled()) {
                return control;
            }
        }
    }
    return nullptr;
}

// A press and a release that arrive in the same frame still click, because the down is handled
// before the up.
void UiSystem::AfterUpdate() {
    Layout();
    const UiPointer pointer = ReadPointer();
    if (pointer.down) {
        PointerDown(pointer.position);
    }
    if (Selectable* pressed = pressed_.Get()) {
        // Sliding off the control takes the pressed tint away but keeps the press itself, so
        // sliding back on brings the tint back and a release there still clicks.
        pressed->SetPressed(pointer.held && HitTest(pointer.position) == pressed);
    }
    if (pointer.up) {
        PointerUp(pointer.position);
    }
}

void UiSystem::PointerDown(glm::vec2 pixel) {
    // A press taken by an open list goes no further: it starts no press on a control and leaves
    // the focused field in edit.
    if (CloseOpenLists(pixel)) {
        return;
    }
    Selectable* target = HitTest(pixel);
    InputField* focused = FocusedField();
    // Pressing anything but the focused field, empty space included, ends its edit; pressing the
    // field itself keeps it going.
    if (focused != nullptr && focused != target) {
        focused->EndEdit();
    }
    pressed_ = target;
}

void UiSystem::PointerUp(glm::vec2 pixel) {
    Selectable* pressed = pressed_.Get();
    // Cleared before OnClick runs, so the press is already over whatever the click handler does.
    pressed_ = nullptr;
    if (pressed == nullptr) {
        return;
    }
    pressed->SetPressed(false);
    // The conditions are tested at release, so a control switched off while held is not clicked.
    // One that is not interactable still takes the press, which keeps it from reaching controls
    // underneath.
    if (pressed->interactable && pressed->IsActiveAndEnabled() && HitTest(pixel) == pressed) {
        pressed->OnClick();
    }
}

// An open option list takes the press: a row picks its option, anywhere else just closes it.
bool UiSystem::CloseOpenLists(glm::vec2 pixel) {
    bool tookPress = false;
    for (Dropdown* dropdown : engine_.FindAll<Dropdown>()) {
        if (!dropdown->IsOpen()) {
            continue;
        }
        // The row is looked up while the list is still open, and a negative index means the press
        // missed every row.
        const int option = dropdown->OptionAt(pixel);
        dropdown->Close();
        if (option >= 0) {
            dropdown->SetValue(option);
        }
        tookPress = true;
    }
    return tookPress;
}

// Lays out again, so changes made since the last update are drawn in their new places.
void UiSystem::Draw(RenderBackend& backend, const PictureSource& picture) {
    Layout();
    for (const Placed& placed : placed_) {
        const GameObject& object = *placed.object;
        if (const Image* image = object.GetComponent<Image>();
            image != nullptr && image->IsActiveAndEnabled()) {
            Color colour = image->color;
            if (const Selectable* control = object.GetComponent<Selectable>()) {
                // The tint multiplies the image's own colour: a channel of 0.5 under a tint of
                // 0.78 is drawn at 0.39.
                colour *= control->Tint();
            }
            // Without a picture name or a picture source the quad gets a default handle.
            const TextureHandle texture =
                image->picture.empty() || !picture ? TextureHandle{} : picture(image->picture);
            backend.DrawUiQuad(UiQuad{placed.rect, colour, texture, image->Fill()});
        }
        if (const Text* text = object.GetComponent<Text>();
            text != nullptr && text->IsActiveAndEnabled() && !text->text.empty()) {
            backend.DrawText(UiText{text->text,
                                    placed.rect,
                                    text->size * placed.scale,
                                    text->color,
                                    {text->horizontalAlign, text->verticalAlign},
                                    text->wrap});
        }
    }
    DrawOpenLists(backend);
}

void UiSystem::DrawOpenLists(RenderBackend& backend) const {
    for (const Dropdown* dropdown : engine_.FindAll<Dropdown>()) {
        if (!dropdown->IsOpen()) {
            continue;
        }
        for (int i = 0; i < static_cast<int>(dropdown->options.size()); ++i) {
            const PixelRect row = dropdown->OptionRect(i);
            const Color shade =
                i == dropdown->Value() ? Color(0.9F, 0.9F, 0.9F, 1.0F) : Color(1.0F);
            backend.DrawUiQuad(UiQuad{row, dropdown->itemColor * shade, {}, {}});
            const auto index = static_cast<std::size_t>(i);
            // optionHints may be shorter than options, so the index is checked before the hint is
            // read.
            const bool hinted =
                index < dropdown->optionHints.size() && !dropdown->optionHints[index].empty();
            const TextAlignment centred{HorizontalAlign::Centre, VerticalAlign::Middle};
            if (!hinted) {
                backend.DrawText(UiText{dropdown->options[index], row, row.size.y * 0.5F,
                                        dropdown->itemTextColor, centred, false});
                continue;
            }
            // The option's text in the upper part of the row, what it does in the lower.
            const PixelRect upper{{row.position.x, row.position.y + row.size.y * 0.4F},
                                  {row.size.x, row.size.y * 0.6F}};
            // Since y points up, the lower part starts at the row's own position. In a row 100
            // high the hint spans 0 to 45 and the option 40 to 100, with text sizes 22 and 40.
            const PixelRect lower{row.position, {row.size.x, row.size.y * 0.45F}};
            backend.DrawText(UiText{dropdown->options[index], upper, row.size.y * 0.4F,
                                    dropdown->itemTextColor, centred, false});
            backend.DrawText(UiText{dropdown->optionHints[index], lower, row.size.y * 0.22F,
                                    dropdown->itemTextColor * Color(1.0F, 1.0F, 1.0F, 0.8F),
                                    centred, false});
        }
    }
}

}  // namespace engine
