#pragma once

#include <string_view>

namespace engine {

// The read side of the preference store, the shape the level generator reads its settings
// through, so a store can be handed to it by a one-line adapter.
class PrefsReader {
public:
    virtual ~PrefsReader() = default;
    virtual int GetInt(std::string_view key, int fallback) const = 0;
};

}  // namespace engine
