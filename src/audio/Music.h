#pragma once
// Music made by the game: a track is a few parts, each an instrument (a synthesizer layer) and a
// pattern of notes, one token a step. The stream renders it as it plays, into whatever buffer the
// mixer hands it, and wraps to the first step with every note's tail still ringing, so the loop has
// no seam and no gap.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "audio/Synth.h"

namespace isle::audio {

struct MusicPart {
    SynthLayer sound;  // the instrument; its startHz is the pitch of an "x" step
    // One token a step, separated by spaces: a note ("C4", "F#3", "Bb2"), "x" (the instrument's own
    // pitch: drums) or "." (nothing new). A shorter pattern repeats.
    std::string_view pattern;
    float pan = 0;  // -1 left .. 1 right
};

struct MusicTrack {
    std::string_view name;
    float bpm = 120;
    int stepsPerBeat = 4;
    std::vector<MusicPart> parts;
    float volume = 0.5f;
};

// Hertz of a note name ("A4" is 440), 0 when it is not one.
float NoteHz(std::string_view note);
// Why a track cannot be used ("" when it can).
std::string_view TrackProblem(const MusicTrack& track);

class MusicStream {
public:
    static constexpr int kVoicesPerPart = 4;

    // The track must outlive the stream (the music table does).
    void Start(const MusicTrack* track, int sampleRate);
    void Stop() { track_ = nullptr; }
    bool playing() const { return track_ != nullptr; }
    const MusicTrack* track() const { return track_; }

    // Interleaved stereo, `frames` frames. Silence when nothing plays. Allocates nothing.
    void Render(int16_t* stereo, size_t frames);
    // The loop's length in frames (every pattern once over, the longest setting it).
    size_t loopFrames() const { return loopSteps_ * framesPerStep_; }

private:
    struct Step {
        float hz;  // 0: nothing starts here
    };
    struct Part {
        std::vector<Step> steps;
        std::array<LayerVoice, kVoicesPerPart> voices;
        int next = 0;
        float left = 1, right = 1;
    };
    const MusicTrack* track_ = nullptr;
    std::vector<Part> parts_;
    int sampleRate_ = 44100;
    size_t framesPerStep_ = 1;
    size_t loopSteps_ = 1;
    size_t step_ = 0;       // within the loop
    size_t intoStep_ = 0;   // frames played of the current step
};

}  // namespace isle::audio
