/*
 * Lays a stage out on the grid and draws it in characters. PictureOf walks the road's cells in
 * order, gives each a role, pairs obstacles with the plan's kinds and then carries the road on
 * into the pan. AsciiPicture paints that list into rows of text. The order of the list matters
 * twice: kinds are handed out by position along the road, and where two entries share a cell the
 * mark of the later one stays.
 */
#include "RoadPicture.hpp"

#include <algorithm>
#include <climits>

#include "levelgen/LevelGenerator.hpp"
#include "levelgen/RoadCells.hpp"

namespace roadplan {

using levelgen::OBSTACLE_TYPES;
using levelgen::Vector2Int;

// A block's number is its index among the road's cells, and turns and obstacles are looked up by
// that number. Roles are tried in the order corner, obstacle, start, so block 0 is the start only
// when neither list claims it.
std::vector<PictureCell> PictureOf(const StageRun& run, const GeneratorSettings& settings) {
    const levelgen::StagePlan& plan = run.plan;
    const std::vector<Vector2Int> cells = levelgen::RoadCells(plan, settings.safeRoadStartEnd.y);
    const auto& turns = *plan.turns;
    const auto& obstacles = *plan.obstacles;
    const auto& kinds = *plan.obstacleTypes;
    // With no turns this is -1, which no block is below, so such a plan shows no obstacles.
    const int lastTurn = turns.empty() ? -1 : turns.back();

    std::vector<PictureCell> picture;
    // A negative panSize has to become 0 before the cast, or it would turn into a huge unsigned
    // size.
    picture.reserve(cells.size() + static_cast<std::size_t>(std::max(settings.panSize, 0)));
    // Counts obstacles as they are met on the road, not positions in the obstacles list. With
    // turns 9 and 20 and obstacles 4, 9 and 14, block 9 is a corner and uses up no kind, so block
    // 4 gets kinds[0] and block 14 gets kinds[1].
    std::size_t slot = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int block = static_cast<int>(i);
        PictureCell cell{cells[i], CellRole::Road, std::nullopt};
        const bool corner = std::find(turns.begin(), turns.end(), block) != turns.end();
        const bool obstacle = block < lastTurn && std::find(obstacles.begin(), obstacles.end(),
                                                            block) != obstacles.end();
        if (corner) {
            cell.role = CellRole::Corner;
        } else if (obstacle) {
            cell.role = CellRole::Obstacle;
            // When the plan names fewer kinds than there are obstacles, the rest keep an empty
            // kind and are drawn as '?'.
            if (slot < kinds.size()) {
                cell.kind = kinds[slot];
            }
            ++slot;
        } else if (i == 0) {
            cell.role = CellRole::Start;
        }
        picture.push_back(cell);
    }
    if (!cells.empty()) {
        const auto& directions = *plan.directions;
        // The pan goes on in the road's last direction, or RIGHT if the plan has none, and its
        // first block lies one step past the last road cell.
        const Vector2Int step = levelgen::LevelGenerator::GetVector2FromDirection(
            directions.empty() ? levelgen::DIRECTIONS::RIGHT : directions.back());
        Vector2Int pan = cells.back();
        for (int i = 0; i < settings.panSize; ++i) {
            pan = pan + step;
            picture.push_back({pan, CellRole::Pan, std::nullopt});
        }
    }
    return picture;
}

// An empty kind gives '?', while a kind that is present but has no letter of its own gives 'x'.
// The legend line in AsciiPicture spells out these letters and has to change with them.
char KindLetter(const std::optional<OBSTACLE_TYPES>& kind) {
    if (!kind) {
        return '?';
    }
    switch (*kind) {
        case OBSTACLE_TYPES::MOVING_BLOCK:
            return 'm';
        case OBSTACLE_TYPES::SPIKES:
            return 's';
        case OBSTACLE_TYPES::KNIFES:
            return 'k';
        case OBSTACLE_TYPES::RING:
            return 'r';
        case OBSTACLE_TYPES::PRESS:
            return 'p';
        case OBSTACLE_TYPES::FALLING_BLOCK:
            return 'f';
        case OBSTACLE_TYPES::RING_SCALING:
            return 'g';
        default:
            return 'x';
    }
}

std::string AsciiPicture(const std::vector<PictureCell>& picture) {
    if (picture.empty()) {
        return {};
    }
    // The limits start inside out so that the first cell sets all four. This relies on the empty
    // picture having returned already, since the width taken from these start values would
    // overflow.
    int minX = INT_MAX;
    int maxX = INT_MIN;
    int minY = INT_MAX;
    int maxY = INT_MIN;
    for (const PictureCell& c : picture) {
        minX = std::min(minX, c.cell.x);
        maxX = std::max(maxX, c.cell.x);
        minY = std::min(minY, c.cell.y);
        maxY = std::max(maxY, c.cell.y);
    }
    const auto width = static_cast<std::size_t>(maxX - minX + 1);
    const auto height = static_cast<std::size_t>(maxY - minY + 1);
    std::vector<std::string> rows(height, std::string(width, '.'));
    for (const PictureCell& c : picture) {
        char mark = '#';
        switch (c.role) {
            case CellRole::Start:
                mark = '@';
                break;
            case CellRole::Road:
                mark = '#';
                break;
            case CellRole::Corner:
                mark = '+';
                break;
            case CellRole::Obstacle:
                mark = KindLetter(c.kind);
                break;
            case CellRole::Pan:
                mark = 'U';
                break;
        }
        // Row 0 holds the largest y. For cells with y from -1 to 3 there are five rows: y 3 goes
        // to row 0 and y -1 to row 4.
        rows[static_cast<std::size_t>(maxY - c.cell.y)][static_cast<std::size_t>(c.cell.x - minX)] =
            mark;
    }
    std::string out;
    for (const std::string& row : rows) {
        out += row;
        out += '\n';
    }
    out +=
        "@ start  # block  + corner  U pan  obstacles: m MOVING_BLOCK s SPIKES k KNIFES r RING "
        "p PRESS f FALLING_BLOCK g RING_SCALING x NONE ? drawn at layout\n";
    return out;
}

}  // namespace roadplan
