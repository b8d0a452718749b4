/*
 * Gives each UI test a fresh headless game running the UI test scene from a temporary asset
 * folder, into which the shipped win sound is copied for the Speaker. SetUp writes the assets
 * before the game starts and then steps one frame, so a test body begins on a scene that has
 * already run.
 */
#pragma once

#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "PointerDriver.hpp"
#include "TestGame.hpp"
#include "UiTestScene.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/UiSystem.hpp"

namespace testing_support {

// The UI test scene loaded headless, with a pointer to drive it.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("scenes/build.json", R"({"scenes": ["ui"]})");
        assets.Write("scenes/ui.json", kUiTestScene);
        std::ifstream clip(ShippedAssets() / "sounds/win.wav", std::ios::binary);
        assets.Write("sounds/win.wav", std::string(std::istreambuf_iterator<char>(clip), {}));
        game = std::make_unique<TestGame>(assets.Path());
        ASSERT_TRUE(game->Start()) << ::testing::PrintToString(game->LogTexts());
        pointer = std::make_unique<PointerDriver>(*game);
        game->Step();
    }

    template <class T>
    T& Get(const std::string& path) {
        engine::GameObject* object = game->engine().ActiveScene()->Find(path);
        EXPECT_NE(object, nullptr) << path;
        T* component = object->GetComponent<T>();
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }

    // Members are destroyed in reverse order: the pointer goes before the game it refers to, and
    // the game before its asset folder.
    TempFolder assets;
    std::unique_ptr<TestGame> game;
    std::unique_ptr<PointerDriver> pointer;
};

}  // namespace testing_support
