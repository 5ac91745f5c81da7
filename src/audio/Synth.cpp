/*
 * Makes sound from recipes: a LayerVoice produces one note a sample at a time, through oscillator,
 * low-pass, high-pass and envelope in that order. RenderRecipe mixes all the notes of an effect
 * into a finished 16-bit buffer, while the music stream drives the same voices live. RecipeProblem
 * holds the limits the rendering counts on, such as a startHz above 0, which Start divides by. A
 * voice keeps a pointer to its layer, so the layer must outlive the note.
 */
#include "audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace isle::audio {

namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

float NoteLength(const SynthLayer& l) { return l.attack + l.hold + l.release; }

// Small, fast and the same on every machine: effects sound alike everywhere.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 0x9e3779b9u) {
        // Shifts and xors turn 0 into 0, so a zero state would give -1 for ever.
        if (state == 0) state = 1;
    }
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) * (2.f / 4294967295.f) - 1.f;
    }
};

// With attack 0.002, hold 0.03 and punch 0.6, the gain climbs to 1, jumps to 1.6, sinks to 1 over
// the hold, and is 0.25 halfway through the release. A stage of zero length is passed over before
// its division.
float Envelope(const SynthLayer& l, float t) {
    if (t < 0) return 0;
    if (t < l.attack) return t / l.attack;
    t -= l.attack;
    if (t < l.hold) return 1.f + l.punch * (1.f - t / l.hold);
    t -= l.hold;
    if (t < l.release) {
        float u = 1.f - t / l.release;
        return u * u;  // dies away as a struck thing does, not along a ramp
    }
    return 0;
}

// Smooths a wave's jump over the sample either side of it, so high notes do not fold back
// into harsh tones below them.
float Blep(float t, float inc) {
    // At the wrap the correction is -1 just after and near +1 just before, so a saw meets at 0
    // from both sides.
    if (t < inc) {
        t /= inc;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - inc) {
        t = (t - 1.f) / inc;
        return t * t + t + t + 1.f;
    }
    return 0;
}

float Oscillator(Wave wave, float phase, float inc, float duty, float noiseValue) {
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Square: {
            float s = phase < duty ? 1.f : -1.f;
            // The phase since the downward edge, wrapped into 0 to 1: duty 0.25 at phase 0.1 gives
            // 0.85.
            float fall = phase - duty;
            if (fall < 0) fall += 1.f;
            return s + Blep(phase, inc) - Blep(fall, inc);
        }
        case Wave::Saw: return 2.f * phase - 1.f - Blep(phase, inc);
        // A triangle has corners but no jump, so it needs no Blep.
        case Wave::Triangle: return phase < 0.5f ? 4.f * phase - 1.f : 3.f - 4.f * phase;
        case Wave::Noise: return noiseValue;
    }
    return 0;
}

}  // namespace

// "0 4 . -5" gives 0, 4, NaN, -5. A token that is not a whole number takes no slot, so the notes
// after it come one step earlier.
std::vector<float> ParseSteps(std::string_view notes) {
    std::vector<float> out;
    size_t i = 0;
    while (i < notes.size()) {
        while (i < notes.size() && notes[i] == ' ') ++i;
        size_t j = i;
        while (j < notes.size() && notes[j] != ' ') ++j;
        std::string_view tok = notes.substr(i, j - i);
        i = j;
        if (tok.empty()) continue;
        if (tok == ".") {
            // A rest cannot be 0, which is a real note at the base pitch.
            out.push_back(std::numeric_limits<float>::quiet_NaN());
            continue;
        }
        bool negative = tok.front() == '-';
        if (negative || tok.front() == '+') tok.remove_prefix(1);
        if (tok.empty() || tok.find_first_not_of("0123456789") != std::string_view::npos) continue;
        float v = 0;
        for (char c : tok) v = v * 10.f + static_cast<float>(c - '0');
        out.push_back(negative ? -v : v);
    }
    return out;
}

float RecipeLength(const SoundRecipe& recipe) {
    if (recipe.loop) return recipe.loopSeconds;
    float length = 0;
    for (const SynthLayer& l : recipe.layers) {
        size_t notes = l.notes.empty() ? 1 : ParseSteps(l.notes).size();
        if (notes == 0) continue;
        // The last slot's start plus one note: seven slots of 0.12 s with a 0.355 s note make 0.72
        // + 0.355 = 1.075 s. Rests count as slots.
        length = std::max(length, l.delay + static_cast<float>(notes - 1) * l.noteSeconds + NoteLength(l));
    }
    return length;
}

std::string_view RecipeProblem(const SoundRecipe& r) {
    if (r.name.empty()) return "a sound needs a name";
    if (r.layers.empty()) return "it has no layers";
    for (const SynthLayer& l : r.layers) {
        if (l.startHz <= 0 || l.endHz < 0) return "a layer's pitch must be above 0 Hz";
        if (l.attack < 0 || l.hold < 0 || l.release < 0 || l.delay < 0) return "a layer's times must not be negative";
        // Loops are exempt because RenderRecipe gives their layers a hold of its own.
        if (!r.loop && NoteLength(l) <= 0) return "a layer has no length (attack + hold + release)";
        if (l.resonance < 0 || l.resonance > 0.9f) return "a layer's resonance must be between 0 and 0.9";
        if (!l.notes.empty() && ParseSteps(l.notes).empty()) return "a layer's notes hold no note";
    }
    if (r.loop && r.loopSeconds <= 0.05f) return "a loop needs loopSeconds of more than 0.05";
    if (r.volume <= 0) return "its volume must be above 0";
    if (RecipeLength(r) > 10.f) return "it is longer than 10 seconds";
    return {};
}

void LayerVoice::Start(const SynthLayer& l, float hz, int sampleRate, uint32_t seed) {
    l_ = &l;
    dt_ = 1.f / static_cast<float>(sampleRate);
    t_ = 0;
    const float length = NoteLength(l);
    remaining_ = static_cast<size_t>(std::ceil(length * static_cast<float>(sampleRate)));
    // Glides are exponential: one constant factor a sample.
    const double samples = std::max(1.0, static_cast<double>(remaining_));
    // A ratio, not a target: a layer from 150 to 45 Hz played at 300 ends at 90, so every note
    // glides by the same interval.
    const double ratio = l.endHz > 0 ? static_cast<double>(l.endHz) / l.startHz : 1.0;
    hz_ = hz;
    pitchStep_ = std::pow(ratio, 1.0 / samples);
    cutoff_ = l.lowPassHz;
    cutoffStep_ = l.lowPassHz > 0 && l.lowPassEndHz > 0 ? std::pow(static_cast<double>(l.lowPassEndHz / l.lowPassHz), 1.0 / samples) : 1.0;
    cutoffLimit_ = static_cast<float>(sampleRate) / 6.f;  // keeps the filter stable
    hpA_ = l.highPassHz > 0 ? 1.f / (1.f + kTwoPi * l.highPassHz * dt_) : 0.f;
    q_ = 1.f - l.resonance;
    phase_ = low_ = band_ = hpOut_ = hpIn_ = 0;
    Noise noise(seed);
    // The first value is drawn here, since Next draws another only when the phase wraps.
    noiseValue_ = noise.Next();
    noise_ = noise.state;
}

float LayerVoice::Next() {
    if (remaining_ == 0) return 0;
    --remaining_;
    const SynthLayer& l = *l_;
    float hz = static_cast<float>(hz_);
    hz_ *= pitchStep_;
    if (l.vibratoDepth > 0) hz *= std::exp2(l.vibratoDepth * std::sin(kTwoPi * l.vibratoHz * t_) / 12.f);
    // Noise may advance a whole turn or more a sample, for a new value each time; at 6000 Hz and a
    // 44100 rate it holds each for about 7 samples. Pitched waves stop at half the sample rate.
    const float inc = l.wave == Wave::Noise ? hz * dt_ : std::min(0.5f, hz * dt_);
    phase_ += inc;
    if (phase_ >= 1.f) {
        phase_ -= std::floor(phase_);
        Noise n(0);
        // Replaces the state the constructor seeded, so the voice's own sequence goes on.
        n.state = noise_;
        noiseValue_ = n.Next();
        noise_ = n.state;
    }
    float s = Oscillator(l.wave, phase_, inc, l.duty, noiseValue_);
    if (l.lowPassHz > 0) {
        float f = 2.f * std::sin(std::numbers::pi_v<float> * std::min(static_cast<float>(cutoff_), cutoffLimit_) * dt_);
        cutoff_ *= cutoffStep_;
        // The order matters: low_ takes the previous sample's band_, high needs the new low_, and
        // band_ moves last. At the cutoff limit, a sixth of the rate, f reaches 1.
        low_ += f * band_;
        float high = s - low_ - q_ * band_;
        band_ += f * high;
        s = low_;
    }
    if (l.highPassHz > 0) {
        hpOut_ = hpA_ * (hpOut_ + s - hpIn_);
        hpIn_ = s;
        s = hpOut_;
    }
    // The envelope comes after the filters, so the release also silences their ringing.
    s *= Envelope(l, t_) * l.level;
    t_ += dt_;
    return s;
}

void RenderLayer(const SynthLayer& l, float baseHz, int sampleRate, uint32_t seed, float* out, size_t count) {
    LayerVoice v;
    v.Start(l, baseHz, sampleRate, seed);
    for (size_t i = 0; i < count && v.active(); ++i) out[i] += v.Next();
}

std::vector<int16_t> RenderRecipe(const SoundRecipe& recipe, int sampleRate) {
    const float rate = static_cast<float>(sampleRate);
    const float length = RecipeLength(recipe);
    // A loop is rendered a little longer and its tail laid over its head, so it wraps without a seam.
    const float crossfade = recipe.loop ? std::min(0.05f, recipe.loopSeconds * 0.25f) : 0.f;
    const size_t frames = static_cast<size_t>(std::ceil((length + crossfade) * rate)) + 1;
    std::vector<float> mix(frames, 0.f);
    uint32_t seed = 1;
    // A copy, because a loop overrides the layer's times and notes.
    for (SynthLayer l : recipe.layers) {
        if (recipe.loop) {
            l.attack = 0;
            l.release = 0;
            l.hold = length + crossfade;
            l.delay = 0;
            l.notes = {};
        }
        const size_t start = static_cast<size_t>(l.delay * rate);
        std::vector<float> steps = l.notes.empty() ? std::vector<float>{0.f} : ParseSteps(l.notes);
        // The seed moves on for rests and across layers too, so noise layers in one recipe do not
        // start from the same seed.
        for (size_t k = 0; k < steps.size(); ++k, ++seed) {
            if (std::isnan(steps[k])) continue;
            const size_t at = start + static_cast<size_t>(static_cast<float>(k) * l.noteSeconds * rate);
            if (at >= frames) break;
            RenderLayer(l, l.startHz * std::exp2(steps[k] / 12.f), sampleRate, seed, mix.data() + at, frames - at);
        }
    }
    size_t outFrames = frames;
    if (recipe.loop) {
        const size_t loopFrames = static_cast<size_t>(std::lround(length * rate));
        // Bounded by the frames past the loop's end, so the tail is read within the buffer.
        const size_t fade = std::min(static_cast<size_t>(crossfade * rate), frames - loopFrames);
        for (size_t i = 0; i < fade; ++i) {
            float w = static_cast<float>(i) / static_cast<float>(fade);
            // Frame 0 becomes wholly the sample that would have followed the loop's last one, then
            // the head takes over. The wrap therefore continues the wave.
            mix[i] = mix[i] * w + mix[loopFrames + i] * (1.f - w);
        }
        outFrames = loopFrames;
    }
    float peak = 0;
    for (size_t i = 0; i < outFrames; ++i) peak = std::max(peak, std::abs(mix[i]));
    // The loudest sample lands at volume * kEffectPeak however many layers add up; a silent mix
    // stays silent instead of dividing by 0.
    const float scale = peak > 0 ? recipe.volume * kEffectPeak / peak : 0.f;
    std::vector<int16_t> out(outFrames);
    for (size_t i = 0; i < outFrames; ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * scale, -1.f, 1.f) * 32767.f));
    return out;
}

}  // namespace isle::audio
