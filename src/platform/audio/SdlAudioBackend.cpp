#include "platform/audio/SdlAudioBackend.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "platform/audio/QuietAlsa.hpp"
#include "platform/audio/SampleMixer.hpp"
#include "platform/audio/SilentAudioBackend.hpp"
#include "platform/audio/WavFile.hpp"

namespace engine {

struct SdlAudioBackend::Shared {
    SampleMixer mixer;
    // Each clip stays where it is while voices point at it.
    std::vector<std::unique_ptr<SampleMixer::Clip>> clips;
};

namespace {

// The effects are made at 22.05 kHz mono; mixing at their own rate keeps them unconverted and
// small, and SDL resamples for the hardware.
constexpr int kFrequency = 22050;
constexpr Uint8 kChannels = 1;
// Small buffers keep the swipe sound on the finger (23 ms).
constexpr Uint16 kBufferSamples = 512;

void MixInto(void* userdata, Uint8* stream, int bytes) {
    auto& shared = *static_cast<SdlAudioBackend::Shared*>(userdata);
    shared.mixer.Mix({reinterpret_cast<std::int16_t*>(stream),
                      static_cast<std::size_t>(bytes) / sizeof(std::int16_t)});
}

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

void CloseInBackground(SDL_AudioDeviceID device, std::unique_ptr<SdlAudioBackend::Shared> shared) {
    DeviceClosing& state = Closing();
    {
        const std::lock_guard lock(state.mutex);
        state.closing = true;
    }
    std::thread([&state, device, shared = std::move(shared)]() mutable {
        SDL_CloseAudioDevice(device);
        shared.reset();
        const std::lock_guard lock(state.mutex);
        state.closing = false;
        state.finished.notify_all();
    }).detach();
}

// The samples of a WAV file in the device's format, or nullopt with the reason in `error`.
std::optional<SampleMixer::Clip> ReadClip(const std::filesystem::path& path, std::string& error) {
    SDL_AudioSpec fileFormat;
    Uint32 length = 0;
    Uint8* buffer = LoadWav(path, fileFormat, length, error);
    if (buffer == nullptr) {
        return std::nullopt;
    }
    SDL_AudioCVT convert;
    const int built = SDL_BuildAudioCVT(&convert, fileFormat.format, fileFormat.channels,
                                        fileFormat.freq, AUDIO_S16SYS, kChannels, kFrequency);
    if (built < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(buffer);
        return std::nullopt;
    }
    // Converted in place, in a buffer with the room the conversion needs.
    const std::size_t room =
        static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(convert.len_mult, 1));
    SampleMixer::Clip clip((room + 1) / sizeof(std::int16_t));
    std::memcpy(clip.data(), buffer, length);
    SDL_FreeWAV(buffer);
    std::size_t bytes = length;
    if (built == 1) {
        convert.buf = reinterpret_cast<Uint8*>(clip.data());
        convert.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&convert) != 0) {
            error = SDL_GetError();
            return std::nullopt;
        }
        bytes = static_cast<std::size_t>(convert.len_cvt);
    }
    clip.resize(bytes / sizeof(std::int16_t));
    return clip;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(DiagnosticSink sink, std::string& failure) {
    sink = OrStderr(std::move(sink));
    WaitForEarlierClose();
    const QuietAlsa quiet;
    // SDL's audio stays initialised once started: quitting it would have to wait for the
    // background close, and SDL's subsystem counts are not for two threads at once.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = std::string("SDL audio does not start: ") + SDL_GetError();
        return nullptr;
    }
    auto shared = std::make_unique<Shared>();
    SDL_AudioSpec wanted{};
    wanted.freq = kFrequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = kBufferSamples;
    wanted.callback = MixInto;
    wanted.userdata = shared.get();
    // No changes allowed: SDL converts to whatever the hardware takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        failure = SDL_GetError();
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SdlAudioBackend>(
        new SdlAudioBackend(std::move(sink), device, std::move(shared)));
}

SdlAudioBackend::SdlAudioBackend(DiagnosticSink sink, std::uint32_t device,
                                 std::unique_ptr<Shared> shared)
    : sink_(std::move(sink)), device_(device), shared_(std::move(shared)) {}

SdlAudioBackend::~SdlAudioBackend() {
    SDL_LockAudioDevice(device_);
    shared_->mixer.StopAll();
    SDL_UnlockAudioDevice(device_);
    CloseInBackground(device_, std::move(shared_));
}

AudioClipHandle SdlAudioBackend::LoadClip(const std::filesystem::path& path) {
    std::string error;
    std::optional<SampleMixer::Clip> clip = ReadClip(path, error);
    if (!clip) {
        sink_(DiagnosticLevel::Error, "Cannot load the sound " + path.string() + ": " + error);
        return {};
    }
    shared_->clips.push_back(std::make_unique<SampleMixer::Clip>(std::move(*clip)));
    return AudioClipHandle{static_cast<std::uint32_t>(shared_->clips.size())};
}

double SdlAudioBackend::Duration(AudioClipHandle clip) const {
    if (!clip.IsValid() || clip.id > shared_->clips.size()) {
        return 0.0;
    }
    return static_cast<double>(shared_->clips[clip.id - 1]->size()) / kChannels / kFrequency;
}

AudioSourceHandle SdlAudioBackend::CreateSource() {
    SDL_LockAudioDevice(device_);
    shared_->mixer.AddVoice();
    SDL_UnlockAudioDevice(device_);
    return AudioSourceHandle{++sources_};
}

bool SdlAudioBackend::Exists(AudioSourceHandle source, const char* operation) const {
    if (source.IsValid() && source.id <= sources_) {
        return true;
    }
    sink_(DiagnosticLevel::Warning, std::string(operation) + ": audio source " +
                                        std::to_string(source.id) + " does not exist");
    return false;
}

void SdlAudioBackend::Play(AudioSourceHandle source, AudioClipHandle clip) {
    if (!Exists(source, "Play")) {
        return;
    }
    const SampleMixer::Clip* samples = clip.IsValid() && clip.id <= shared_->clips.size()
                                           ? shared_->clips[clip.id - 1].get()
                                           : nullptr;
    SDL_LockAudioDevice(device_);
    shared_->mixer.Play(source.id - 1, samples);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackend::Stop(AudioSourceHandle source) {
    if (Exists(source, "Stop")) {
        SDL_LockAudioDevice(device_);
        shared_->mixer.Play(source.id - 1, nullptr);
        SDL_UnlockAudioDevice(device_);
    }
}

bool SdlAudioBackend::IsPlaying(AudioSourceHandle source) const {
    if (!source.IsValid() || source.id > sources_) {
        return false;
    }
    SDL_LockAudioDevice(device_);
    const bool playing = shared_->mixer.IsPlaying(source.id - 1);
    SDL_UnlockAudioDevice(device_);
    return playing;
}

// A paused device stops calling back, so every voice keeps its place.
void SdlAudioBackend::PauseAll() {
    SDL_PauseAudioDevice(device_, 1);
}

void SdlAudioBackend::ResumeAll() {
    SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioBackend::Advance(double) {}

std::unique_ptr<AudioBackend> OpenAudio(DiagnosticSink sink) {
    sink = OrStderr(std::move(sink));
    std::string failure;
    if (auto device = SdlAudioBackend::Open(sink, failure)) {
        return device;
    }
    sink(DiagnosticLevel::Warning, "No audio device (" + failure + "): sounds stay silent");
    return std::make_unique<SilentAudioBackend>(std::move(sink));
}

}  // namespace engine
