#pragma once

#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "editor/Figure.hpp"

namespace editor {

// The editor's figures, in the order of the lines of "first.txt"; no list before the first
// successful read.
struct GameData {
    static constexpr std::string_view kTypeName = "GameData";

    std::optional<std::vector<Figure>> allCoordinatesData;
};

// The record in cereal's portable binary form: the type name, then the figures. Throws what the
// archive throws when the stream refuses bytes.
void WriteGameData(std::ostream& out, const GameData& data);

// True when `bytes` are a record without figures: no list, or an empty one.
bool IsRecordOfNoFigures(std::string_view bytes);

}  // namespace editor
