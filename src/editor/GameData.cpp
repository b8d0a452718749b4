/*
 * Serialises the editor's figures through cereal and recognises records that hold none, using the
 * same writer for both.
 */
#include "editor/GameData.hpp"

#include <cereal/archives/portable_binary.hpp>
#include <cereal/types/array.hpp>
#include <cereal/types/optional.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>
#include <sstream>
#include <string>

namespace editor {

void WriteGameData(std::ostream& out, const GameData& data) {
    cereal::PortableBinaryOutputArchive archive(out);
    archive(std::string(GameData::kTypeName), data.allCoordinatesData);
}

// Nothing is decoded: both empty forms are written afresh and compared byte for byte, so this
// check follows any change to WriteGameData.
bool IsRecordOfNoFigures(std::string_view bytes) {
    for (const GameData& empty : {GameData{}, GameData{std::vector<Figure>{}}}) {
        std::ostringstream out;
        WriteGameData(out, empty);
        if (out.str() == bytes) {
            return true;
        }
    }
    return false;
}

}  // namespace editor
