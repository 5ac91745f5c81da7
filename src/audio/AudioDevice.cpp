#include "audio/AudioDevice.h"

#include <cstdlib>
#include <fstream>
#include <string>

// The extensions' names; a platform without the header (the browser's OpenAL) has none of them.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

namespace isle::audio {

namespace {

// The library's own attribute for its output limiter, where it has one: many voices at once are
// squeezed under full scale instead of clipping.
void AddLimiter(ALCdevice* device, std::vector<ALCint>& attributes) {
#ifdef ALC_OUTPUT_LIMITER_SOFT
    if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter")) {
        attributes.push_back(ALC_OUTPUT_LIMITER_SOFT);
        attributes.push_back(ALC_TRUE);
    }
#else
    (void)device;
    (void)attributes;
#endif
}

// A machine without a sound card: the ALSA library prints its own errors to the console when asked for
// its default device, a screen of lines before our one warning.
bool NoSoundCard() {
    std::ifstream cards("/proc/asound/cards");
    if (!cards) return true;
    std::string line;
    while (std::getline(cards, line))
        if (line.find("no soundcards") != std::string::npos) return true;
    return false;
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::OpenDefault(std::string& error) {
    // The library's own log would add its lines to our one warning; ALSOFT_LOGLEVEL set by hand wins.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
#ifndef __EMSCRIPTEN__
    // Other sound servers are still tried; a driver list set by hand wins.
    if (NoSoundCard()) setenv("ALSOFT_DRIVERS", "-alsa", 0);
#endif
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no audio device could be opened";
        return nullptr;
    }
    std::unique_ptr<AudioDevice> out(new AudioDevice());
    out->device_ = device;
    AddLimiter(device, out->attributes_);
    out->attributes_.push_back(0);
    return out;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int sampleRate, bool floatSamples, std::string& error) {
#ifdef ALC_SOFT_loopback
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "this OpenAL has no loopback device";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) {
        error = "this OpenAL has no loopback device";
        return nullptr;
    }
    ALCdevice* device = open(nullptr);
    if (!device) {
        error = "the loopback device could not be opened";
        return nullptr;
    }
    std::unique_ptr<AudioDevice> out(new AudioDevice());
    out->device_ = device;
    out->render_ = render;
    out->float_ = floatSamples;
    out->sampleRate_ = sampleRate;
    out->attributes_ = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                        ALC_FORMAT_TYPE_SOFT,     floatSamples ? ALC_FLOAT_SOFT : ALC_SHORT_SOFT,
                        ALC_FREQUENCY,            sampleRate};
#ifdef ALC_HRTF_SOFT
    // Plain stereo panning: the same result on every machine, whatever its listener's taste.
    if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF")) {
        out->attributes_.push_back(ALC_HRTF_SOFT);
        out->attributes_.push_back(ALC_FALSE);
    }
#endif
    AddLimiter(device, out->attributes_);
    out->attributes_.push_back(0);
    return out;
#else
    (void)sampleRate;
    (void)floatSamples;
    error = "this OpenAL has no loopback device";
    return nullptr;
#endif
}

AudioDevice::~AudioDevice() {
    if (device_) alcCloseDevice(device_);
}

void AudioDevice::Render(void* out, int frames) {
    if (render_ && frames > 0) render_(device_, out, frames);
}

}  // namespace isle::audio
