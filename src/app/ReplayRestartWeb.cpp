// The page cannot start the game process over; a jump back reloads the page instead.
#include "app/ReplayRestart.hpp"

std::function<void(std::int64_t)> ReplayRestart() {
    return nullptr;
}
