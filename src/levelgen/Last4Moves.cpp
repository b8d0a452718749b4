/*
 * Keeps a short doubly linked queue of headings and derives from it the turn that breaks a spiral.
 */
#include "levelgen/Last4Moves.hpp"

#include <utility>

namespace levelgen {

void Last4Moves::Update(DIRECTIONS dir) {
    std::unique_ptr<Note> note;
    if (length == kCapacity) {
        // The oldest entry drops out; its storage carries the newest.
        note = std::move(first);
        // Moving next out also leaves the reused note with a null next, as the new tail needs.
        first = std::move(note->next);
        first->prev = nullptr;
        note->direction = dir;
        --length;
    } else {
        note = std::make_unique<Note>(dir);
    }
    if (length == 0) {
        first = std::move(note);
        last = first.get();
        length = 1;
        return;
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
    // All four differ here: RIGHT, LEFT, LEFT_DOWN, RIGHT_DOWN gives LEFT_DOWN, the reverse of
    // RIGHT.
    return ReverseOf(first->direction);
}

}  // namespace levelgen
