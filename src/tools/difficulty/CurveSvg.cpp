/*
 * Draws panels of curves as one SVG text, with deaths on a logarithmic scale. DrawCurves first
 * finds the range of levels over all panels, so that the stacked panels share one horizontal
 * scale, and then gives each panel a Frame at its own height. DrawAxes and DrawSeries append to
 * the same string and place their data through that Frame, which keeps grid, bars and lines
 * aligned. The axes are written first because later SVG elements paint over earlier ones.
 */
#include "CurveSvg.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace difficulty {

namespace {

constexpr double kWidth = 1000.0;
constexpr double kPanelHeight = 300.0;
constexpr double kLeft = 70.0;
constexpr double kRight = 20.0;
constexpr double kTop = 50.0;
constexpr double kGap = 60.0;
constexpr double kLowest = -2.0;  // log10 of the deaths at the bottom edge
constexpr double kHighest = 3.0;

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A bare & or < in a title or label would break the markup. Quotes pass unchanged, so the result
// suits element text, not attribute values.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

struct Frame {
    double top = 0.0;
    int firstLevel = 1;
    int lastLevel = 1;

    double X(int level) const {
        // At least 1, so a single level does not divide by zero and lands on the left edge. For
        // levels 1 to 200, level 1 is at x 70 and level 200 at 980.
        const double span = std::max(lastLevel - firstLevel, 1);
        return kLeft + (level - firstLevel) * (kWidth - kLeft - kRight) / span;
    }
    double Y(double deaths) const {
        // The floor of 1e-9 keeps log10 away from zero; the clamp then pins values below 0.01 or
        // above 1000, infinity included, to the panel's edges. With top 70, one death has exponent
        // 0 and lands at 70 + 300 * 3 / 5 = 250, as y grows downwards.
        const double exponent = std::clamp(std::log10(std::max(deaths, 1e-9)), kLowest, kHighest);
        return top + kPanelHeight * (kHighest - exponent) / (kHighest - kLowest);
    }
};

void DrawAxes(std::string& svg, const Frame& frame, const std::string& title) {
    svg += "<text x=\"" + Number(kLeft) + "\" y=\"" + Number(frame.top - 10) +
           "\" font-size=\"14\">" + Escaped(title) + "</text>\n";
    // Steps of 1.0 are exact in a double, so the loop reaches kHighest and draws six lines, from
    // 0.01 to 1000.
    for (double exponent = kLowest; exponent <= kHighest; exponent += 1.0) {
        const double deaths = std::pow(10.0, exponent);
        const std::string y = Number(frame.Y(deaths));
        svg += "<line x1=\"" + Number(kLeft) + "\" x2=\"" + Number(kWidth - kRight) + "\" y1=\"" +
               y + "\" y2=\"" + y + "\" stroke=\"#ddd\"/>\n";
        char label[16];
        std::snprintf(label, sizeof label, "%g", deaths);
        svg += "<text x=\"" + Number(kLeft - 6) + "\" y=\"" + Number(frame.Y(deaths) + 4) +
               "\" text-anchor=\"end\">" + label + "</text>\n";
    }
    // Levels 1 to 200 give a step of 199 / 10 = 19 and labels at 1, 20 and so on to 191. A span
    // under ten divides to 0, and without the floor of 1 the loop would not advance.
    const int step = std::max(1, (frame.lastLevel - frame.firstLevel) / 10);
    for (int level = frame.firstLevel; level <= frame.lastLevel; level += step) {
        svg += "<text x=\"" + Number(frame.X(level)) + "\" y=\"" +
               Number(frame.top + kPanelHeight + 16) + "\" text-anchor=\"middle\">" +
               std::to_string(level) + "</text>\n";
    }
    svg += "<text x=\"" + Number((kLeft + kWidth - kRight) / 2) + "\" y=\"" +
           Number(frame.top + kPanelHeight + 34) + "\" text-anchor=\"middle\">level</text>\n";
}

void DrawSeries(std::string& svg, const Frame& frame, const CurveSeries& series, int index) {
    std::string points;
    for (const CurvePoint& point : series.points) {
        const std::string x = Number(frame.X(point.level));
        svg += "<line x1=\"" + x + "\" x2=\"" + x + "\" y1=\"" + Number(frame.Y(point.low)) +
               "\" y2=\"" + Number(frame.Y(point.high)) + "\" stroke=\"" + series.colour +
               "\" stroke-opacity=\"0.25\" stroke-width=\"3\"/>\n";
        // Collected while the bars are written, so the polyline comes after them and lies on top.
        points += x + "," + Number(frame.Y(point.value)) + " ";
    }
    svg += "<polyline fill=\"none\" stroke=\"" + series.colour +
           "\" stroke-width=\"1.6\" points=\"" + points + "\"/>\n";
    // Labels sit 110 apart from x 650, so three of them fit before the right margin at 980.
    svg += "<text x=\"" + Number(kWidth - kRight - 330 + index * 110) + "\" y=\"" +
           Number(frame.top - 10) + "\" fill=\"" + series.colour + "\">" + Escaped(series.label) +
           "</text>\n";
}

}  // namespace

std::string DrawCurves(const std::string& title, const std::vector<CurvePanel>& panels) {
    // The range starts reversed; if no panel has a point it stays so, and the check after the
    // loops sets it to level 1.
    int firstLevel = std::numeric_limits<int>::max();
    int lastLevel = std::numeric_limits<int>::min();
    for (const CurvePanel& panel : panels) {
        for (const CurveSeries& series : panel.series) {
            for (const CurvePoint& point : series.points) {
                firstLevel = std::min(firstLevel, point.level);
                lastLevel = std::max(lastLevel, point.level);
            }
        }
    }
    if (firstLevel > lastLevel) {
        firstLevel = lastLevel = 1;
    }
    // Two panels give 50 + 2 * 360 = 770. The second then starts at 430 and ends at 730, which
    // leaves room for its level labels in the gap below.
    const double height = kTop + panels.size() * (kPanelHeight + kGap);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(kWidth) +
                      "\" height=\"" + Number(height) +
                      "\" font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" "
                      "height=\"100%\" fill=\"white\"/>\n<text x=\"" +
                      Number(kLeft) + "\" y=\"22\" font-size=\"16\">" + Escaped(title) +
                      "</text>\n";
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const Frame frame{kTop + 20 + i * (kPanelHeight + kGap), firstLevel, lastLevel};
        DrawAxes(svg, frame, panels[i].title);
        for (std::size_t s = 0; s < panels[i].series.size(); ++s) {
            DrawSeries(svg, frame, panels[i].series[s], static_cast<int>(s));
        }
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace difficulty
