/*
 * Turns the marked tiles of a grid into an ordered figure, or into a message saying why they do
 * not form one. TracePath counts the marks, checks the start tile, then walks from neighbour to
 * neighbour until no fresh marked tile is left. The count from the first step is compared with the
 * length of the walk at the end, which reveals marks the walk never reached.
 */
#include "editor/FigurePath.hpp"

#include <array>
#include <cstddef>

namespace editor {
namespace {

std::string TileName(FigurePoint point) {
    return "X: " + std::to_string(point[0]) + " Y: " + std::to_string(point[1]);
}

bool Inside(const MarkGrid& marks, FigurePoint point) {
    return point[0] >= 0 && point[1] >= 0 && static_cast<std::size_t>(point[0]) < marks.size() &&
           static_cast<std::size_t>(point[1]) < marks[static_cast<std::size_t>(point[0])].size();
}

// Outside the grid reads as false, so the walk can probe all four neighbours of an edge tile
// without its own range checks.
bool At(const MarkGrid& grid, FigurePoint point) {
    return Inside(grid, point) &&
           grid[static_cast<std::size_t>(point[0])][static_cast<std::size_t>(point[1])];
}

}  // namespace

std::variant<Figure, std::string> TracePath(const MarkGrid& marks,
                                            std::optional<FigurePoint> picked) {
    std::size_t marked = 0;
    for (const auto& column : marks) {
        for (const bool mark : column) {
            marked += mark ? 1 : 0;
        }
    }
    if (marked == 0) {
        return std::string("Nothing is drawn: mark tiles with the left mouse button first");
    }
    if (!picked) {
        return std::string("No start tile: press Save, then click the first tile of the drawing");
    }
    const FigurePoint start = *picked;
    if (!At(marks, start)) {
        return "The start tile " + TileName(start) +
               " is not marked: press Save, then click the first tile of the drawing";
    }
    // Relies on the grid being square: each column takes its height from the first.
    MarkGrid visited(marks.size(), std::vector<bool>(marks.empty() ? 0 : marks[0].size()));
    Figure figure;
    FigurePoint current = start;
    // Each pass marks a new tile as visited, so the walk ends after at most `marked` passes.
    for (;;) {
        figure.push_back(current);
        visited[static_cast<std::size_t>(current[0])][static_cast<std::size_t>(current[1])] = true;
        constexpr std::array<FigurePoint, 4> kSteps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
        std::vector<FigurePoint> next;
        for (const FigurePoint step : kSteps) {
            const FigurePoint neighbour{current[0] + step[0], current[1] + step[1]};
            if (At(marks, neighbour) && !At(visited, neighbour)) {
                next.push_back(neighbour);
            }
        }
        // A start with two marked neighbours is a middle tile or part of a closed loop, so a ring
        // is refused here as well.
        if (next.size() > 1 && figure.size() == 1) {
            return "The start tile " + TileName(start) +
                   " lies inside the drawing: pick one of its ends";
        }
        // The tile the walk came from is already visited, so two candidates mean a real fork or
        // two stretches of the line touching side by side.
        if (next.size() > 1) {
            return "The drawing branches at " + TileName(current) + ": draw one line";
        }
        if (next.empty()) {
            break;
        }
        current = next.front();
    }
    // With 5 tiles marked and 3 walked, the message reports 2. The subtraction cannot wrap, since
    // the walk takes only marked tiles, once each.
    if (figure.size() != marked) {
        return "The drawing is not one line: " + std::to_string(marked - figure.size()) +
               " marked tiles are not joined to the start tile " + TileName(start);
    }
    return figure;
}

}  // namespace editor
