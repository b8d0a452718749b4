#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "levelgen/LevelGenerator.hpp"

namespace levelgen {

void LevelGenerator::ResetGrid() {
    // A stage drawn with no length still gets its one turn and straight end: size it for one.
    const std::int64_t lengthForGrid = std::max(levelLength, 1);
    const std::int64_t half = lengthForGrid * movesToTurnMinMax.y + safeRoadStartEnd.y;
    std::int64_t side = 2 * half;
    if (side > kMaxGridSide || side < 2) {
        const std::int64_t clamped = std::clamp<std::int64_t>(side, 2, kMaxGridSide);
        generatorLog->Error("BuildLevel: a road grid of side " + std::to_string(side) +
                            " is out of range; using " + std::to_string(clamped));
        side = clamped;
    }
    points.Reset(static_cast<std::int32_t>(side));
    const auto centre = static_cast<std::int32_t>(side / 2);
    prevPoint = {centre, centre};
}

bool LevelGenerator::BuildLevel() {
    CheckSettings();
    levelEndedSoon = false;
    lastFourMoves = Last4Moves{};
    ResetGrid();
    directions = std::make_shared<std::vector<DIRECTIONS>>();
    curTurnDirection = DIRECTIONS::RIGHT;
    CreateTurns();
    CreateObstacles();

    const auto turnCount = static_cast<int>(turns->size());
    directions->reserve(turns->size());
    for (int k = 0; k < turnCount; ++k) {
        currentTurnNumber = k;
        AddPoints();
        logInt.push_back(prevPoint);
        lastFourMoves.Update(curTurnDirection);
        if (!Turn()) {
            levelEndedSoon = true;
            ClearOversizedLists(k);
            return false;
        }
        directions->push_back(curTurnDirection);
    }
    return true;
}

void LevelGenerator::CreateTurns() {
    turns = std::make_shared<std::vector<int>>();
    turns->reserve(static_cast<std::size_t>(std::max(levelLength, 1)));
    int turn = rng->Int(movesToTurnMinMax.x, movesToTurnMinMax.y);
    turns->push_back(turn);
    while (static_cast<int>(turns->size()) < levelLength) {
        turn = rng->Int(turn + movesToTurnMinMax.x, turn + movesToTurnMinMax.y);
        turns->push_back(turn);
    }
}

void LevelGenerator::AddPoints() {
    const int k = currentTurnNumber;
    if (k < 0 || k >= static_cast<int>(turns->size())) {
        generatorLog->Error("AddPoints: turn number " + std::to_string(k) + " is outside the " +
                            std::to_string(turns->size()) + " turns");
        return;
    }
    const auto index = static_cast<std::size_t>(k);
    const int blocks = k == 0 ? (*turns)[0] : (*turns)[index] - (*turns)[index - 1];
    const Vector2Int step = GetVector2FromDirection(curTurnDirection);
    for (int i = 0; i < blocks; ++i) {
        points.Mark(prevPoint);
        prevPoint = prevPoint + step;
    }
}

bool LevelGenerator::Turn() {
    // A road that only alternates is a staircase and cannot meet itself: no grid test needed.
    const DIRECTIONS next = twoOrFourDirections || levelLength == 1 ? DefaultTurn(curTurnDirection)
                                                                    : RandomTurn(curTurnDirection);
    if (next == DIRECTIONS::NONE) {
        return false;
    }
    curTurnDirection = next;
    return true;
}

DIRECTIONS LevelGenerator::RandomTurn(DIRECTIONS current) {
    // The headings in the order of their values taken as unsigned numbers.
    constexpr std::array<DIRECTIONS, 4> kHeadings{DIRECTIONS::RIGHT, DIRECTIONS::LEFT,
                                                  DIRECTIONS::RIGHT_DOWN, DIRECTIONS::LEFT_DOWN};
    std::array<DIRECTIONS, 4> candidates{};
    int count = 0;
    for (const DIRECTIONS heading : kHeadings) {
        const auto value = static_cast<std::int32_t>(heading);
        const auto currentValue = static_cast<std::int32_t>(current);
        if (value != currentValue && -value != currentValue) {
            candidates[static_cast<std::size_t>(count++)] = heading;
        }
    }

    // A spiralling road must turn the other way round. That heading still gets the look-ahead:
    // taken unchecked it can lay the road across itself, so when its area is taken the turn
    // fails and the attempt is retried with more clearance.
    const DIRECTIONS forced = lastFourMoves.CheckForDeadlock();
    if (forced != DIRECTIONS::NONE) {
        return CheckDirection(forced) ? forced : DIRECTIONS::NONE;
    }

    int i = rng->Int(0, count);
    while (count > 0) {
        const DIRECTIONS candidate = candidates[static_cast<std::size_t>(i)];
        if (CheckDirection(candidate)) {
            return candidate;
        }
        std::copy(candidates.begin() + i + 1, candidates.begin() + count, candidates.begin() + i);
        --count;
        i = 0;
    }
    return DIRECTIONS::NONE;
}

bool LevelGenerator::CheckDirection(DIRECTIONS direction) {
    const int k = currentTurnNumber;
    const auto turnCount = static_cast<int>(turns->size());
    if (k < 0 || k >= turnCount) {
        generatorLog->Error("CheckDirection: turn number " + std::to_string(k) +
                            " is outside the " + std::to_string(turnCount) +
                            " turns; checking it as the last turn");
    }
    const bool lastTurn = k < 0 || k >= turnCount - 1;

    // The pan needs room beside the straight end even when the clearance is small.
    const int width = lastTurn ? std::max(closeDistance, panSize + 1) : closeDistance;
    const int rows = lastTurn ? safeRoadStartEnd.y + width
                              : (*turns)[static_cast<std::size_t>(k) + 1] -
                                    (*turns)[static_cast<std::size_t>(k)] + closeDistance;
    if (rows < 1) {
        return true;
    }

    // The band of `rows` cells ahead of the corner, `width` cells to each side of its centre
    // line, starting one cell beyond the corner: the corner and the segment just laid are
    // behind it.
    const Vector2Int ahead = GetVector2FromDirection(direction);
    const Vector2Int side = ChangeVector2IntDirection(ahead);
    const int spread = std::max(width, 0);
    const Vector2Int nearCorner = prevPoint + ahead + spread * side;
    const Vector2Int farCorner = prevPoint + rows * ahead - spread * side;
    return !points.AnyMarkedBetween(nearCorner, farCorner);
}

void LevelGenerator::ClearOversizedLists(int index) {
    generatorLog->Info(std::to_string(directions->size()));
    if (index < 0 || index >= static_cast<int>(turns->size())) {
        generatorLog->Error("ClearOversizedLists: turn " + std::to_string(index) +
                            " is outside the " + std::to_string(turns->size()) +
                            " turns; nothing is cut");
        return;
    }
    turns->resize(static_cast<std::size_t>(index) + 1);
    const int lastTurn = turns->back();
    // The kinds stay as drawn: the layout takes them in road order and never reaches the rest.
    std::erase_if(*obstacles, [lastTurn](int block) { return block > lastTurn; });
}

}  // namespace levelgen
