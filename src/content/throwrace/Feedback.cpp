/*
 * Builds the effects played on hits, blasts, goals and coins. Builders that need particles first
 * hang a quiet particle system under the owner, then add a FeedbackPlayer whose steps hold
 * references to it. Nothing is emitted at build time: a burst step's Play later moves its system
 * to the event and emits there. One system therefore serves repeated events in different places.
 */
#include "content/throwrace/Feedback.h"

#include "content/throwrace/Palette.h"
#include "content/throwrace/Shapes.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "framework/FeedbackPlayerSteps.h"
#include "game/camera/FeedbackFlickerNew.h"

namespace isle::throwrace {

// Without a particle system the step does nothing. Zero or negative intensity counts as 1, so a
// caller with no strength to give still gets the full Count.
void FeedbackParticleBurst::Play(Vec3 position, float intensity) {
    ParticleSystem* ps = Particles.Get();
    if (!ps) return;
    // Moved before emitting, so the burst starts at the event and not where the last one played.
    ps->transform()->SetPosition(position);
    // The product is cut to a whole number: 24 at intensity 0.5 gives 12, but at 0.04 gives 0.
    ps->Emit(static_cast<int>(static_cast<float>(Count) * (intensity > 0 ? intensity : 1.f)));
}

namespace {

// A particle system that only emits when asked.
ParticleSystem* Sparks(GameObject& owner, const char* name, Color color, float speed, float size) {
    GameObject* go = Child(owner, name, {0, 1, 0});
    return go->AddComponent<ParticleSystem>([&](ParticleSystem& ps) {
        // Looping, autoplay and timed emission are all off, leaving Emit as the source of
        // particles.
        ps.loop = false;
        ps.playOnAwake = false;
        ps.emissionEnabled = false;
        ps.rateOverTime = 0;
        ps.startLifetime = MinMax(0.35f, 0.7f);
        // The given speed and size are upper bounds: speed 5 spreads over 2.5 to 5.
        ps.startSpeed = MinMax(speed * 0.5f, speed);
        ps.startSize = MinMax(size * 0.6f, size);
        ps.startColor = color;
        ps.startColor2 = Palette::Get().spark->color;
        ps.gravityModifier = 0.6f;
        ps.shape = ParticleShape::Sphere;
        ps.shapeRadius = 0.2f;
        ps.endSizeMultiplier = 0.2f;
        ps.endAlphaMultiplier = 0;
        ps.maxParticles = 64;
        ps.sharedMaterials.assign(1, Palette::Get().spark);
    });
}

}  // namespace

FeedbackPlayer* AddHitFeedback(GameObject& owner, Renderer* flash) {
    ParticleSystem* sparks = Sparks(owner, "HitSparks", Color::FromBytes(255, 240, 140), 5.f, 0.18f);
    return owner.AddComponent<FeedbackPlayer>([&](FeedbackPlayer& fb) {
        // The renderer is only referenced, so it stays owned by its own object.
        fb.AddStep<FeedbackFlickerNew>([&](FeedbackFlickerNew& f) { f.BoundRenderer = Ref<Renderer>(flash); });
        fb.AddStep<FeedbackCameraShake>([](FeedbackCameraShake& s) {
            s.Duration = 0.15f;
            s.Strength = 0.12f;
        });
        fb.AddStep<FeedbackParticleBurst>([&](FeedbackParticleBurst& b) { b.Particles = Ref<ParticleSystem>(sparks); });
        fb.AddStep<FeedbackSound>([](FeedbackSound& s) { s.Clip = sounds::Hit; });
        fb.AddStep<FeedbackSound>([](FeedbackSound& s) { s.Clip = sounds::Fall; });
    });
}

FeedbackPlayer* AddExplosionFeedback(GameObject& owner) {
    ParticleSystem* fire = Sparks(owner, "Fire", Color::FromBytes(255, 120, 30), 8.f, 0.35f);
    return owner.AddComponent<FeedbackPlayer>([&](FeedbackPlayer& fb) {
        fb.AddStep<FeedbackCameraShake>([](FeedbackCameraShake& s) {
            s.Duration = 0.3f;
            s.Strength = 0.35f;
        });
        fb.AddStep<FeedbackParticleBurst>([&](FeedbackParticleBurst& b) {
            b.Particles = Ref<ParticleSystem>(fire);
            // Twice the default burst, within the system's 64; intensity 1.5 would ask for 72.
            b.Count = 48;
        });
        fb.AddStep<FeedbackSound>([](FeedbackSound& s) { s.Clip = sounds::Boom; });
    });
}

FeedbackPlayer* AddGoalFeedback(GameObject& owner) {
    ParticleSystem* confetti = Sparks(owner, "Confetti", Palette::Get().gold->color, 4.f, 0.22f);
    return owner.AddComponent<FeedbackPlayer>([&](FeedbackPlayer& fb) {
        fb.AddStep<FeedbackParticleBurst>([&](FeedbackParticleBurst& b) { b.Particles = Ref<ParticleSystem>(confetti); });
        fb.AddStep<FeedbackSound>([](FeedbackSound& s) { s.Clip = sounds::Goal; });
    });
}

// Coins() shares one of these players among an island's coins, relying on Play to move the burst.
FeedbackPlayer* AddCoinFeedback(GameObject& owner) {
    ParticleSystem* glints = Sparks(owner, "CoinGlints", Palette::Get().coinFace->color, 3.f, 0.2f);
    return owner.AddComponent<FeedbackPlayer>([&](FeedbackPlayer& fb) {
        fb.AddStep<FeedbackParticleBurst>([&](FeedbackParticleBurst& b) {
            b.Particles = Ref<ParticleSystem>(glints);
            b.Count = 16;
        });
    });
}

FeedbackPlayer* AddSoundFeedback(GameObject& owner, const char* clip) {
    return owner.AddComponent<FeedbackPlayer>(
        [&](FeedbackPlayer& fb) { fb.AddStep<FeedbackSound>([&](FeedbackSound& s) { s.Clip = clip; }); });
}

}  // namespace isle::throwrace
