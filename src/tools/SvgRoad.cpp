/*
 * Draws the picture's cells as a standalone SVG image with a legend beside the grid. SwatchOf
 * turns a cell into a colour, a letter and a legend text, and both the grid and the legend draw
 * their squares from it through Rect, so the two cannot disagree. The sizes are worked out first,
 * as the legend's length can decide the height of the image.
 */
#include "SvgRoad.hpp"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

#include "levelgen/ObstacleTypes.hpp"

namespace roadplan {

namespace {

// All four are in SVG user units. kLegendRow is larger than kCell, which leaves a gap of 2 between
// the squares of the legend.
constexpr int kCell = 20;
constexpr int kMargin = 30;
constexpr int kLegendWidth = 190;
constexpr int kLegendRow = 22;

// Grey marks a kind the plan leaves open, and black a kind without a colour of its own.
const char* KindColour(const std::optional<levelgen::OBSTACLE_TYPES>& kind) {
    if (!kind) {
        return "#9e9e9e";
    }
    switch (*kind) {
        case levelgen::OBSTACLE_TYPES::MOVING_BLOCK:
            return "#1e88e5";
        case levelgen::OBSTACLE_TYPES::SPIKES:
            return "#e53935";
        case levelgen::OBSTACLE_TYPES::KNIFES:
            return "#8e24aa";
        case levelgen::OBSTACLE_TYPES::RING:
            return "#fb8c00";
        case levelgen::OBSTACLE_TYPES::PRESS:
            return "#6d4c41";
        case levelgen::OBSTACLE_TYPES::FALLING_BLOCK:
            return "#00897b";
        case levelgen::OBSTACLE_TYPES::RING_SCALING:
            return "#fdd835";
        default:
            return "#000000";
    }
}

// The label is the letter drawn inside the square, empty for all but obstacles. The text is the
// legend entry and also the key by which the legend drops repeats, so two looks that need separate
// entries need different texts.
struct Swatch {
    std::string fill;
    std::string label;
    std::string text;
};

Swatch SwatchOf(const PictureCell& c) {
    switch (c.role) {
        case CellRole::Start:
            return {"#a5d6a7", "", "start block"};
        case CellRole::Road:
            return {"#e0e0e0", "", "road block"};
        case CellRole::Corner:
            return {"#757575", "", "corner block"};
        case CellRole::Pan:
            return {"#ffb300", "", "pan"};
        case CellRole::Obstacle:
            break;
    }
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
    // first.
    const char letter =
        static_cast<char>(std::toupper(static_cast<unsigned char>(KindLetter(c.kind))));
    return {KindColour(c.kind), std::string(1, letter),
            c.kind ? std::string(levelgen::ObstacleTypeName(*c.kind)) : "kind drawn at layout"};
}

// An SVG text is placed by its baseline, so 5 is added below the middle to centre the letter: a
// square at y 30 has its middle at 40 and the baseline at 45.
void Rect(std::ostringstream& out, int x, int y, const Swatch& swatch) {
    out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << kCell << "\" height=\"" << kCell
        << "\" fill=\"" << swatch.fill << "\" stroke=\"#424242\" stroke-width=\"1\"/>\n";
    if (!swatch.label.empty()) {
        out << "<text x=\"" << x + kCell / 2 << "\" y=\"" << y + kCell / 2 + 5
            << "\" text-anchor=\"middle\" font-family=\"sans-serif\" font-size=\"13\" "
               "fill=\"#ffffff\">"
            << swatch.label << "</text>\n";
    }
}

}  // namespace

std::string SvgPicture(const std::vector<PictureCell>& picture, const std::string& title) {
    // Starting from 0 keeps cell (0, 0) inside the frame even when no entry lies there, and gives
    // an empty picture a grid of one cell.
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    for (const PictureCell& c : picture) {
        minX = std::min(minX, c.cell.x);
        maxX = std::max(maxX, c.cell.x);
        minY = std::min(minY, c.cell.y);
        maxY = std::max(maxY, c.cell.y);
    }
    std::vector<Swatch> legend;
    // Each text is listed once, where it first appears along the road, so the legend holds only
    // what the picture shows.
    std::set<std::string> listed;
    for (const PictureCell& c : picture) {
        const Swatch swatch = SwatchOf(c);
        if (listed.insert(swatch.text).second) {
            legend.push_back(swatch);
        }
    }
    // Both ends count, hence the + 1: x from 0 to 9 is 10 cells, or 200 wide, and the whole image
    // is 200 + 60 + 190 = 450 wide.
    const int gridWidth = (maxX - minX + 1) * kCell;
    const int gridHeight = (maxY - minY + 1) * kCell;
    const int width = gridWidth + 2 * kMargin + kLegendWidth;
    const int height =
        std::max(gridHeight, static_cast<int>(legend.size()) * kLegendRow) + 2 * kMargin;

    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\">\n";
    out << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    out << "<text x=\"" << kMargin << "\" y=\"20\" font-family=\"sans-serif\" font-size=\"14\">"
        << title << "</text>\n";
    for (const PictureCell& c : picture) {
        // SVG's y grows downwards, so rows are measured from maxY. With maxY 3, a cell at y 1 is
        // drawn at 30 + 2 * 20 = 70.
        Rect(out, kMargin + (c.cell.x - minX) * kCell, kMargin + (maxY - c.cell.y) * kCell,
             SwatchOf(c));
    }
    // Leaves one margin between grid and legend. A grid 200 wide puts the legend at 260, and its
    // 190 then reach the right edge at 450.
    const int legendX = kMargin * 2 + gridWidth;
    for (std::size_t i = 0; i < legend.size(); ++i) {
        const int y = kMargin + static_cast<int>(i) * kLegendRow;
        Rect(out, legendX, y, legend[i]);
        out << "<text x=\"" << legendX + kCell + 8 << "\" y=\"" << y + 15
            << "\" font-family=\"sans-serif\" font-size=\"13\">" << legend[i].text << "</text>\n";
    }
    out << "</svg>\n";
    return out.str();
}

}  // namespace roadplan
