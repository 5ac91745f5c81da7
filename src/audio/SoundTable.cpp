// The game's sounds. One row a sound: its name, then its layers (see SynthLayer in Synth.h for
// every knob; times in seconds, pitches in hertz). Names are what the game asks for.

#include "audio/SoundTable.h"

namespace isle::audio {

namespace {

using W = Wave;

// Levels weigh the layers of one row against each other; RenderRecipe then scales the whole mix so
// that volume sets its peak. Noise at 44100 Hz draws a fresh value each sample when the output
// rate is also 44100. In "fall" the rush lasts 0.08 + 0.1 + 0.25 = 0.43 s, so the two thud layers
// wait for 0.45 s. "engine" gives no attack, hold or release because a loop replaces them, and its
// pitches of 56, 28 and 112 Hz make whole cycles in its half second.
const std::vector<SoundRecipe> kEffects = {
    // --- throwing ---
    {.name = "throw", .layers = {{.wave = W::Noise, .startHz = 44100, .attack = 0.05f, .hold = 0.03f, .release = 0.17f, .lowPassHz = 500, .lowPassEndHz = 3200, .resonance = 0.5f}}, .volume = 0.7f, .pitchJitter = 2},
    {.name = "catch", .layers = {{.wave = W::Triangle, .startHz = 900, .endHz = 700, .attack = 0.002f, .hold = 0.01f, .release = 0.06f}}, .volume = 0.45f},
    {.name = "hit", .layers = {{.wave = W::Sine, .startHz = 170, .endHz = 55, .attack = 0.002f, .hold = 0.03f, .release = 0.2f, .punch = 0.6f},
             {.wave = W::Noise, .startHz = 44100, .attack = 0.001f, .hold = 0.01f, .release = 0.07f, .lowPassHz = 1800, .lowPassEndHz = 300, .level = 0.6f}}, .volume = 0.9f, .pitchJitter = 1.5f},
    {.name = "thunk", .layers = {{.wave = W::Triangle, .startHz = 320, .endHz = 180, .attack = 0.001f, .hold = 0.01f, .release = 0.09f, .lowPassHz = 2500},
                                 {.wave = W::Noise, .startHz = 44100, .attack = 0.001f, .hold = 0.004f, .release = 0.03f, .lowPassHz = 3000, .level = 0.4f}}, .volume = 0.4f, .pitchJitter = 2},
    {.name = "fall", .layers = {{.wave = W::Noise, .startHz = 44100, .attack = 0.08f, .hold = 0.1f, .release = 0.25f, .lowPassHz = 1800, .lowPassEndHz = 300, .level = 0.5f},
              {.wave = W::Sine, .startHz = 110, .endHz = 45, .attack = 0.002f, .hold = 0.02f, .release = 0.22f, .punch = 0.5f, .delay = 0.45f},
              {.wave = W::Noise, .startHz = 44100, .attack = 0.001f, .hold = 0.01f, .release = 0.08f, .lowPassHz = 700, .level = 0.5f, .delay = 0.45f}}, .volume = 0.6f, .pitchJitter = 1},
    {.name = "goal", .layers = {{.wave = W::Sine, .startHz = 880, .attack = 0.002f, .hold = 0.02f, .release = 0.28f, .notes = "0 7 12", .noteSeconds = 0.06f},
              {.wave = W::Triangle, .startHz = 1760, .attack = 0.002f, .hold = 0.01f, .release = 0.15f, .level = 0.25f, .notes = "0 7 12", .noteSeconds = 0.06f}}, .volume = 0.6f},
    {.name = "fever", .layers = {{.wave = W::Saw, .startHz = 220, .endHz = 880, .vibratoHz = 6, .vibratoDepth = 0.3f, .attack = 0.02f, .hold = 0.4f, .release = 0.3f, .lowPassHz = 800, .lowPassEndHz = 5000, .resonance = 0.5f},
               {.wave = W::Square, .startHz = 440, .duty = 0.25f, .attack = 0.003f, .hold = 0.03f, .release = 0.08f, .lowPassHz = 4000, .level = 0.5f, .notes = "0 4 7 12 16 19 24", .noteSeconds = 0.06f}}, .volume = 0.7f, .spatial = false},
    // --- bombs, coins, the screens ---
    {.name = "boom", .layers = {{.wave = W::Noise, .startHz = 6000, .endHz = 900, .attack = 0.003f, .hold = 0.12f, .release = 0.9f, .punch = 1, .lowPassHz = 4000, .lowPassEndHz = 200},
              {.wave = W::Sine, .startHz = 90, .endHz = 30, .attack = 0.002f, .hold = 0.1f, .release = 0.6f, .level = 0.8f}}, .volume = 1, .pitchJitter = 1.5f},
    {.name = "coin", .layers = {{.wave = W::Square, .startHz = 988, .attack = 0.001f, .hold = 0.05f, .release = 0.15f, .lowPassHz = 5000, .notes = "0 5", .noteSeconds = 0.07f}}, .volume = 0.45f, .spatial = false},
    {.name = "click", .layers = {{.wave = W::Square, .startHz = 1500, .endHz = 1200, .duty = 0.3f, .attack = 0.001f, .hold = 0.008f, .release = 0.03f, .lowPassHz = 4000}}, .volume = 0.4f, .spatial = false},
    {.name = "won", .layers = {{.wave = W::Square, .startHz = 523.25f, .attack = 0.005f, .hold = 0.08f, .release = 0.22f, .lowPassHz = 4000, .level = 0.7f, .notes = "0 4 7 12 . 7 12", .noteSeconds = 0.12f},
             {.wave = W::Triangle, .startHz = 130.8f, .attack = 0.005f, .hold = 0.1f, .release = 0.25f, .notes = "0 . 5 . 7 . 12", .noteSeconds = 0.12f}}, .volume = 0.7f, .spatial = false},
    {.name = "lost", .layers = {{.wave = W::Saw, .startHz = 392, .vibratoHz = 5, .vibratoDepth = 0.15f, .attack = 0.01f, .hold = 0.15f, .release = 0.3f, .lowPassHz = 2000, .lowPassEndHz = 700, .level = 0.6f, .notes = "0 -1 -2 -5", .noteSeconds = 0.25f},
              {.wave = W::Triangle, .startHz = 98, .attack = 0.01f, .hold = 0.18f, .release = 0.3f, .notes = "0 -1 -2 -5", .noteSeconds = 0.25f}}, .volume = 0.7f, .spatial = false},
    // --- the tube runners ---
    {.name = "tube_add", .layers = {{.wave = W::Square, .startHz = 330, .endHz = 660, .duty = 0.25f, .attack = 0.002f, .hold = 0.04f, .release = 0.08f, .lowPassHz = 3000},
                  {.wave = W::Sine, .startHz = 660, .endHz = 990, .attack = 0.002f, .hold = 0.03f, .release = 0.08f, .level = 0.4f}}, .volume = 0.5f, .pitchJitter = 1},
    {.name = "tube_lose", .layers = {{.wave = W::Square, .startHz = 600, .endHz = 200, .attack = 0.002f, .hold = 0.05f, .release = 0.12f, .lowPassHz = 2500},
                   {.wave = W::Noise, .startHz = 44100, .attack = 0.001f, .hold = 0.01f, .release = 0.06f, .lowPassHz = 1000, .level = 0.3f}}, .volume = 0.55f, .pitchJitter = 1},
    {.name = "boost", .layers = {{.wave = W::Saw, .startHz = 150, .endHz = 600, .attack = 0.02f, .hold = 0.25f, .release = 0.3f, .lowPassHz = 600, .lowPassEndHz = 4000, .resonance = 0.6f},
               {.wave = W::Noise, .startHz = 44100, .attack = 0.05f, .hold = 0.2f, .release = 0.3f, .highPassHz = 2000, .level = 0.3f}}, .volume = 0.6f},
    // --- vehicles: the hum loops; its pitch follows the vehicle's speed (LoopingSound) ---
    {.name = "engine", .layers = {{.wave = W::Saw, .startHz = 56, .lowPassHz = 420, .resonance = 0.3f},
                {.wave = W::Square, .startHz = 28, .duty = 0.3f, .lowPassHz = 300, .level = 0.5f},
                {.wave = W::Sine, .startHz = 112, .vibratoHz = 8, .vibratoDepth = 0.1f, .level = 0.3f}}, .volume = 0.35f, .loop = true, .loopSeconds = 0.5f},
    // --- crowds ---
    {.name = "pickup", .layers = {{.wave = W::Sine, .startHz = 660, .attack = 0.002f, .hold = 0.03f, .release = 0.1f, .notes = "0 12", .noteSeconds = 0.05f},
                {.wave = W::Triangle, .startHz = 1320, .attack = 0.002f, .hold = 0.02f, .release = 0.06f, .level = 0.3f}}, .volume = 0.4f, .pitchJitter = 2},
};

// Instruments of the music.
constexpr SynthLayer kBass{.wave = W::Triangle, .attack = 0.01f, .hold = 0.3f, .release = 0.25f, .level = 0.55f};
// Without a startHz here, the pitch comes from the pattern's notes. A note lasts 0.305 s and the
// menu starts one every two steps, 0.3125 s, so each ends just before the next.
constexpr SynthLayer kBell{.wave = W::Square, .duty = 0.25f, .attack = 0.005f, .hold = 0.05f, .release = 0.25f, .lowPassHz = 2500, .level = 0.16f};
// Played by "x" steps, which take startHz as their pitch. The high-pass leaves mainly the hiss,
// 0.046 s of it on the third step of every four.
constexpr SynthLayer kSoftHat{.wave = W::Noise, .startHz = 44100, .attack = 0.001f, .hold = 0.005f, .release = 0.04f, .highPassHz = 6000, .level = 0.08f};
// The glide is exponential: halfway through its 0.181 s the pitch is about 82 Hz, not the 97.5 Hz
// midpoint. The punch starts the hold at 1.5 times the level and lets it fall back to 1.
constexpr SynthLayer kKick{.wave = W::Sine, .startHz = 150, .endHz = 45, .attack = 0.001f, .hold = 0.02f, .release = 0.16f, .punch = 0.5f, .level = 0.6f};
// The two filters leave a band between 1500 and 6000 Hz. A hit lasts 0.141 s against a step of
// about 0.117 s in "play", so the one on the last step rings a little way into the next round.
constexpr SynthLayer kSnare{.wave = W::Noise, .startHz = 44100, .attack = 0.001f, .hold = 0.02f, .release = 0.12f, .lowPassHz = 6000, .highPassHz = 1500, .level = 0.3f};
// At 0.036 s it is over well within a step of "play", so the two neighbouring hits that end its
// pattern stay separate.
constexpr SynthLayer kHat{.wave = W::Noise, .startHz = 44100, .attack = 0.001f, .hold = 0.005f, .release = 0.03f, .highPassHz = 7000, .level = 0.12f};
// A note lasts 0.185 s and "play" starts one every two steps, about 0.234 s. The short silence
// between them gives the line its pulse; a longer release would close it.
constexpr SynthLayer kSawBass{.wave = W::Saw, .attack = 0.005f, .hold = 0.1f, .release = 0.08f, .lowPassHz = 700, .resonance = 0.3f, .level = 0.35f};
// Vibrato depth is in semitones: 0.12 moves E5, about 659 Hz, by some 4.6 Hz either way. A note
// lasts 0.3 s, so where two follow each other after two steps (0.234 s) they overlap, each on a
// voice of its own.
constexpr SynthLayer kLead{.wave = W::Square, .vibratoHz = 5, .vibratoDepth = 0.12f, .attack = 0.01f, .hold = 0.14f, .release = 0.15f, .lowPassHz = 3000, .level = 0.14f};

// A row is name, beats a minute, steps a beat, parts and volume; a part is instrument, pattern and
// pan. The longest pattern sets the loop, 64 steps in both tracks: about 10 s at 96 beats a minute
// and 7.5 s at 128. Every other pattern's length must divide that, as the hats' 4 and 8 do. Where
// a pattern is split over two literals, the first must end with a space: otherwise its last "."
// and the next "F4" join into ".F4", which TrackProblem refuses.
const std::vector<MusicTrack> kTracks = {
    // Calm, under the menus: C, A minor, F, G.
    {"menu", 96, 4,
     {{kBass, "C3 . . . . . . . C3 . . . . . . . A2 . . . . . . . A2 . . . . . . . F2 . . . . . . . F2 . . . . . . . G2 . . . . . . . G2 . . . . . . ."},
      {kBell, "C5 . E5 . G5 . E5 . C5 . E5 . G5 . C6 . A4 . C5 . E5 . C5 . A4 . C5 . E5 . A5 . "
              "F4 . A4 . C5 . A4 . F4 . A4 . C5 . F5 . G4 . B4 . D5 . B4 . G4 . B4 . D5 . G5 .", 0.3f},
      {kSoftHat, ". . x .", -0.3f}},
     0.5f},
    // Driving, while a level is played: A minor, F, C, G.
    {"play", 128, 4,
     {{kKick, "x . . . x . . . x . . . x . . ."},
      {kSnare, ". . . . x . . . . . . . x . . x", 0.1f},
      {kHat, "x . x . x . x x", -0.35f},
      {kSawBass, "A2 . A2 . A3 . A2 . A2 . A2 . A3 . G2 . F2 . F2 . F3 . F2 . F2 . F2 . F3 . E2 . "
                 "C3 . C3 . C4 . C3 . C3 . C3 . C4 . B2 . G2 . G2 . G3 . G2 . G2 . G2 . G3 . B2 ."},
      {kLead, "E5 . . . C5 . . . A4 . . . C5 . E5 . F5 . . . C5 . . . A4 . . . C5 . . . "
              "G5 . . . E5 . . . C5 . . . E5 . G5 . D5 . . . B4 . . . G4 . . . B4 . D5 .", 0.25f}},
     0.45f},
};

}  // namespace

// A view of the rows, not a copy. The mixer holds pointers to recipes, so the table is const and
// its rows stay in place until the program ends.
std::span<const SoundRecipe> EffectTable() { return kEffects; }
// Playing voices point at the instruments inside these rows, so they too must stay put while music
// sounds. The table is built during static initialization; another file's static initializer must
// not rely on it being ready.
std::span<const MusicTrack> MusicTable() { return kTracks; }

}  // namespace isle::audio
