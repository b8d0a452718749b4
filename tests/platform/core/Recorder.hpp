#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/data/Reflection.hpp"

// A component that writes every hook it receives into a shared journal, "name:Hook".
class Recorder : public engine::Component {
public:
    static inline std::vector<std::string>* journal = nullptr;
    std::string label = "r";

    static void Reflect(engine::TypeBuilder<Recorder>& type) {
        type.Field("label", &Recorder::label);
    }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) const {
        if (journal != nullptr) {
            journal->push_back(label + ":" + hook);
        }
    }
};

// A component with no per-frame hooks: the frame loop must never tick it.
class Still : public engine::Component {};
