/*
 * Presses, moves and releases a test pointer over the controls of a fixture scene and checks what
 * they report, show and draw. Controls are fetched by their path, and listeners subscribed to
 * their events collect what is heard, so a test can compare the whole sequence of notifications at
 * the end. Typed text goes to the UiSystem, and the field takes it only while it has the focus.
 * Drawing is checked with a render backend that records texts and ignores the rest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/RenderBackend.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiSystem.hpp"

namespace {

using testing_support::UiFixture;

// Pointer positions over the named controls, with y growing upwards; kOutside stands for a press
// or release away from the control under test.
constexpr glm::vec2 kPlay{400, 960};
constexpr glm::vec2 kOutside{20, 20};
constexpr glm::vec2 kSound{200, 1600};
constexpr glm::vec2 kMode{540, 400};
constexpr glm::vec2 kNumber{540, 1400};

using Controls = UiFixture;

TEST_F(Controls, AClickIsAPressAndAReleaseOverTheSameInteractableButton) {
    struct Case {
        const char* name;
        glm::vec2 press;
        glm::vec2 release;
        bool interactable;
        int clicks;
    };
    const Case cases[] = {
        {"press and release over it", kPlay, kPlay, true, 1},
        {"released elsewhere", kPlay, kOutside, true, 0},
        {"pressed elsewhere", kOutside, kPlay, true, 0},
        {"pressed where another button lies on top", {600, 960}, {600, 960}, true, 0},
        {"not interactable", kPlay, kPlay, false, 0},
    };
    for (const Case& c : cases) {
        auto& button = Get<engine::Button>("Canvas/Play");
        button.interactable = c.interactable;
        int clicks = 0;
        const engine::EventToken token = button.clicked.Subscribe([&] { ++clicks; });
        auto& speaker = Get<engine::AudioSource>("Speaker");
        // The cases share the scene, so the speaker is silenced first; otherwise the first case
        // would leave it playing for the ones that expect no click.
        speaker.Stop();
        pointer->Press(c.press);
        pointer->Release(c.release);
        EXPECT_EQ(clicks, c.clicks) << c.name;
        // The scene's binding plays the speaker on the same clicks as the code listener.
        EXPECT_EQ(speaker.IsPlaying(), c.clicks > 0) << c.name;
        // The listener holds a reference to this pass's clicks, which is gone by the next pass.
        button.clicked.Unsubscribe(token);
    }
}

TEST_F(Controls, PressedTintShowsWhileHeldOverTheButton) {
    auto& button = Get<engine::Button>("Canvas/Play");
    pointer->Press(kPlay);
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(button.Tint(), button.pressedColor);
    // The held pointer leaves and returns without a new press, and the button follows it both
    // ways.
    pointer->Hold(kOutside);
    EXPECT_FALSE(button.IsPressed());
    pointer->Hold(kPlay);
    EXPECT_TRUE(button.IsPressed());
    pointer->Release(kPlay);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(button.Tint(), engine::Color(1.0F));
    button.interactable = false;
    EXPECT_EQ(button.Tint(), button.disabledColor);
}

TEST_F(Controls, ToggleFlipsOnClickAndShowsItsCheckMark) {
    auto& toggle = Get<engine::Toggle>("Canvas/Sound");
    auto& mark = Get<engine::Image>("Canvas/Sound/Mark");
    std::vector<bool> heard;
    toggle.valueChanged.Subscribe([&](bool on) { heard.push_back(on); });
    ASSERT_TRUE(toggle.IsOn());
    EXPECT_TRUE(mark.Enabled());

    pointer->Click(kSound);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(mark.Enabled());
    pointer->Click(kSound);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(mark.Enabled());
    toggle.SetIsOn(true);  // no change, no news
    // Updates the mark as a click does but tells no listener, so only the two clicks are in the
    // list checked below.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(mark.Enabled());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(Controls, DropdownOpensPicksAnOptionAndShowsItInTheCaption) {
    auto& dropdown = Get<engine::Dropdown>("Canvas/Mode");
    auto& caption = Get<engine::Text>("Canvas/Mode/Caption");
    std::vector<int> heard;
    dropdown.valueChanged.Subscribe([&](int value) { heard.push_back(value); });
    EXPECT_EQ(caption.text, "SWIPE");

    pointer->Click(kMode);
    ASSERT_TRUE(dropdown.IsOpen());
    // The rows hang under the control, one control height each.
    const engine::PixelRect third = dropdown.OptionRect(2);
    // Rows go down from the control, which is 100 high and centred on 400: its lower edge is 350,
    // so the rows start at 250, 150 and 50. The click at height 100 below therefore lands in the
    // third row, which spans 50 to 150.
    EXPECT_FLOAT_EQ(third.position.y, 50.0F);
    EXPECT_FLOAT_EQ(third.size.y, 100.0F);
    pointer->Click({540, 100});
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_EQ(caption.text, "TAP");

    // A press outside the open list only closes it, even over another control.
    pointer->Click(kMode);
    // The open list takes this click, so the toggle under the pointer stays on and the dropdown's
    // value isn't reported again.
    pointer->Click(kSound);
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_TRUE(Get<engine::Toggle>("Canvas/Sound").IsOn());
    EXPECT_EQ(heard, (std::vector<int>{2}));
}

// The texts a UI pass draws, with their boxes.
class TextRecorder final : public engine::RenderBackend {
public:
    struct Drawn {
        std::string text;
        engine::PixelRect rect;
        float size;
    };
    std::vector<Drawn> texts;

    engine::MeshHandle RegisterMesh(const engine::MeshData&) override { return {}; }
    engine::TextureHandle RegisterTexture(const engine::RgbaImage&) override { return {}; }
    void BeginFrame(glm::vec4, glm::ivec2) override {}
    void SetCamera(const glm::mat4&, const glm::mat4&, const engine::SceneLighting&) override {}
    void DrawMesh(engine::MeshHandle, glm::vec4, const glm::mat4&, bool) override {}
    void DrawUiQuad(const engine::UiQuad&) override {}
    void DrawText(const engine::UiText& text) override {
        texts.push_back({std::string(text.utf8), text.rect, text.pixelSize});
    }
    void EndFrame() override {}
    engine::RgbaImage ReadPixels() override { return {}; }
    const engine::FrameStats& Stats() const override { return stats_; }

private:
    // Kept only so that Stats has an object to return a reference to; nothing here updates it.
    engine::FrameStats stats_;
};

TEST_F(Controls, AnOpenListShowsUnderEachOptionWhatItDoes) {
    auto& dropdown = Get<engine::Dropdown>("Canvas/Mode");
    dropdown.optionHints = {"Swipe to the next turn", "", "Tap to jump"};
    pointer->Click(kMode);
    ASSERT_TRUE(dropdown.IsOpen());
    TextRecorder recorder;
    game->runtime().ui().Draw(recorder, [](const std::string&) { return engine::TextureHandle{}; });
    // The open list is drawn last, over the caption that repeats the chosen option.
    const auto drawn = [&](const std::string& text) {
        // Searches from the back, so the option's row wins over the caption when both show the
        // same text.
        for (auto d = recorder.texts.rbegin(); d != recorder.texts.rend(); ++d) {
            if (d->text == text) {
                return *d;
            }
        }
        // A fatal ASSERT returns void and can't be used in a lambda that returns a value, so the
        // failure is recorded and an empty result goes on to the checks.
        ADD_FAILURE() << "not drawn: " << text;
        return TextRecorder::Drawn{};
    };
    for (int i : {0, 2}) {
        const engine::PixelRect row = dropdown.OptionRect(i);
        const auto option = drawn(dropdown.options[static_cast<std::size_t>(i)]);
        const auto hint = drawn(dropdown.optionHints[static_cast<std::size_t>(i)]);
        // Both inside the row, the hint smaller and below the option's text.
        EXPECT_GE(hint.rect.position.y, row.position.y) << i;
        // With y upwards, position holds the lower edge and Max the upper one, so this bounds the
        // option from above as the check before it bounds the hint from below.
        EXPECT_LE(option.rect.Max().y, row.Max().y) << i;
        EXPECT_LT(hint.rect.Max().y, option.rect.Max().y) << i;
        EXPECT_LT(hint.size, option.size) << i;
    }
    // An option without a hint keeps its whole row.
    const auto plain = drawn("HOLD");
    EXPECT_EQ(plain.rect.position, dropdown.OptionRect(1).position);
    EXPECT_EQ(plain.rect.size, dropdown.OptionRect(1).size);
}

TEST_F(Controls, DropdownRefusesAnIndexThatIsNoOption) {
    auto& dropdown = Get<engine::Dropdown>("Canvas/Mode");
    dropdown.SetValue(1);
    // The options are 0 to 2, so 3 is just past the end and -1 just before the start; both leave
    // the value at 1.
    dropdown.SetValue(3);
    dropdown.SetValue(-1);
    EXPECT_EQ(dropdown.Value(), 1);
    EXPECT_TRUE(game->Logged("Canvas/Mode: Dropdown has no option 3; the value stays 1"));
}

TEST_F(Controls, InputFieldEditsTypedTextAndReportsTheEndOfTheEdit) {
    auto& field = Get<engine::InputField>("Canvas/Number");
    auto& shown = Get<engine::Text>("Canvas/Number/Shown");
    engine::UiSystem& ui = game->runtime().ui();
    std::vector<std::string> ended;
    field.endEdit.Subscribe([&](const std::string& text) { ended.push_back(text); });

    ui.TypeText("7");  // not focused yet: ignored
    pointer->Click(kNumber);
    ASSERT_TRUE(field.IsFocused());
    ui.TypeText("12");
    ui.TypeText("\xD0\xB9");  // a two-byte letter, removed whole by one backspace
    EXPECT_EQ(shown.text, "12\xD0\xB9");
    ui.Backspace();
    ui.TypeText("345");  // the limit of 4 keeps "1234"
    EXPECT_EQ(field.text, "1234");
    ui.Submit();
    EXPECT_FALSE(field.IsFocused());

    pointer->Click(kNumber);
    // The text is kept between edits, so this cuts "1234" to "123".
    ui.Backspace();
    pointer->Press(kOutside);  // a press elsewhere ends the edit too
    EXPECT_FALSE(field.IsFocused());
    // Each edit is reported once, with the text it ended on.
    EXPECT_EQ(ended, (std::vector<std::string>{"1234", "123"}));
}

}  // namespace
