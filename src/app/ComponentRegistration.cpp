/*
 * Fills the engine's component registry by pairing C++ types with the names scene data uses for
 * them. The engine's own components come first, then the game's session, player, presentation,
 * interface, ads, level and editor types. A new component that scenes should name needs its header
 * included above and an entry in the function below.
 */
#include "app/ComponentRegistration.hpp"

#include "ads/MyAdsScript.hpp"
#include "editor/CellForDrawing.hpp"
#include "editor/CreatePictures.hpp"
#include "editor/CreatorUI.hpp"
#include "editor/EditorLayout.hpp"
#include "editor/FigureBrowser.hpp"
#include "editor/GridManager.hpp"
#include "level/LevelBuilder.hpp"
#include "level/MotionComponents.hpp"
#include "platform/runtime/EngineComponents.hpp"
#include "player/InputReader.hpp"
#include "player/PlayerMovement.hpp"
#include "player/SwipeDetector.hpp"
#include "presentation/Background.hpp"
#include "presentation/BriefEffect.hpp"
#include "presentation/CameraMovement.hpp"
#include "presentation/Pan.hpp"
#include "presentation/PopIn.hpp"
#include "presentation/RunnerEventBindings.hpp"
#include "presentation/Salut.hpp"
#include "presentation/SoundController.hpp"
#include "session/ScenesSharedInfo.hpp"
#include "ui/BackToMenu.hpp"
#include "ui/LevelLabel.hpp"
#include "ui/LevelMenu.hpp"
#include "ui/LevelUI.hpp"
#include "ui/LosePercent.hpp"
#include "ui/LoseScreen.hpp"
#include "ui/Menu.hpp"
#include "ui/ProgressBar.hpp"
#include "ui/SkipLevel.hpp"
#include "ui/Tutorial.hpp"
#include "ui/WinScreen.hpp"

// The names are given as separate strings, not derived from the types. Renaming a class therefore
// leaves existing scene data readable as long as its string stays the same, while changing a
// string cuts off the scenes that use the old one.
void RegisterGameComponents() {
    engine::RegisterEngineComponents();
    engine::RegisterComponent<session::ScenesSharedInfo>("ScenesSharedInfo");
    // Names carry no namespace: player::PlayerMovement is plain "PlayerMovement". A new class
    // therefore needs a name that is distinct across all the namespaces listed here.
    engine::RegisterComponent<player::PlayerMovement>("PlayerMovement");
    engine::RegisterComponent<player::InputReader>("InputReader");
    engine::RegisterComponent<presentation::BriefEffect>("BriefEffect");
    engine::RegisterComponent<presentation::CameraMovement>("CameraMovement");
    engine::RegisterComponent<player::SwipeDetector>("SwipeDetector");
    engine::RegisterComponent<presentation::Salut>("Salut");
    engine::RegisterComponent<presentation::Pan>("Pan");
    engine::RegisterComponent<presentation::PopIn>("PopIn");
    engine::RegisterComponent<presentation::Background>("Background");
    engine::RegisterComponent<presentation::SoundController>("SoundController");
    engine::RegisterComponent<presentation::RunnerEventBindings>("RunnerEventBindings");
    engine::RegisterComponent<ui::LevelUI>("LevelUI");
    engine::RegisterComponent<ui::LoseScreen>("LoseScreen");
    engine::RegisterComponent<ui::LosePercent>("LosePercent");
    engine::RegisterComponent<ui::SkipLevel>("SkipLevel");
    engine::RegisterComponent<ui::Menu>("Menu");
    engine::RegisterComponent<ui::LevelMenu>("LevelMenu");
    engine::RegisterComponent<ui::LevelLabel>("LevelLabel");
    engine::RegisterComponent<ui::WinScreen>("WinScreen");
    engine::RegisterComponent<ui::ProgressBar>("ProgressBar");
    engine::RegisterComponent<ui::Tutorial>("Tutorial");
    engine::RegisterComponent<ui::BackToMenu>("BackToMenu");
    // This type also has a Reflect method, which binds its `appKey` field to the name "appKey".
    engine::RegisterComponent<ads::MyAdsScript>("MyAdsScript");
    engine::RegisterComponent<level::LevelBuilder>("LevelBuilder");
    // The motion components are listed in the level code's own function, so a new one belongs
    // there.
    level::RegisterLevelMotionComponents();
    // The editor's components are registered unconditionally, whatever mode the game was started
    // in.
    engine::RegisterComponent<editor::CreatePictures>("CreatePictures");
    engine::RegisterComponent<editor::GridManager>("GridManager");
    engine::RegisterComponent<editor::CellForDrawing>("CellForDrawing");
    engine::RegisterComponent<editor::CreatorUI>("CreatorUI");
    engine::RegisterComponent<editor::FigureBrowser>("FigureBrowser");
    engine::RegisterComponent<editor::EditorLayout>("EditorLayout");
}
