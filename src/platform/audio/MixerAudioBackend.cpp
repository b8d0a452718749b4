#include "platform/audio/MixerAudioBackend.hpp"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/SilentAudioBackend.hpp"

namespace engine {
namespace {

// Closing the device waits for SDL's audio thread to wake from its sleep (tens of milliseconds
// on some drivers), so it runs on a thread of its own and quitting does not wait for it. A
// device opened later waits for that close instead. Never destroyed: the closing thread may
// still be running when main() returns.
struct DeviceClosing {
    std::mutex mutex;
    std::condition_variable finished;
    bool closing = false;
};

DeviceClosing& Closing() {
    static auto* closing = new DeviceClosing;
    return *closing;
}

void WaitForEarlierClose() {
    DeviceClosing& state = Closing();
    std::unique_lock lock(state.mutex);
    state.finished.wait(lock, [&state] { return !state.closing; });
}

void CloseInBackground() {
    DeviceClosing& state = Closing();
    {
        const std::lock_guard lock(state.mutex);
        state.closing = true;
    }
    std::thread([&state] {
        Mix_CloseAudio();
        const std::lock_guard lock(state.mutex);
        state.closing = false;
        state.finished.notify_all();
    }).detach();
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(DiagnosticSink sink) {
    sink = OrStderr(std::move(sink));
    WaitForEarlierClose();
    // SDL's audio stays initialised once started: quitting it would have to wait for the
    // background close, and SDL's subsystem counts are not for two threads at once.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        sink(DiagnosticLevel::Error, std::string("Cannot start SDL audio: ") + SDL_GetError());
        return nullptr;
    }
    // Small buffers keep the swipe sound on the finger.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        sink(DiagnosticLevel::Error,
             std::string("Cannot open the audio device: ") + Mix_GetError());
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(0);
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    return std::unique_ptr<MixerAudioBackend>(
        new MixerAudioBackend(std::move(sink), frequency, frameBytes));
}

MixerAudioBackend::MixerAudioBackend(DiagnosticSink sink, int frequency, int frameBytes)
    : sink_(std::move(sink)), frequency_(frequency), frameBytes_(frameBytes) {}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    for (Mix_Chunk* clip : clips_) {
        Mix_FreeChunk(clip);
    }
    CloseInBackground();
}

AudioClipHandle MixerAudioBackend::LoadClip(const std::filesystem::path& path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        sink_(DiagnosticLevel::Error,
              "Cannot load the sound " + path.string() + ": " + Mix_GetError());
        return {};
    }
    clips_.push_back(chunk);
    return AudioClipHandle{static_cast<std::uint32_t>(clips_.size())};
}

double MixerAudioBackend::Duration(AudioClipHandle clip) const {
    if (!clip.IsValid() || clip.id > clips_.size() || frameBytes_ <= 0 || frequency_ <= 0) {
        return 0.0;
    }
    return static_cast<double>(clips_[clip.id - 1]->alen) / frameBytes_ / frequency_;
}

AudioSourceHandle MixerAudioBackend::CreateSource() {
    ++channels_;
    Mix_AllocateChannels(channels_);
    return AudioSourceHandle{static_cast<std::uint32_t>(channels_)};
}

bool MixerAudioBackend::Exists(AudioSourceHandle source, const char* operation) const {
    if (source.IsValid() && static_cast<int>(source.id) <= channels_) {
        return true;
    }
    sink_(DiagnosticLevel::Warning, std::string(operation) + ": audio source " +
                                        std::to_string(source.id) + " does not exist");
    return false;
}

void MixerAudioBackend::Play(AudioSourceHandle source, AudioClipHandle clip) {
    if (!Exists(source, "Play")) {
        return;
    }
    const int channel = static_cast<int>(source.id) - 1;
    if (!clip.IsValid() || clip.id > clips_.size()) {
        Mix_HaltChannel(channel);
        return;
    }
    Mix_PlayChannel(channel, clips_[clip.id - 1], 0);
}

void MixerAudioBackend::Stop(AudioSourceHandle source) {
    if (Exists(source, "Stop")) {
        Mix_HaltChannel(static_cast<int>(source.id) - 1);
    }
}

bool MixerAudioBackend::IsPlaying(AudioSourceHandle source) const {
    if (!source.IsValid() || static_cast<int>(source.id) > channels_) {
        return false;
    }
    return Mix_Playing(static_cast<int>(source.id) - 1) != 0;
}

void MixerAudioBackend::PauseAll() {
    Mix_Pause(-1);
}

void MixerAudioBackend::ResumeAll() {
    Mix_Resume(-1);
}

void MixerAudioBackend::Advance(double) {}

std::unique_ptr<AudioBackend> OpenAudio(DiagnosticSink sink) {
    sink = OrStderr(std::move(sink));
    if (auto device = MixerAudioBackend::Open(sink)) {
        return device;
    }
    sink(DiagnosticLevel::Warning, "No audio device: sounds stay silent");
    return std::make_unique<SilentAudioBackend>(std::move(sink));
}

}  // namespace engine
