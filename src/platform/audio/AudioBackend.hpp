#pragma once

#include <cstdint>
#include <filesystem>

namespace engine {

// Handles are small ids; 0 is never handed out, so a default handle is "none".
struct AudioClipHandle {
    std::uint32_t id = 0;
    bool IsValid() const { return id != 0; }
    friend bool operator==(AudioClipHandle, AudioClipHandle) = default;
};

struct AudioSourceHandle {
    std::uint32_t id = 0;
    bool IsValid() const { return id != 0; }
    friend bool operator==(AudioSourceHandle, AudioSourceHandle) = default;
};

// Sound effects: clips loaded once, played on sources. A source plays one clip at a time (one
// mixer channel); playing another cuts the first off. Delayed play belongs to the component
// above, on game time.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // A missing or unreadable file is logged and gives an invalid handle, which plays silently.
    virtual AudioClipHandle LoadClip(const std::filesystem::path& path) = 0;
    // Seconds; 0 for an invalid clip.
    virtual double Duration(AudioClipHandle clip) const = 0;

    virtual AudioSourceHandle CreateSource() = 0;
    virtual void Play(AudioSourceHandle source, AudioClipHandle clip) = 0;
    virtual void Stop(AudioSourceHandle source) = 0;
    // A paused clip still counts as playing: it goes on at ResumeAll.
    virtual bool IsPlaying(AudioSourceHandle source) const = 0;

    // App pause and return.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;

    // Called once per frame with the frame's real time. The device plays in real time and
    // ignores it; the silent backend runs its clock on it.
    virtual void Advance(double seconds) = 0;
};

}  // namespace engine
