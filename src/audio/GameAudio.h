#pragma once
// The game's sound in a world: plays what the world's sound requests ask (effects by name, the
// music track, the looping sounds) through the mixer, with the main camera as the listener and
// the volumes from the settings store. Without a device it does nothing at all.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioDevice.h"
#include "audio/Mixer.h"
#include "engine/World.h"
#include "framework/SoundRequests.h"

namespace isle::audio {

class GameAudio final : public WorldSystem {
public:
    using WorldSystem::WorldSystem;
    ~GameAudio() override;

    // Opens the default device and loads the game's sounds. Where no device opens the game goes on
    // silently after one console warning; returns whether sound is on.
    bool OpenDefaultDevice();
    // Plays into a device already open (the loopback device of tests and offline renders).
    bool Attach(std::unique_ptr<AudioDevice> device);

    // Gives the open device and its mixer, sounds made, to another world's audio (the next scene),
    // so a run opens its device once. This world's loops stop; it plays nothing more.
    void HandOverTo(GameAudio& next);

    Mixer* mixer() { return mixer_.get(); }
    AudioDevice* device() { return device_.get(); }
    // The settings as last applied.
    const SoundSettings& settings() const { return settings_; }

    void OnEndOfFrame() override;

private:
    struct LoopVoice {
        uint32_t serial;
        uint32_t voice;
    };
    void OnRequest(const SoundRequests::Request& r);
    int EffectFor(int id, std::string_view name);
    void ApplySettings();

    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<Mixer> mixer_;
    SoundSettings settings_;
    std::vector<int> effectOfName_;  // by request name id: the effect, -1 unknown, -2 not looked up
    std::vector<LoopVoice> loops_;
    std::vector<LoopVoice> stillThere_;
    int musicChanges_ = -1;
};

}  // namespace isle::audio
