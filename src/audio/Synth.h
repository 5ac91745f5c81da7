#pragma once
// The game's own sound maker: every effect is a few layers, each an oscillator (or noise) whose
// pitch glides from a start to an end, shaped by an attack-hold-release envelope and a filter.
// Effects are rendered once at start into mono buffers; nothing here runs while the game plays.

#include <cstdint>
#include <string_view>
#include <vector>

namespace isle::audio {

enum class Wave : uint8_t { Sine, Square, Saw, Triangle, Noise };

// One voice of an effect. Times in seconds, pitches in hertz.
struct SynthLayer {
    Wave wave = Wave::Sine;
    float startHz = 440;
    float endHz = 0;  // 0: no glide; otherwise the pitch at the end of the note (an exponential glide)
    float duty = 0.5f;         // the square's share of high
    float vibratoHz = 0;
    float vibratoDepth = 0;    // in semitones
    float attack = 0.005f;
    float hold = 0.05f;
    float release = 0.1f;
    float punch = 0;           // extra level at the start of the hold, gone by its end
    float lowPassHz = 0;       // 0: open; otherwise a resonant low-pass that glides to lowPassEndHz
    float lowPassEndHz = 0;    // 0: stays at lowPassHz
    float resonance = 0;       // 0..0.9
    float highPassHz = 0;      // 0: none
    float level = 1;
    float delay = 0;           // from the start of the effect
    // Notes played one after another, each with the whole envelope: semitones above startHz, "." a
    // rest ("0 4 7 12" is a rising major arpeggio). Empty: one note.
    std::string_view notes = {};
    float noteSeconds = 0.1f;  // from one note's start to the next
};

// An effect as the designer writes it in the table of sounds.
struct SoundRecipe {
    std::string_view name;
    std::vector<SynthLayer> layers;
    float volume = 1;        // the loudest sample, as a share of the effects' full level
    float pitchJitter = 0;   // each play lands up to this many semitones off, for variety
    bool spatial = true;     // false: heard at the listener whatever its position (menus, jingles)
    bool loop = false;       // plays until stopped; the buffer is made to wrap without a seam
    float loopSeconds = 0;   // the loop's length (a loop holds no envelope of its own)
};

// The effect's length in seconds: when its last layer's last note has died away.
float RecipeLength(const SoundRecipe& recipe);

// The effect as 16-bit mono samples at `sampleRate`. Its peak is `volume` times kEffectPeak.
std::vector<int16_t> RenderRecipe(const SoundRecipe& recipe, int sampleRate);
inline constexpr float kEffectPeak = 0.6f;

// Why a recipe cannot be used ("" when it can): a designer's typo gets a clear message.
std::string_view RecipeProblem(const SoundRecipe& recipe);

// One note of a layer, a sample at a time (effects are rendered with it, and so is the music, as it plays).
class LayerVoice {
public:
    void Start(const SynthLayer& layer, float hz, int sampleRate, uint32_t seed);
    bool active() const { return remaining_ > 0; }
    float Next();

private:
    const SynthLayer* l_ = nullptr;
    size_t remaining_ = 0;
    float t_ = 0, dt_ = 0;
    double hz_ = 0, pitchStep_ = 1, cutoff_ = 0, cutoffStep_ = 1;
    float phase_ = 0, noiseValue_ = 0, low_ = 0, band_ = 0, hpOut_ = 0, hpIn_ = 0, hpA_ = 0, q_ = 1, cutoffLimit_ = 0;
    uint32_t noise_ = 1;
};

// Adds one note of a layer into `out` (float, mono), starting at out[0].
void RenderLayer(const SynthLayer& layer, float baseHz, int sampleRate, uint32_t seed, float* out, size_t count);

// Semitone steps of a notes string, NaN for a rest; unknown tokens are skipped.
std::vector<float> ParseSteps(std::string_view notes);

}  // namespace isle::audio
