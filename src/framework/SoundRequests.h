#pragma once
// What the game asks to hear: one-shot sounds by name, the music track, and looping sounds that
// follow an object (an engine's hum). Headless it only keeps the requests; the app's audio plays
// them. Names are looked up in a small table of their own, so a request allocates nothing once a
// name has been heard.

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/World.h"

namespace isle {

class SettingsStore;

// Sound settings in the settings store.
inline constexpr const char* SoundOn_PPK = "SoundOn";              // int, 1 (default) or 0
inline constexpr const char* MasterVolume_PPK = "MasterVolume";    // float 0..1, default 1
inline constexpr const char* EffectsVolume_PPK = "EffectsVolume";  // float 0..1, default 1
inline constexpr const char* MusicVolume_PPK = "MusicVolume";      // float 0..1, default 0.7

struct SoundSettings {
    bool on = true;
    float master = 1;
    float effects = 1;
    float music = 0.7f;
    // Out-of-range volumes are clamped to 0..1.
    static SoundSettings Read(const SettingsStore& store);
};

class SoundRequests final : public WorldSystem {
public:
    using WorldSystem::WorldSystem;

    struct Request {
        int id;                 // the name's number, the same for every request of that name
        std::string_view clip;  // stays valid while the system lives
        float volume;
        float pitch;
        Vec3 position;
    };
    // A looping sound while its object plays it.
    struct Loop {
        uint32_t serial;  // never reused
        int id;
        std::string_view clip;
        float volume;
        float pitch;
        Vec3 position;
    };

    void Play(std::string_view clip, float volume, Vec3 position, float pitch = 1);
    const std::vector<Request>& Played() const { return played_; }
    int Count(std::string_view clip) const;
    // Called at once for every request, before it is kept.
    std::function<void(const Request&)> sink;
    size_t capacity = 256;  // oldest requests are dropped beyond this

    // The music track to play ("" none). A new name fades the old track out first.
    void PlayMusic(std::string_view track);
    void StopMusic() { PlayMusic({}); }
    std::string_view Music() const { return music_; }
    int musicChanges() const { return musicChanges_; }

    uint32_t StartLoop(std::string_view clip, float volume, float pitch, Vec3 position);
    void UpdateLoop(uint32_t serial, float volume, float pitch, Vec3 position);
    void StopLoop(uint32_t serial);
    std::span<const Loop> Loops() const { return loops_; }

    // The number of a name (added on first use) and back.
    int Intern(std::string_view name);
    std::string_view Name(int id) const;

private:
    std::deque<std::string> names_;  // a deque keeps the views of earlier names valid
    std::vector<Request> played_;
    std::vector<Loop> loops_;
    std::string_view music_;
    int musicChanges_ = 0;
    uint32_t nextSerial_ = 1;
};

// A sound that loops while the object is active and enabled, from where the object is. With
// PitchFromSpeed its pitch follows how fast the object moves (an engine revving up).
class LoopingSound : public Component {
public:
    std::string Clip;
    float Volume = 1;
    float Pitch = 1;
    bool PitchFromSpeed = false;
    float PitchAtRest = 0.8f;
    float PitchPerSpeed = 0.05f;  // added per metre a second
    float MaxPitch = 2.2f;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    float speed() const { return speed_; }
    float currentPitch() const;

private:
    uint32_t serial_ = 0;
    Vec3 last_{0, 0, 0};
    bool haveLast_ = false;
    float speed_ = 0;
};

}  // namespace isle
