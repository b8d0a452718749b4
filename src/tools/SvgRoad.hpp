#pragma once

#include <string>
#include <vector>

#include "RoadPicture.hpp"

namespace roadplan {

// The stage as an SVG image: blocks, corner blocks, obstacles coloured and labelled by kind, the
// pan, and a legend; `title` heads it.
std::string SvgPicture(const std::vector<PictureCell>& picture, const std::string& title);

}  // namespace roadplan
