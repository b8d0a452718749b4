/*
 * Chooses the blocks that carry obstacles, once the turns of the road exist. CreateObstacles
 * starts with empty lists and picks one of two modes by obstaclesOnTheRoad. The segment mode walks
 * from corner to corner, gives each segment one kind of obstacle and stops at obstaclesCount. The
 * slice mode cuts the road into `difficulty` equal parts, aims for one block in each and records
 * blocks only.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "levelgen/LevelGenerator.hpp"

namespace levelgen {

namespace {

// Lies two before segment 0, so even there it never looks like a ring in the previous segment.
constexpr int kNoSegment = -2;
constexpr int kRingRedraws = 50;
constexpr int kSliceDraws = 100;

}  // namespace

OBSTACLE_TYPES LevelGenerator::GetTypeFromNumber(int number) const {
    if (number < 0 || number >= static_cast<int>(obstacleOrder.size())) {
        return OBSTACLE_TYPES::NONE;
    }
    return obstacleOrder[static_cast<std::size_t>(number)];
}

OBSTACLE_TYPES LevelGenerator::AddRandomObstacleType(bool spawn) {
    int poolSize = ObstaclePrefabCount();
    const int level = prefsReader->GetInt("Level", 0);
    for (std::size_t i = 0; i < obstacleTypeFirstLevels.size(); ++i) {
        // The first kind still locked ends the pool, so the unlock levels should ascend. With {1,
        // 1, 5, 9} and level 5 the search stops at index 3 and the pool size is 3.
        if (obstacleTypeFirstLevels[i] > level) {
            poolSize = static_cast<int>(i);
            break;
        }
    }
    const OBSTACLE_TYPES type = GetTypeFromNumber(rng->Int(0, poolSize));
    if (spawn) {
        obstacleTypes->push_back(type);
    }
    return type;
}

void LevelGenerator::CreateObstacles() {
    // New lists are made instead of clearing the old ones, so a holder of the earlier pointers
    // keeps its contents.
    obstacles = std::make_shared<std::vector<int>>();
    obstacleTypes = std::make_shared<std::vector<OBSTACLE_TYPES>>();
    // A negative count cast to size_t would ask for an enormous reserve, hence the clamp.
    const auto expected = static_cast<std::size_t>(std::clamp(obstaclesCount, 0, kSettingLimit));
    obstacles->reserve(expected);
    obstacleTypes->reserve(expected);
    const int firstFreeBlock = safeRoadStartEnd.x + 1;
    if (obstaclesOnTheRoad != 0) {
        PlaceObstaclesPerSegment(firstFreeBlock);
    } else {
        PlaceObstaclesPerSlice(firstFreeBlock);
    }
}

// Needs at least one turn, because the first corner is read before anything else.
void LevelGenerator::PlaceObstaclesPerSegment(int firstFreeBlock) {
    const int most = maxObstacles;
    const int fewest = most == 3 ? 1 : 0;
    int start = std::min(firstFreeBlock, turns->front());
    if (obstaclesCount <= 0) {
        return;
    }

    // A busy segment is followed by a quiet one.
    int carry = 0;
    int ringSegment = kNoSegment;
    const auto segmentCount = static_cast<int>(turns->size());
    for (int i = 0; i < segmentCount; ++i) {
        const int turn = (*turns)[static_cast<std::size_t>(i)];
        // With most 3, a segment of 2 makes carry -1 and the next bounds 0 and 2 instead of 1 and
        // 3. With most 2, an empty segment makes carry 1 and raises the next bounds from 0 and 2
        // to 1 and 3.
        const int count = rng->Int(std::max(0, carry + fewest), carry + most);
        carry = 1 - count;
        if (i - ringSegment >= 2) {
            ringSegment = kNoSegment;
        }

        OBSTACLE_TYPES kind = OBSTACLE_TYPES::NONE;
        for (int j = 1; j <= count; ++j) {
            const int block = start + rng->Int(0, ((turn - start - turnOffset) * j) / most);
            const bool taken =
                std::find(obstacles->begin(), obstacles->end(), block) != obstacles->end();
            // A corner or an occupied block is skipped without a redraw, so a segment can end up
            // with fewer than `count` obstacles.
            if (!taken && !IsTurn(block)) {
                obstacles->push_back(block);
                // The kind is drawn for the first obstacle placed and shared by the rest of the
                // segment, while obstacleTypes still gets one entry per block.
                if (kind == OBSTACLE_TYPES::NONE) {
                    kind = DrawSegmentKind(ringSegment != kNoSegment);
                    if (kind == OBSTACLE_TYPES::RING) {
                        ringSegment = i;
                    }
                }
                obstacleTypes->push_back(kind);
                if (static_cast<int>(obstacles->size()) >= obstaclesCount) {
                    LogObstacles();
                    return;
                }
            }
            // Moves the start forward so that later obstacles land further on: from start 4 with
            // turn 16 and most 3 it goes to 8, 13 and 16, if no ring adds its extra block.
            start += ((turn - start) * j) / most;
            if (ringSegment == i) {
                // A ring needs a free block after it.
                if (start >= turn - 2) {
                    break;
                }
                ++start;
            }
        }
        // Skips the corner and turnOffset blocks after it: turn 16 with offset 1 continues at 18.
        start = turn + turnOffset + 1;
    }
}

OBSTACLE_TYPES LevelGenerator::DrawSegmentKind(bool previousSegmentHasRing) {
    OBSTACLE_TYPES kind = AddRandomObstacleType(false);
    if (!previousSegmentHasRing) {
        return kind;
    }
    // Two rings in a row are too hard to read; give up after many redraws.
    for (int redraw = 1; redraw <= kRingRedraws && kind == OBSTACLE_TYPES::RING; ++redraw) {
        kind = AddRandomObstacleType(false);
        if (redraw == kRingRedraws) {
            generatorLog->Info("Да как так");
        }
    }
    return kind;
}

void LevelGenerator::LogObstacles() const {
    std::string line = "obstacles = {";
    line.reserve(line.size() + obstacles->size() * 6 + 1);
    for (const int block : *obstacles) {
        // An int needs at most 11 characters with its sign, and to_chars adds no terminator, so
        // the end pointer sets the length.
        std::array<char, 12> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), block).ptr;
        line.append(digits.data(), end);
        line += ", ";
    }
    line += '}';
    generatorLog->Info(line);
}

void LevelGenerator::PlaceObstaclesPerSlice(int firstFreeBlock) {
    if (difficulty < 1) {
        generatorLog->Error("CreateObstacles: difficulty " + std::to_string(difficulty) +
                            " leaves no road slice for an obstacle");
        return;
    }
    // A length of 40 with difficulty 4 gives slices of 10 blocks; integer division leaves any
    // remainder at the end of the road unused.
    const int slice = CountLevelLength() / difficulty;
    obstacles->push_back(rng->Int(firstFreeBlock, slice));
    // Reads the last stored obstacle, so one must be in the list before the first call. With a
    // minimal distance of 3 after block 10, block 14 is the first that fits.
    const auto fits = [this](int block) {
        return !IsTurn(block) && block - obstacles->back() >= minimalDistanceBetweenObstacles + 1;
    };
    int sliceStart = slice;
    for (int i = 2; i <= difficulty; ++i) {
        const int sliceEnd = i * slice;
        int candidate = rng->Int(sliceStart, sliceEnd);
        for (int draws = 1; draws < kSliceDraws && !fits(candidate); ++draws) {
            candidate = rng->Int(sliceStart, sliceEnd);
        }
        // The draws may have run out without a match, so the test is repeated; the slice then
        // stays empty.
        if (fits(candidate)) {
            obstacles->push_back(candidate);
        }
        sliceStart = sliceEnd;
    }
}

}  // namespace levelgen
