#pragma once

namespace engine {

// A float stored as a double prints as 12.300000190734863; going through the float's shortest
// text keeps a file readable and still reads back as the same float.
double ShortestDouble(float value);

}  // namespace engine
