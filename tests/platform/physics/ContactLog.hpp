/*
 * Provides two components for physics tests: one writes the hooks it receives into a shared
 * journal, the other drives a body at a steady speed. Tests read the journal to check which hooks
 * ran, on whom, in what order and in which frame.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Collision.hpp"
#include "platform/physics/Rigidbody.hpp"

// Writes every contact and pointer hook it receives as "label:Hook:Other@frame".
class ContactLog : public engine::Component {
public:
    // Shared by all logs, so lines from different objects interleave in call order. It is not
    // owned here and must outlive its use; null turns logging off.
    static inline std::vector<std::string>* journal = nullptr;
    std::string label = "log";

    void OnTriggerEnter(engine::Collider& other) override {
        Note("Enter", other.gameObject().Name());
    }
    void OnTriggerExit(engine::Collider& other) override {
        Note("Exit", other.gameObject().Name());
    }
    void OnCollisionEnter(const engine::Collision& collision) override {
        Note("Collision", collision.name + "/" + collision.tag);
    }
    void OnPointerEnter() override { Note("PointerEnter", ""); }
    void OnPointerOver() override { Note("PointerOver", ""); }
    void OnPointerDown() override { Note("PointerDown", ""); }

private:
    void Note(const char* hook, const std::string& other) const {
        if (journal != nullptr) {
            journal->push_back(label + ":" + hook + ":" + other + "@" +
                               std::to_string(engine().time().FrameCount()));
        }
    }
};

// Moves its body at a constant velocity through MovePosition, every physics step.
class Mover : public engine::Component {
public:
    engine::Vector3 velocity{0.0F};

    void FixedUpdate() override {
        // Looked up on each step and used without a check, so the object needs a Rigidbody.
        auto* body = gameObject().GetComponent<engine::Rigidbody>();
        body->MovePosition(body->position() + velocity * engine().time().DeltaTime());
    }
};
