/*
 * Carries out the steps through the tween, particle and sound systems. The shake and the punch
 * each kill the tweens on their target before starting, so repeated plays do not pile up.
 */
#include "framework/FeedbackPlayerSteps.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "tween/Tween.h"

namespace isle {

namespace {
Transform* ShakeTarget(const Ref<Transform>& target) {
    if (target) return target.Get();
    Camera* cam = Camera::main();
    return cam ? cam->transform() : nullptr;
}
}  // namespace

void FeedbackCameraShake::Play(Vec3, float intensity) {
    Transform* t = ShakeTarget(Target);
    if (!t) return;
    Tweens::Kill(t, true);  // a shake in progress ends at its rest pose before the next starts
    Tweens::ShakePosition(t, Duration, Strength * intensity, Vibrato);
}

void FeedbackCameraShake::Stop() {
    if (Transform* t = ShakeTarget(Target)) Tweens::Kill(t, true);
}

void FeedbackParticles::Play(Vec3 position, float intensity) {
    ParticleSystem* ps = Particles.Get();
    if (!ps) return;
    if (MoveToPosition) ps->transform()->SetPosition(position);
    if (BurstCount > 0) {
        // Adding a half makes the cast round to nearest: 5 particles at intensity 0.5 give 2.5 +
        // 0.5 = 3. A result of 0 or less still emits one.
        int n = static_cast<int>(static_cast<float>(BurstCount) * intensity + 0.5f);
        ps->Emit(n > 0 ? n : 1);
    } else {
        ps->Play();
    }
}

void FeedbackParticles::Stop() {
    if (Particles) Particles->Stop();
}

void FeedbackScalePunch::Initialize(GameObject* owner) {
    if (!Target && owner) Target = owner->transform();
    if (Target) {
        // Taken before the first punch, so Play and Reset have an undisturbed scale to return to.
        restScale_ = Target->LocalScale();
        haveRest_ = true;
    }
}

void FeedbackScalePunch::Play(Vec3, float intensity) {
    if (!Target) Initialize(owner());
    Transform* t = Target.Get();
    if (!t) return;
    // Punches stack badly: each would start from the last one's swing.
    Tweens::Kill(t);
    // With a rest scale of 1, a punch cut off at 1.15 is followed by one that starts from 1 again.
    if (haveRest_) t->SetLocalScale(restScale_);
    Tweens::PunchScale(t, Punch * intensity, Duration, Vibrato, Elasticity);
}

void FeedbackScalePunch::Stop() { Reset(); }

void FeedbackScalePunch::Reset() {
    Transform* t = Target.Get();
    if (!t) return;
    Tweens::Kill(t);
    if (haveRest_) t->SetLocalScale(restScale_);
}

void FeedbackSound::Play(Vec3 position, float intensity) {
    if (Clip.empty()) return;
    World::Require().GetSystem<SoundRequests>().Play(Clip, Volume * intensity, position, Pitch);
}

}  // namespace isle
