/*
 * Turns a track's text patterns into steps and plays them as 16-bit stereo, one frame at a time.
 * TrackProblem checks what Start and Render rely on: a usable tempo, no empty pattern and lengths
 * that fit the loop. Start parses the notes once; Render then launches a synthesizer voice
 * wherever a step begins and sums the voices still sounding. The place in the loop is kept between
 * Render calls, so a buffer may end in the middle of a step.
 */
#include "audio/Music.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace isle::audio {

namespace {

// Leading, trailing and doubled spaces add no step, so " x  . " counts 2. It must split as
// ForEachToken does, since TrackProblem checks lengths with this count and Start builds steps from
// those tokens.
size_t CountSteps(std::string_view pattern) {
    size_t n = 0, i = 0;
    while (i < pattern.size()) {
        while (i < pattern.size() && pattern[i] == ' ') ++i;
        if (i >= pattern.size()) break;
        ++n;
        while (i < pattern.size() && pattern[i] != ' ') ++i;
    }
    return n;
}

template <class F>
void ForEachToken(std::string_view pattern, F&& f) {
    size_t i = 0;
    while (i < pattern.size()) {
        while (i < pattern.size() && pattern[i] == ' ') ++i;
        size_t j = i;
        while (j < pattern.size() && pattern[j] != ' ') ++j;
        if (j > i) f(pattern.substr(i, j - i));
        i = j;
    }
}

bool IsStepToken(std::string_view tok) { return tok == "." || tok == "x" || NoteHz(tok) > 0; }

}  // namespace

// Counts semitones from A4 and doubles the pitch every 12. "Bb2" is 11 - 1 = 10 within its octave,
// then (2 - 4) * 12 + 10 - 9 = -23, about 116.5 Hz.
float NoteHz(std::string_view note) {
    if (note.size() < 2 || note.size() > 3) return 0;
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = note[0];
    if (letter < 'A' || letter > 'G') return 0;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    // Exactly one digit must remain. The length is compared first, so "C#" is refused before its
    // missing digit is read.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return 0;
    int octave = note[i] - '0';
    int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.f * std::exp2(static_cast<float>(fromA4) / 12.f);
}

std::string_view TrackProblem(const MusicTrack& t) {
    if (t.name.empty()) return "a track needs a name";
    if (t.bpm < 20 || t.bpm > 400) return "its tempo must be between 20 and 400 beats a minute";
    if (t.stepsPerBeat < 1 || t.stepsPerBeat > 16) return "its steps a beat must be between 1 and 16";
    if (t.parts.empty()) return "it has no parts";
    size_t longest = 0;
    for (const MusicPart& p : t.parts) longest = std::max(longest, CountSteps(p.pattern));
    for (const MusicPart& p : t.parts) {
        size_t n = CountSteps(p.pattern);
        if (n == 0) return "a part has an empty pattern";
        // Render takes each part's step modulo its own length, so 12 steps against 32 would be cut
        // off after 8 on every wrap.
        if (longest % n != 0) return "a part's pattern does not fit the longest one a whole number of times";
        bool ok = true;
        ForEachToken(p.pattern, [&](std::string_view tok) { ok = ok && IsStepToken(tok); });
        if (!ok) return "a pattern holds a step that is not a note, \"x\" or \".\"";
        if (p.sound.attack + p.sound.hold + p.sound.release <= 0) return "a part's instrument has no length";
    }
    return {};
}

void MusicStream::Start(const MusicTrack* track, int sampleRate) {
    track_ = track;
    sampleRate_ = sampleRate;
    parts_.clear();
    if (!track) return;
    loopSteps_ = 1;
    parts_.resize(track->parts.size());
    for (size_t i = 0; i < parts_.size(); ++i) {
        const MusicPart& src = track->parts[i];
        Part& p = parts_[i];
        ForEachToken(src.pattern, [&](std::string_view tok) {
            // "." is not a note name, so NoteHz gives the 0 that marks a rest.
            p.steps.push_back({tok == "x" ? src.sound.startHz : NoteHz(tok)});
        });
        loopSteps_ = std::max(loopSteps_, p.steps.size());
        // Equal power across the stereo field.
        float angle = (std::clamp(src.pan, -1.f, 1.f) + 1.f) * 0.25f * std::numbers::pi_v<float>;
        // The factor of root two puts the centre at 1 on both sides; hard left is about 1.41 and
        // 0.
        p.left = std::cos(angle) * std::numbers::sqrt2_v<float>;
        p.right = std::sin(angle) * std::numbers::sqrt2_v<float>;
    }
    // A whole number of frames a step, so every loop is exactly as long as the last.
    framesPerStep_ = static_cast<size_t>(
        std::lround(static_cast<double>(sampleRate) * 60.0 / (track->bpm * static_cast<double>(track->stepsPerBeat))));
    step_ = 0;
    intoStep_ = 0;
}

void MusicStream::Render(int16_t* stereo, size_t frames) {
    if (!track_) {
        std::fill(stereo, stereo + frames * 2, int16_t{0});
        return;
    }
    const float volume = track_->volume;
    for (size_t f = 0; f < frames; ++f) {
        if (intoStep_ == 0) {
            for (size_t i = 0; i < parts_.size(); ++i) {
                Part& p = parts_[i];
                const Step& s = p.steps[step_ % p.steps.size()];
                // A rest starts nothing and stops nothing, so earlier notes ring on through it.
                if (s.hz <= 0) continue;
                // Seeded by place, so drums hit the same way every time round.
                uint32_t seed = static_cast<uint32_t>(step_ * 131 + i * 7 + 1);
                // Slots are taken in turn: a fifth note reuses the first one's slot and cuts
                // whatever is left of it.
                p.voices[static_cast<size_t>(p.next)].Start(track_->parts[i].sound, s.hz, sampleRate_, seed);
                p.next = (p.next + 1) % kVoicesPerPart;
            }
        }
        float l = 0, r = 0;
        for (Part& p : parts_) {
            float v = 0;
            for (LayerVoice& voice : p.voices)
                if (voice.active()) v += voice.Next();
            l += v * p.left;
            r += v * p.right;
        }
        stereo[2 * f] = static_cast<int16_t>(std::lround(std::clamp(l * volume, -1.f, 1.f) * 32767.f));
        stereo[2 * f + 1] = static_cast<int16_t>(std::lround(std::clamp(r * volume, -1.f, 1.f) * 32767.f));
        if (++intoStep_ == framesPerStep_) {
            intoStep_ = 0;
            step_ = (step_ + 1) % loopSteps_;
        }
    }
}

}  // namespace isle::audio
