#pragma once
// The effects a designer can list in a FeedbackPlayer.

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "framework/FeedbackPlayer.h"
#include "framework/SoundRequests.h"

namespace isle {

// Shakes a transform (the camera rig, usually) for a moment; the strength scales with the intensity.
class FeedbackCameraShake : public FeedbackStep {
public:
    Ref<Transform> Target;  // none: the main camera's transform
    float Duration = 0.2f;
    float Strength = 0.3f;
    int Vibrato = 20;

    void Play(Vec3 position, float intensity) override;
    void Stop() override;
};

// Punches the scale of a transform out and back.
class FeedbackScalePunch : public FeedbackStep {
public:
    Ref<Transform> Target;  // none: the owner's transform
    Vec3 Punch{0.2f, 0.2f, 0.2f};
    float Duration = 0.2f;
    int Vibrato = 0;
    float Elasticity = 0;

    void Initialize(GameObject* owner) override;
    void Play(Vec3 position, float intensity) override;
    void Stop() override;
    void Reset() override;

private:
    Vec3 restScale_{1, 1, 1};
    bool haveRest_ = false;
};

// Plays a particle system, moved to where the feedback is played.
class FeedbackParticles : public FeedbackStep {
public:
    Ref<ParticleSystem> Particles;
    bool MoveToPosition = true;
    int BurstCount = 0;  // above 0: emits that many at once instead of playing the system

    void Play(Vec3 position, float intensity) override;
    void Stop() override;
};

// Asks the platform to play a named clip.
class FeedbackSound : public FeedbackStep {
public:
    std::string Clip;
    float Volume = 1;
    float Pitch = 1;

    void Play(Vec3 position, float intensity) override;
};

}  // namespace isle
