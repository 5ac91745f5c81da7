#pragma once
// The feedback that makes the race feel good: a flash on the struck enemy, a small camera shake, a
// burst of sparks, a thud and the body's fall when one goes down; a bang for bombs; a chime when a
// weapon passes a goal.

#include "framework/FeedbackPlayer.h"
#include "framework/SoundNames.h"

namespace isle {
class ParticleSystem;
class Renderer;
}  // namespace isle

namespace isle::throwrace {

// Sends a burst of the particle system it names from where the effect plays.
class FeedbackParticleBurst : public FeedbackStep {
public:
    Ref<ParticleSystem> Particles;
    int Count = 24;

    void Play(Vec3 position, float intensity) override;
};

// The race's sounds are the game's (framework/SoundNames.h).
namespace sounds = ::isle::sounds;

// Each adds a FeedbackPlayer (and the objects its steps use) to `owner` and returns it.
FeedbackPlayer* AddHitFeedback(GameObject& owner, Renderer* flash);
FeedbackPlayer* AddExplosionFeedback(GameObject& owner);
FeedbackPlayer* AddGoalFeedback(GameObject& owner);
// Gold glints where a coin was taken (its chime comes with the coin count's own sound).
FeedbackPlayer* AddCoinFeedback(GameObject& owner);
FeedbackPlayer* AddSoundFeedback(GameObject& owner, const char* clip);

}  // namespace isle::throwrace
