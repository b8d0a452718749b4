#pragma once

#include <cstdint>
#include <functional>

// How a replay in a window jumps back: the game starts again with the same command line and
// `--replay-from FRAME`, plays up to the frame without drawing and pauses there. None where a
// process cannot start itself again (the browser).
std::function<void(std::int64_t)> ReplayRestart();
