#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/data/FieldCodec.hpp"

namespace engine {

// A sound file under the assets folder, e.g. "sounds/swipe.wav"; loaded once by the Audio
// system the first time a source plays it. Empty: no clip.
struct AudioClip {
    std::string path;
    bool IsSet() const { return !path.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

template <>
struct FieldCodec<AudioClip> {
    static void Read(const nlohmann::json& in, AudioClip& out, FieldReader& reader) {
        FieldCodec<std::string>::Read(in, out.path, reader);
    }
    static nlohmann::json Write(const AudioClip& value) { return value.path; }
};

}  // namespace engine
