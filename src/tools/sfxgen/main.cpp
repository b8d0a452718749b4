// Writes the game's sound effects: sfxgen OUTPUT_DIR
#include <cstdio>
#include <filesystem>
#include <vector>

#include "tools/sfxgen/Synth.hpp"
#include "tools/sfxgen/WavFile.hpp"

// Returns 2 for a wrong argument count, 1 when at least one effect could not be written, and 0
// otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfxgen OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code error;
    // The error_code overload does not throw. If the folder is still missing afterwards, the
    // writes below fail and are counted.
    std::filesystem::create_directories(out, error);
    struct Effect {
        const char* file;
        std::vector<float> samples;
    };
    // All clips are made before the first is written, and the fixed seeds give the same noise in
    // each run.
    const Effect effects[] = {
        {"swipe.wav", sfxgen::SwipeWhoosh(1)},
        {"pan.wav", sfxgen::PanSizzle(2)},
        {"win.wav", sfxgen::WinArpeggio()},
        {"lose.wav", sfxgen::LoseTone()},
    };
    int failures = 0;
    // One failed file does not stop the rest, so a single run names each file that failed.
    for (const Effect& effect : effects) {
        const std::filesystem::path path = out / effect.file;
        if (!sfxgen::WriteWav16Mono(path, effect.samples, sfxgen::kSampleRate)) {
            std::fprintf(stderr, "Cannot write %s\n", path.c_str());
            ++failures;
            continue;
        }
        std::printf("%s: %.2f s\n", path.c_str(),
                    static_cast<double>(effect.samples.size()) / sfxgen::kSampleRate);
    }
    return failures == 0 ? 0 : 1;
}
