#pragma once
// The sound device: the platform's default output, or an offline one that mixes into memory
// (OpenAL Soft's loopback device) for tests, benchmarks and WAV renders. The offline device is an
// extension: where the library lacks it (the browser build) it simply cannot be opened.

#include <memory>
#include <string>
#include <vector>

#include <AL/alc.h>

namespace isle::audio {

class AudioDevice {
public:
    // Nothing when no device opens; `error` says why.
    static std::unique_ptr<AudioDevice> OpenDefault(std::string& error);
    // Stereo at `sampleRate`, as 32-bit floats (unclipped, so tests see what would clip) or 16-bit.
    static std::unique_ptr<AudioDevice> OpenLoopback(int sampleRate, bool floatSamples, std::string& error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    ALCdevice* device() const { return device_; }
    // What a context on this device must be made with (a loopback device needs its format).
    const std::vector<ALCint>& contextAttributes() const { return attributes_; }
    bool loopback() const { return render_ != nullptr; }
    bool floatSamples() const { return float_; }
    int sampleRate() const { return sampleRate_; }

    // Loopback only: mixes the next `frames` stereo frames into `out` (float or int16 pairs).
    void Render(void* out, int frames);

private:
    AudioDevice() = default;
    ALCdevice* device_ = nullptr;
    std::vector<ALCint> attributes_;
    using RenderFn = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
    RenderFn render_ = nullptr;
    bool float_ = false;
    int sampleRate_ = 44100;
};

}  // namespace isle::audio
