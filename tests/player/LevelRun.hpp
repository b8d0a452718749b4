#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TestGame.hpp"
#include "level/Falling.hpp"
#include "level/LevelBuilder.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "player/PlayerMovement.hpp"
#include "presentation/CameraMovement.hpp"
#include "session/ScenesSharedInfo.hpp"

namespace player_testing {

// The shipped level scene on a generated road of level 1, reached from the menu the way a
// player reaches it, headless at 60 frames per second with a seeded generator.
class LevelRun {
public:
    explicit LevelRun(session::InputTypes mode = session::InputTypes::SWIPE, std::uint64_t seed = 1)
        : game_(testing_support::ShippedAssets(), Config(seed)) {
        game_.prefs().SetInt("Level", 1);
        ok_ = game_.Start("level");
        if (!ok_) {
            return;
        }
        session::ScenesSharedInfo::instance->inputType = mode;
        // The level replaces the menu at the end of the first frame and starts in the second.
        game_.Step(2);
        player_ = game_.engine().FindFirst<player::PlayerMovement>();
        builder_ = game_.engine().FindFirst<level::LevelBuilder>();
        ok_ = player_ != nullptr && builder_ != nullptr && player_->turnPositions.size() >= 2;
        if (ok_) {
            player_->oneBlockGone.Subscribe([this] { ++blocksGone_; });
            player_->finishEvent.Subscribe([this] { ++finishes_; });
            player_->deathEvent.Subscribe([this] { ++deathEvents_; });
        }
    }

    bool Ok() const { return ok_; }
    testing_support::TestGame& game() { return game_; }
    player::PlayerMovement& player() { return *player_; }
    level::LevelBuilder& builder() { return *builder_; }
    presentation::CameraMovement& camera() {
        return *game_.engine().FindFirst<presentation::CameraMovement>();
    }
    engine::Vector3 Position() const { return player_->transform().Position(); }
    int BlocksGone() const { return blocksGone_; }
    int Finishes() const { return finishes_; }
    int DeathEvents() const { return deathEvents_; }
    int LastTurn() const { return static_cast<int>(player_->turnPositions.size()) - 1; }
    bool AtTurnPoint(int k) const {
        return engine::SamePoint(Position(), player_->turnPositions[static_cast<std::size_t>(k)]);
    }

    // A mouse drag to the right, well past the swipe threshold; answers the frame in which the
    // swipe was read.
    std::int64_t SwipeRight() {
        game_.MovePointer(400.0F, 900.0F);
        game_.PressPointer();
        game_.Step();
        game_.MovePointer(520.0F, 905.0F);
        game_.Step();
        const std::int64_t frame = game_.engine().time().FrameCount();
        game_.ReleasePointer();
        return frame;
    }

    // Swipes at every stop until the runner rests in the pan, recording the turn point of each
    // stop. Answers false when it runs out of frames.
    bool SwipeToThePan(std::vector<int>& stops, int maxFrames = 3000) {
        for (int frame = 0; frame < maxFrames && finishes_ == 0; ++frame) {
            if (player_->dead) {
                return false;
            }
            if (!player_->coroutine) {
                stops.push_back(player_->curTurn);
                SwipeRight();
            }
            game_.Step();
        }
        return finishes_ == 1 && game_.StepUntil([this] { return AtTurnPoint(LastTurn()); }, 300);
    }

    // The road blocks and obstacles the builder laid, which the runner drops one by one.
    std::vector<level::Falling*> Blocks() { return game_.engine().FindAll<level::Falling>(); }

    bool ModelVisible() const {
        return player_->tomato->GetComponent<engine::MeshRenderer>()->Enabled();
    }
    bool ColliderIsTrigger() const {
        return player_->gameObject().GetComponent<engine::SphereCollider>()->isTrigger;
    }

private:
    static engine::RuntimeConfig Config(std::uint64_t seed) {
        engine::RuntimeConfig config;
        config.seed = seed;
        return config;
    }

    testing_support::TestGame game_;
    bool ok_ = false;
    player::PlayerMovement* player_ = nullptr;
    level::LevelBuilder* builder_ = nullptr;
    int blocksGone_ = 0;
    int finishes_ = 0;
    int deathEvents_ = 0;
};

}  // namespace player_testing
