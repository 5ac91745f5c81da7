#pragma once
// The feedback that makes the race feel good: a flash on the struck enemy, a small camera shake, a
// burst of sparks and a sound when one falls; a bang for bombs; a chime when a weapon passes a goal.

#include "framework/FeedbackPlayer.h"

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

// Sound clip names the game asks the platform for.
namespace sounds {
inline constexpr const char* Hit = "hit";
inline constexpr const char* Boom = "boom";
inline constexpr const char* Goal = "goal";
inline constexpr const char* Throw = "throw";
inline constexpr const char* Catch = "catch";
}  // namespace sounds

// Each adds a FeedbackPlayer (and the objects its steps use) to `owner` and returns it.
FeedbackPlayer* AddHitFeedback(GameObject& owner, Renderer* flash);
FeedbackPlayer* AddExplosionFeedback(GameObject& owner);
FeedbackPlayer* AddGoalFeedback(GameObject& owner);
FeedbackPlayer* AddSoundFeedback(GameObject& owner, const char* clip);

}  // namespace isle::throwrace
