#pragma once

#include <string>
#include <vector>

namespace difficulty {

// Deaths per level, and their spread (the easiest and hardest stage, or the quartiles of real
// players).
struct CurvePoint {
    int level = 0;
    double value = 0.0;
    double low = 0.0;
    double high = 0.0;
};

struct CurveSeries {
    std::string label;
    std::string colour;
    std::vector<CurvePoint> points;
};

// One plot: one input mode, or the players of an analytics file.
struct CurvePanel {
    std::string title;
    std::vector<CurveSeries> series;
};

// The panels one above the other, deaths on a log scale from 0.01 to 1000; a level past the top
// (or one no player can pass) is drawn at the top edge.
std::string DrawCurves(const std::string& title, const std::vector<CurvePanel>& panels);

}  // namespace difficulty
