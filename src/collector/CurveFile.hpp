#pragma once

#include <filesystem>
#include <string>

namespace collector {

// The predicted deaths per level that `scripts/difficulty.sh` writes to curve.tsv, as the JSON
// the dashboard draws: {"points":[{"mode","skill","level","expectedDeaths"}],"file":...}. A
// missing file gives no points; a line that cannot be read is logged and left out.
std::string CurveJson(const std::filesystem::path& file);

}  // namespace collector
