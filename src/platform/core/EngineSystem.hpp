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
    // Instead of steps 2 to 5 while the game is paused, with the real time that passed.
    virtual void PausedFrame(float /*realSeconds*/) {}
};

}  // namespace engine
