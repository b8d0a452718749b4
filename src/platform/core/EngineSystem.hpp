#pragma once

namespace engine {

// A part of the engine with its own place in the frame (physics, input, rendering). Systems
// run in the order they were added to the Engine.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PollInput() {}    // step 1, before any component runs
    virtual void PhysicsStep() {}  // step 3, after each round of FixedUpdate
    virtual void AfterUpdate() {}  // step 4, after Update (pointer callbacks, animation)
    virtual void Render() {}       // step 6
};

}  // namespace engine
