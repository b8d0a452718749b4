#include "levelgen/Last4Moves.hpp"

#include <utility>

namespace levelgen {

void Last4Moves::Update(DIRECTIONS dir) {
    auto note = std::make_unique<Note>(dir);
    if (length == 0) {
        first = std::move(note);
        last = first.get();
        length = 1;
        return;
    }
    if (length == kCapacity) {
        first = std::move(first->next);
        first->prev = nullptr;
        --length;
    }
    note->prev = last;
    last->next = std::move(note);
    last = last->next.get();
    ++length;
}

DIRECTIONS Last4Moves::CheckForDeadlock() const {
    if (length < kCapacity) {
        return DIRECTIONS::NONE;
    }
    for (const Note* a = first.get(); a != nullptr; a = a->next.get()) {
        for (const Note* b = a->next.get(); b != nullptr; b = b->next.get()) {
            if (a->direction == b->direction) {
                return DIRECTIONS::NONE;
            }
        }
    }
    return ReverseOf(first->direction);
}

}  // namespace levelgen
