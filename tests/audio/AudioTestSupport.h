#pragma once
// Sound rendered offline: OpenAL Soft's loopback device mixes into memory, so the tests hear what a
// player would without a sound card, frame by frame as the game updates the mixer.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioDevice.h"
#include "audio/Mixer.h"

namespace isle::test {

inline constexpr int kRate = 44100;
inline constexpr int kFrameSamples = kRate / 60;  // one game frame of sound

// Interleaved stereo floats.
struct Stereo {
    std::vector<float> samples;
    size_t frames() const { return samples.size() / 2; }
    float L(size_t i) const { return samples[2 * i]; }
    float R(size_t i) const { return samples[2 * i + 1]; }
    float Peak() const {
        float p = 0;
        for (float s : samples) p = std::max(p, std::abs(s));
        return p;
    }
    // Sum of squares of one channel (0 left, 1 right) over [from, to) frames.
    double Energy(int channel, size_t from = 0, size_t to = SIZE_MAX) const {
        double e = 0;
        for (size_t i = from; i < std::min(to, frames()); ++i) e += double(samples[2 * i + channel]) * samples[2 * i + channel];
        return e;
    }
    double Rms(size_t from, size_t to) const {
        size_t n = std::min(to, frames()) - from;
        return n ? std::sqrt((Energy(0, from, to) + Energy(1, from, to)) / double(2 * n)) : 0.0;
    }
};

inline std::unique_ptr<audio::AudioDevice> OpenLoopback() {
    std::string error;
    auto device = audio::AudioDevice::OpenLoopback(kRate, true, error);
    EXPECT_TRUE(device) << error;
    return device;
}

// Renders `seconds` in game frames; `eachFrame` runs before each frame's sound is mixed.
inline Stereo RenderFrames(audio::AudioDevice& device, float seconds, const std::function<void(int frame)>& eachFrame) {
    Stereo out;
    int frames = static_cast<int>(std::lround(seconds * 60));
    out.samples.resize(static_cast<size_t>(frames) * kFrameSamples * 2);
    for (int f = 0; f < frames; ++f) {
        if (eachFrame) eachFrame(f);
        device.Render(out.samples.data() + static_cast<size_t>(f) * kFrameSamples * 2, kFrameSamples);
    }
    return out;
}

}  // namespace isle::test
