/*
 * Builds small physics worlds in code for tests and gathers what their colliders report. The
 * ContactLog components added through Log share one static journal pointer, which points into the
 * scene object. A test therefore makes objects, steps the game and calls Take for the entries
 * written since the last Take. Because the pointer is static, only one scene can be live at a
 * time.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ContactLog.hpp"
#include "TestGame.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/SphereCollider.hpp"

// A headless game whose frames are one physics step long (0.02 s), so frame numbers in the
// journal are step numbers.
class PhysicsScene {
public:
    PhysicsScene() : game(testing_support::ShippedAssets(), OneStepFrames()) {
        ContactLog::journal = &journal;
    }
    // Runs before the members are destroyed, so the static pointer is cleared while journal still
    // exists and never dangles.
    ~PhysicsScene() { ContactLog::journal = nullptr; }
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    static engine::RuntimeConfig OneStepFrames() {
        engine::RuntimeConfig config;
        config.fixedDeltaTime = 0.02F;
        return config;
    }

    engine::GameObject& Object(const std::string& name, engine::Vector3 position,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject& object = game.engine().CreateObject(name, parent);
        object.transform().SetPosition(position);
        return object;
    }
    engine::BoxCollider& Box(engine::GameObject& object, engine::Vector3 size, bool trigger) {
        auto* box = object.AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return *box;
    }
    engine::SphereCollider& Sphere(engine::GameObject& object, float radius, bool trigger) {
        auto* sphere = object.AddComponent<engine::SphereCollider>();
        sphere->radius = radius;
        sphere->isTrigger = trigger;
        return *sphere;
    }
    ContactLog& Log(engine::GameObject& object) {
        auto* log = object.AddComponent<ContactLog>();
        log->label = object.Name();
        return *log;
    }
    engine::PhysicsWorld& World() { return *game.engine().System<engine::PhysicsWorld>(); }
    // Exchanging with an empty vector makes a check see only the entries written after the
    // previous call.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;
    testing_support::TestGame game;
};
