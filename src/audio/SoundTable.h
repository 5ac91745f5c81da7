#pragma once
// The game's sounds as data: every effect a name and a recipe, every music track a name and its
// note patterns. A designer adds a sound with one row in SoundTable.cpp, and the game plays it by
// that name (a FeedbackSound's Clip, a LoopingSound's Clip, SoundRequests::PlayMusic).

#include <span>

#include "audio/Music.h"
#include "audio/Synth.h"

namespace isle::audio {

std::span<const SoundRecipe> EffectTable();
std::span<const MusicTrack> MusicTable();

}  // namespace isle::audio
