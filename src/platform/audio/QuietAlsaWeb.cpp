#include "platform/audio/QuietAlsa.hpp"

namespace engine {

// The browser's audio has no alsa-lib to quieten.
QuietAlsa::QuietAlsa() = default;
QuietAlsa::~QuietAlsa() = default;

}  // namespace engine
