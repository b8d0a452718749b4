#pragma once

#include <cstdint>
#include <memory>

#include "levelgen/Directions.hpp"

namespace levelgen {

// The headings of the last four road segments, oldest first. Four different headings in a row
// mean the road keeps turning the same way and is winding into a spiral.
class Last4Moves {
public:
    class Note {
    public:
        explicit Note(DIRECTIONS noteDirection) : direction(noteDirection) {}

        DIRECTIONS direction;
        std::unique_ptr<Note> next;  // owns the newer entries
        Note* prev = nullptr;
    };

    Last4Moves() = default;
    Last4Moves(Last4Moves&&) noexcept = default;
    Last4Moves& operator=(Last4Moves&&) noexcept = default;
    Last4Moves(const Last4Moves&) = delete;
    Last4Moves& operator=(const Last4Moves&) = delete;
    ~Last4Moves() = default;

    // Remembers the heading of the segment just laid, forgetting the oldest beyond four.
    void Update(DIRECTIONS dir);

    // NONE while the road is not spiralling, otherwise the heading the next turn must take: the
    // reverse of the oldest of the four, which turns the road the other way round.
    DIRECTIONS CheckForDeadlock() const;

    std::int32_t Length() const { return length; }
    const Note* First() const { return first.get(); }
    const Note* Last() const { return last; }

private:
    static constexpr std::int32_t kCapacity = 4;

    std::unique_ptr<Note> first;
    Note* last = nullptr;
    std::int32_t length = 0;
};

}  // namespace levelgen
