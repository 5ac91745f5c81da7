#pragma once
// The voices: a pool of OpenAL sources playing the synthesized effects with their own gain, pitch
// and place, the listener, the streamed music and the three gains (master, effects, music).
// When every voice is busy the quietest (then the oldest) is stolen: it fades out on a spare source
// in a few hundredths of a second while the new sound takes its place, so nothing clicks. Playing
// a sound allocates nothing.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

#include "audio/Music.h"
#include "audio/Synth.h"
#include "engine/Math.h"

namespace isle::audio {

class AudioDevice;

struct MixerOptions {
    int voices = 32;        // heard at once
    int fadingVoices = 16;  // spares that stolen voices fade out on
    float stealFade = 0.04f;
    float musicFade = 0.4f;  // a track fades out this long before the next starts
    // Distances in metres: full level within the reference, falling off beyond it.
    float referenceDistance = 12;
    float rolloff = 0.6f;
    float maxDistance = 150;
    bool pitchJitter = true;  // off: every play at the asked pitch (measurements)
    // Copies of one sound started in the same update this close together are heard as one (0: never).
    float sameSoundDistance = 2;
};

class Mixer {
public:
    // A context on the device, made current. The device must outlive the mixer.
    Mixer(AudioDevice& device, MixerOptions options = {});
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Synthesizes every effect into a buffer and keeps the tracks. A row that cannot be used is
    // left out with a line in `problems`; the others still load.
    void Load(std::span<const SoundRecipe> effects, std::span<const MusicTrack> tracks, std::vector<std::string>& problems);
    int FindEffect(std::string_view name) const;
    int FindTrack(std::string_view name) const;
    const SoundRecipe& Recipe(int effect) const { return *effects_[static_cast<size_t>(effect)].recipe; }
    size_t effectCount() const { return effects_.size(); }

    // A voice handle (0 when the sound could not start). Positions are in the game's space.
    uint32_t Play(int effect, float gain, float pitch, Vec3 position);
    uint32_t StartLoop(int effect, float gain, float pitch, Vec3 position);
    void SetVoice(uint32_t voice, float gain, float pitch, Vec3 position);
    void StopVoice(uint32_t voice);  // with the short fade
    bool IsPlaying(uint32_t voice) const;

    void SetListener(Vec3 position, Vec3 forward, Vec3 up);
    void SetGains(float master, float effects, float music);

    void PlayMusic(int track);  // -1: none; a different track fades the current one out first
    int musicTrack() const { return musicWanted_; }
    const MusicStream& musicStream() const { return music_; }

    // Fades, finished voices, the music's buffers. `dt` in seconds of real time.
    void Update(float dt);

    int busyVoices() const;    // playing, not fading
    int fadingVoices() const;
    int steals() const { return steals_; }
    int musicUnderruns() const { return musicUnderruns_; }
    int voiceLimit() const { return options_.voices; }

private:
    enum class State : uint8_t { Free, Playing, Fading };
    struct Voice {
        ALuint source = 0;
        uint32_t handle = 0;
        State state = State::Free;
        bool loop = false;
        int effect = -1;
        float gain = 1;  // as asked, before the effects gain
        float pitch = 1;
        Vec3 position{0, 0, 0};
        double startedAt = 0;
        float fade = 1;
    };
    struct Loaded {
        const SoundRecipe* recipe;
        ALuint buffer;
        float seconds;
    };
    static constexpr int kMusicBuffers = 6;
    static constexpr size_t kMusicFrames = 2048;

    void MakeCurrent() const;
    Voice* FindVoice(uint32_t handle);
    const Voice* FindVoice(uint32_t handle) const;
    uint32_t Start(int effect, float gain, float pitch, Vec3 position, bool loop);
    Voice* TakeVoice();
    void RefreshFinished();
    float Loudness(const Voice& v) const;
    void Apply(Voice& v);
    void Release(Voice& v);
    void StartMusicNow(int track);
    void QueueMusic(ALuint buffer);
    void UpdateMusic(float dt);
    float Jitter(float semitones);

    AudioDevice& device_;
    MixerOptions options_;
    std::string error_;
    ALCcontext* context_ = nullptr;
    int sampleRate_ = 44100;
    std::vector<Voice> voices_;
    std::vector<Loaded> effects_;
    std::vector<const MusicTrack*> tracks_;
    uint32_t nextHandle_ = 1;
    double clock_ = 0;
    int steals_ = 0;
    float effectsGain_ = 1, musicGain_ = 1;
    Vec3 listener_{0, 0, 0};
    uint32_t random_ = 0x2545f491u;

    ALuint musicSource_ = 0;
    std::array<ALuint, kMusicBuffers> musicBuffers_{};
    std::vector<int16_t> musicScratch_;
    MusicStream music_;
    int musicPlaying_ = -1, musicWanted_ = -1;
    float musicFade_ = 0;
    int musicUnderruns_ = 0;
};

}  // namespace isle::audio
