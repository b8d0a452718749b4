/*
 * Shared helpers for the audio tests: where the sound files are, a generated silent WAV, and a
 * recorder for diagnostic lines.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/diagnostics/DiagnosticSink.hpp"
#include "tools/sfxgen/WavFile.hpp"

namespace engine {

// Without ASSETS_DIR the path is relative to the working directory.
inline std::filesystem::path SoundsDir() {
    const char* dir = std::getenv("ASSETS_DIR");
    return std::filesystem::path(dir != nullptr ? dir : "assets") / "sounds";
}

// A silent WAV of an exact length in a private temporary folder, removed with the object.
class TemporaryWav {
public:
    // The clip lasts sampleCount / sampleRate seconds, so 11025 samples at 22050 give 0.5 s.
    TemporaryWav(const std::string& name, int sampleCount, int sampleRate)
        : dir_(std::filesystem::temp_directory_path() / ("audio-test-" + std::to_string(getpid()))),
          path_(dir_ / name) {
        std::filesystem::create_directories(dir_);
        const std::vector<float> samples(static_cast<std::size_t>(sampleCount), 0.0f);
        sfxgen::WriteWav16Mono(path_, samples, sampleRate);
    }
    ~TemporaryWav() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    // Must stay above path_, whose initializer reads it.
    std::filesystem::path dir_;
    std::filesystem::path path_;
};

struct LogRecorder {
    std::vector<std::string> lines;
    // The sink captures this recorder's address, so the recorder must outlive whatever holds the
    // sink.
    DiagnosticSink Sink() {
        return [this](DiagnosticLevel, std::string_view text) { lines.emplace_back(text); };
    }
};

}  // namespace engine
