/*
 * Stages each screen of the game in a range of window shapes and checks its layout from a scene
 * dump, without comparing pictures. The test pairs every Shape with every Screen, lets the
 * screen's stage function start a fresh game and bring it to the wanted moment, then hands the
 * dump to Check. Check reduces the dump to the elements that are drawn, puts them in draw order
 * and runs the rules over them, returning faults as text. The glyph atlas is the one thing shared
 * between runs; it has to be loaded before texts can be measured.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PlayedLevel.hpp"
#include "TestGame.hpp"
#include "platform/core/Engine.hpp"
#include "platform/data/SceneDump.hpp"
#include "platform/render/AtlasFile.hpp"
#include "platform/render/TextLayout.hpp"
#include "player/PlayerMovement.hpp"
#include "session/ScenesSharedInfo.hpp"
#include "ui/LevelMenu.hpp"
#include "ui/ProgressBar.hpp"
#include "ui/WinScreen.hpp"

namespace {

using testing_support::TestGame;

struct Shape {
    const char* name;
    int width;
    int height;
};

// From a tall phone to a wide desktop window, and a phone held sideways.
const std::vector<Shape> kShapes = {
    {"9:21", 540, 1260}, {"9:16", 540, 960},  {"3:4", 960, 1280},  {"1:1", 1080, 1080},
    {"4:3", 1280, 960},  {"16:9", 1280, 720}, {"21:9", 1680, 720}, {"phone landscape", 844, 390},
};

// Raises the runner's event directly, so progress is made without playing the blocks. A count of
// zero raises nothing.
void PassBlocks(TestGame& game, int count) {
    auto* runner = game.engine().FindFirst<player::PlayerMovement>();
    for (int i = 0; i < count; ++i) {
        runner->oneBlockGone.Raise();
    }
}

// Also serves as a stage function itself. A failed ASSERT returns from here only, so callers carry
// on.
void StartLevel(TestGame& game) {
    ASSERT_TRUE(game.Start("level"));
    game.Step(5);
}

void DieAt(TestGame& game, int percent) {
    StartLevel(game);
    const int length = game.engine().FindFirst<level::LevelBuilder>()->GetLevelLengthInBlocks();
    // Rounds up, so that at least the given share is passed: 60 % of 33 blocks is (1980 + 99) /
    // 100 = 20, while 60 % of 30 is exactly 18.
    PassBlocks(game, (length * percent + 99) / 100);
    session::ScenesSharedInfo::instance->Death();
}

// The stage function receives a game that has not been started and must start it itself; the name
// is used only in the failure message.
struct Screen {
    const char* name;
    std::function<void(TestGame&)> stage;
};

// Every screen a player meets, staged as play reaches it.
const std::vector<Screen> kScreens = {
    {"menu",
     [](TestGame& game) {
         ASSERT_TRUE(game.Start());
         game.Step(40);
     }},
    {"menu options",
     [](TestGame& game) {
         ASSERT_TRUE(game.Start());
         game.Step(2);
         game.engine().FindFirst<ui::LevelMenu>()->ShowMenu();
         game.Step(40);
     }},
    {"level HUD and tutorial", StartLevel},
    {"level options",
     [](TestGame& game) {
         StartLevel(game);
         game.engine().FindFirst<ui::LevelMenu>()->ShowMenu();
         game.Step(40);
     }},
    {"level running",
     [](TestGame& game) {
         StartLevel(game);
         PassBlocks(game, 1);
         game.Step(2);
     }},
    {"lose, restart only",
     [](TestGame& game) {
         StartLevel(game);
         session::ScenesSharedInfo::instance->Death();
         game.Step(60);
     }},
    {"lose, continue offer",
     [](TestGame& game) {
         DieAt(game, 60);
         game.Step(60);
     }},
    {"lose, continue offer with replay",
     [](TestGame& game) {
         DieAt(game, 60);
         // The same death as in the entry before, watched 130 steps longer so that the later state
         // is checked too.
         game.Step(60 + 130);
     }},
    {"skip",
     [](TestGame& game) {
         ASSERT_TRUE(game.Start());
         game.Step();
         // The game starts on the menu first, so that the session exists and the flag is set
         // before the level loads.
         session::ScenesSharedInfo::instance->skip = true;
         ASSERT_TRUE(game.engine().LoadScene("level"));
         game.Step(5);
     }},
    {"win, popping in",
     [](TestGame& game) {
         StartLevel(game);
         PassBlocks(game, 1);
         game.engine().FindFirst<ui::WinScreen>()->LevelComplete();
         // Four steps against thirty in the next entry, so the layout must hold during the pop-in
         // as well as after it.
         game.Step(4);
     }},
    {"win",
     [](TestGame& game) {
         StartLevel(game);
         PassBlocks(game, 1);
         game.engine().FindFirst<ui::WinScreen>()->LevelComplete();
         game.Step(30);
     }},
    {"interstitial",
     [](TestGame& game) {
         StartLevel(game);
         game.ads().ShowInterstitial();
         game.Step(3);
     }},
    {"rewarded video",
     [](TestGame& game) {
         StartLevel(game);
         game.ads().ShowRewardedVideo();
         game.Step(3);
     }},
    {"editor",
     [](TestGame& game) {
         ASSERT_TRUE(game.Start("editor"));
         game.Step(5);
     }},
};

// WCAG relative luminance and contrast of two opaque colours.
double Channel(double c) {
    // Turns an sRGB channel from 0 to 1 into linear light, with a straight segment near black: 0.5
    // becomes about 0.214.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// The weights add up to 1, so white gives 1 and black 0. A fourth entry, the alpha, is ignored.
double Luminance(const std::vector<double>& c) {
    return 0.2126 * Channel(c[0]) + 0.7152 * Channel(c[1]) + 0.0722 * Channel(c[2]);
}
// The order of the arguments does not matter. White on black gives 1.05 / 0.05 = 21, and two equal
// colours give 1.
double Contrast(const std::vector<double>& a, const std::vector<double>& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// Blends a four-part colour onto an opaque one: white at alpha 0.25 over black gives 0.25 in each
// channel. The result is opaque again, so calls can be chained layer by layer.
std::vector<double> Over(const nlohmann::json& colour, const std::vector<double>& under) {
    const double alpha = colour[3].get<double>();
    std::vector<double> out(3);
    for (int i = 0; i < 3; ++i) {
        out[i] = colour[i].get<double>() * alpha + under[i] * (1.0 - alpha);
    }
    return out;
}

// One drawn object with its rectangle in window pixels. The object pointer refers into the dump,
// so an element must not outlive it. An object with both an image and a text is a single element
// with the text flag set.
struct Element {
    std::string path;
    std::string canvas;
    double left, top, width, height;
    const nlohmann::json* object;
    bool text;
    int order;  // in draw order

    bool Contains(double x, double y) const {
        return x >= left && y >= top && x <= left + width && y <= top + height;
    }
};

bool DrawsImage(const nlohmann::json& components) {
    if (!components.contains("Image")) {
        return false;
    }
    const nlohmann::json& image = components["Image"];
    // The fill amount counts only when a fill method is set; an image with the method None is
    // drawn whole whatever its amount.
    return image["enabled"].get<bool>() && image["color"][3].get<double>() > 0.0 &&
           (image["fillMethod"] == "None" || image["fillAmount"].get<double>() > 0.0);
}

bool DrawsText(const nlohmann::json& components) {
    return components.contains("Text") && components["Text"]["enabled"].get<bool>() &&
           !components["Text"]["text"].get<std::string>().empty();
}

class ScreenLayout : public ::testing::Test {
protected:
    // Loads the atlas once for the suite. The loader's diagnostics are dropped here, and the test
    // asserts that an atlas is present.
    static void SetUpTestSuite() {
        atlas_ = engine::LoadAtlas(testing_support::ShippedAssets() / "fonts/atlas.png",
                                   testing_support::ShippedAssets() / "fonts/atlas.json",
                                   [](engine::DiagnosticLevel, std::string_view) {});
    }
    static std::optional<engine::GlyphAtlas> atlas_;

    // Checks one staged screen from its scene dump; each fault is one line.
    std::vector<std::string> Check(const nlohmann::json& dump, const Shape& shape) const;
};

std::optional<engine::GlyphAtlas> ScreenLayout::atlas_;

// Works in passes: index the dump, collect and sort what is drawn, drop what is covered, then
// apply the rules. The later passes rely on the elements being in draw order.
std::vector<std::string> ScreenLayout::Check(const nlohmann::json& dump, const Shape& shape) const {
    const double width = shape.width;
    const double height = shape.height;
    std::map<std::string, const nlohmann::json*> byPath;
    std::map<std::string, int> canvasOrder;
    // All the colours the scene behind the canvases can show; each text has to read against every
    // one of them.
    std::vector<std::vector<double>> sceneColours;
    for (const nlohmann::json& object : dump["objects"]) {
        byPath[object["path"]] = &object;
        const nlohmann::json& components = object["components"];
        if (components.contains("Canvas")) {
            canvasOrder[object["path"]] = components["Canvas"]["sortOrder"];
        }
        if (components.contains("Background")) {
            for (const auto& colour : components["Background"]["backgroundColors"]) {
                sceneColours.push_back(colour.get<std::vector<double>>());
            }
        } else if (components.contains("Camera") && sceneColours.empty()) {
            sceneColours.push_back(components["Camera"]["clearColor"].get<std::vector<double>>());
        }
    }
    std::vector<Element> elements;
    for (const nlohmann::json& object : dump["objects"]) {
        const nlohmann::json& components = object["components"];
        if (!object.contains("screenRect") || !object["activeInHierarchy"].get<bool>()) {
            continue;
        }
        const bool image = DrawsImage(components);
        const bool text = DrawsText(components);
        if (!image && !text) {
            continue;
        }
        const std::string path = object["path"];
        const auto& r = object["screenRect"];
        // The canvas is the first part of the path: "Canvas/Play" gives "Canvas", and a path
        // without a slash is kept whole. The order is a placeholder until the list is final.
        elements.push_back(
            {path, path.substr(0, path.find('/')), r[0], r[1], r[2], r[3], &object, text, 0});
    }
    // Canvases draw by sort order, each in its hierarchy's order.
    std::stable_sort(elements.begin(), elements.end(), [&](const Element& a, const Element& b) {
        return canvasOrder[a.canvas] < canvasOrder[b.canvas];
    });
    // What an opaque full-window layer (a full-screen ad) covers is not seen.
    for (std::size_t i = elements.size(); i-- > 0;) {
        const nlohmann::json& components = (*elements[i].object)["components"];
        if (elements[i].width >= width - 1.0 && elements[i].height >= height - 1.0 &&
            DrawsImage(components) && components["Image"]["color"][3].get<double>() >= 1.0) {
            // Removes what lies below the layer but keeps the layer: found at index 5 of 8, it
            // leaves three elements. The loop must then stop, because the indices have shifted.
            elements.erase(elements.begin(), elements.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // Numbered only after the sort and the removal, so that order equals the index in the final
    // list.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        elements[i].order = static_cast<int>(i);
    }

    std::vector<std::string> faults;
    const auto fault = [&](const std::string& what) { faults.push_back(what); };
    const auto fullWindow = [&](const Element& e) {
        return e.width >= width - 1.0 && e.height >= height - 1.0;
    };
    for (const Element& e : elements) {
        // Half a pixel of slack absorbs rounding in the rectangles.
        if (e.left < -0.5 || e.top < -0.5 || e.left + e.width > width + 0.5 ||
            e.top + e.height > height + 0.5) {
            fault(e.path + " leaves the window");
        }
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        for (std::size_t j = i + 1; j < elements.size(); ++j) {
            const Element& a = elements[i];
            const Element& b = elements[j];
            // The slash makes this a true ancestor test: "Canvas/Play" is not taken for a parent
            // of "Canvas/PlayAgain". Siblings are still compared.
            if (fullWindow(a) || fullWindow(b) || a.path.rfind(b.path + "/", 0) == 0 ||
                b.path.rfind(a.path + "/", 0) == 0) {
                continue;
            }
            // Width of the shared strip, negative when the two are apart: spans 0 to 100 and 90 to
            // 150 share 100 - 90 = 10. Both axes must share more than a pixel, so touching edges
            // are no fault.
            const double x =
                std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
            const double y = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
            if (x > 1.0 && y > 1.0) {
                fault(a.path + " overlaps " + b.path);
            }
        }
    }
    // Looked up in the whole dump rather than among the elements, so the strip is measured even
    // when a full-window ad covers it. In a window 960 high the limit is 144.
    if (const auto strip = byPath.find("Ad Banner/Strip"); strip != byPath.end()) {
        const double stripHeight = (*strip->second)["screenRect"][3];
        if (stripHeight > 0.15 * height) {
            fault("the banner strip takes " + std::to_string(stripHeight / height * 100.0) +
                  " % of the height");
        }
    }
    for (const Element& e : elements) {
        if (!e.text) {
            continue;
        }
        const nlohmann::json& text = (*e.object)["components"]["Text"];
        const nlohmann::json& canvas = (*byPath[e.canvas])["components"]["Canvas"];
        // The widest 1080 by 1920 column that fits the window. At 1280 by 720 it is 405 wide, a
        // scale of 0.375, where matching the width would give about 1.19.
        const double column = std::min(width, height * 1080.0 / 1920.0);
        const double canvasScale = canvas["match"] == "width"    ? width / 1080.0
                                   : canvas["match"] == "height" ? height / 1920.0
                                                                 : column / 1080.0;
        double ownScale = 1.0;
        // Climbs from the text to its root, "Canvas/A/B", "Canvas/A", "Canvas", multiplying the
        // smaller axis scale of each RectTransform. Every ancestor must therefore be in the dump.
        for (std::string path = e.path; !path.empty();
             path = path.find('/') == std::string::npos ? "" : path.substr(0, path.rfind('/'))) {
            const nlohmann::json& object = *byPath[path];
            if (object["components"].contains("RectTransform")) {
                ownScale *=
                    std::min(object["scale"][0].get<double>(), object["scale"][1].get<double>());
            }
        }
        // Size in window pixels, which decides the contrast limit: a text of size 48 at canvas
        // scale 0.375 is 18 pixels and needs 4.5.
        const double pixels = text["size"].get<double>() * canvasScale * ownScale;
        const double needed = pixels >= 24.0 ? 3.0 : 4.5;
        // The background is sampled at one point, the centre of the text's rectangle.
        const double cx = e.left + e.width * 0.5;
        const double cy = e.top + e.height * 0.5;
        for (const std::vector<double>& scene : sceneColours) {
            std::vector<double> behind = scene;
            // Follows the draw order, laying each plain coloured image under that point over the
            // result so far. Images with a picture are left out, since their tint alone does not
            // tell the colour seen.
            for (const Element& under : elements) {
                const nlohmann::json& components = (*under.object)["components"];
                // An object's own image is drawn under its text.
                if (under.order > e.order || !DrawsImage(components) ||
                    !components["Image"]["picture"].get<std::string>().empty() ||
                    !under.Contains(cx, cy)) {
                    continue;
                }
                behind = Over(components["Image"]["color"], behind);
            }
            // The text colour is blended first, so a translucent text is judged by the paler
            // colour it really shows.
            const double ratio = Contrast(Over(text["color"], behind), behind);
            if (ratio < needed) {
                fault(e.path + " \"" + text["text"].get<std::string>() + "\": contrast " +
                      std::to_string(ratio) + " below " + std::to_string(needed));
                // One failing scene colour is enough; stopping here keeps it to one contrast fault
                // per text.
                break;
            }
        }
        if (atlas_) {
            engine::TextStyle style;
            style.pixelSize = static_cast<float>(pixels);
            style.wrap = text["wrap"].get<bool>();
            // Only the size matters for the fit, so the rectangle is placed at the origin.
            const engine::PixelRect rect{
                {0.0F, 0.0F}, {static_cast<float>(e.width), static_cast<float>(e.height)}};
            const engine::TextLayout layout =
                engine::LayOutText(*atlas_, text["text"].get<std::string>(), style, rect);
            if (layout.size.x > e.width + 1.0 || layout.size.y > e.height + 1.0) {
                fault(e.path + " \"" + text["text"].get<std::string>() +
                      "\" is larger than its rectangle");
            }
        }
    }
    return faults;
}

// Every screen in every window shape: nothing leaves the window, no two things drawn overlap
// unless one belongs to the other (full-window layers aside), the banner keeps to 15 % of the
// height, every text reads against what is drawn behind it (WCAG AA: 4.5:1, 3:1 from 24 px)
// and fits in its rectangle.
TEST_F(ScreenLayout, HoldsInEveryWindowShapeOnEveryScreen) {
    // Check skips the fit rule when there is no atlas, so without this assertion that rule could
    // go untested unnoticed.
    ASSERT_TRUE(atlas_.has_value());
    for (const Shape& shape : kShapes) {
        for (const Screen& screen : kScreens) {
            // A new game for each pair keeps one screen's state out of the next. Ads are made
            // ready and the window is sized before staging, so the screen is built under those
            // conditions.
            TestGame game;
            game.SetAdsReady(true, true);
            game.input().SetScreenSize({shape.width, shape.height});
            screen.stage(game);
            // The dump is a temporary that lasts for this call; the returned faults are strings of
            // their own and do not refer to it.
            const std::vector<std::string> faults = Check(engine::DumpScene(game.engine()), shape);
            EXPECT_TRUE(faults.empty()) << shape.name << " " << screen.name << ":\n"
                                        << ::testing::PrintToString(faults);
        }
    }
}

}  // namespace
