/*
 * Emits particles by rate and by burst, ages them and works out a box around them. OnEnable
 * registers the system with RenderScene, whose animation step calls Simulate; that moves the live
 * particles first, then walks the emission clock through the start delay and the cycles, and both
 * kinds of emission end in EmitOne. A one-shot that runs out clears emitting_ but keeps playing_
 * until its last particle dies, while paused_ freezes movement and emission alike.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/RenderScene.h"

namespace isle {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265f;
}  // namespace

float ParticleSystem::Rand01() {
    // Each system draws from its own sequence so effects never disturb the game's random numbers.
    if (rng_ == 0) rng_ = world().GetSystem<RenderScene>().NextSeed();
    // A xorshift step maps only zero to zero, so a nonzero state never falls back to the value
    // that means unseeded.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Room for its particles now, as it comes into the scene, not at its first burst in play.
    particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, 256)));
    burstFired_.reserve(bursts.size());
    world().GetSystem<RenderScene>().Add(this);
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    if (auto* s = world().FindSystem<RenderScene>()) s->Remove(this);
    StopSelf(true);
    Renderer::OnDisable();
}

void ParticleSystem::Play() {
    PlaySelf();
    if (!playWithChildren) return;
    gameObject()->ForEachComponentInChildren<ParticleSystem>([this](ParticleSystem* p) {
        if (p != this) p->PlaySelf();
    });
}

void ParticleSystem::Stop(bool clear) {
    StopSelf(clear);
    if (!playWithChildren) return;
    gameObject()->ForEachComponentInChildren<ParticleSystem>(
        [this, clear](ParticleSystem* p) {
            if (p != this) p->StopSelf(clear);
        },
        true);
}

void ParticleSystem::PlaySelf() {
    // Cleared before the early return, so Play also resumes a paused system where it left off.
    paused_ = false;
    if (playing_ && emitting_) return;  // already under way: Play does not restart it
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
    delayLeft_ = Rand(startDelay);
    // Simulate only visits bursts that have an entry here, so one added in mid-cycle waits for the
    // next cycle or restart.
    burstFired_.assign(bursts.size(), 0);
}

void ParticleSystem::StopSelf(bool clear) {
    emitting_ = false;
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    const Transform* t = transform();
    Vec3 dir{0, 0, 1};
    Vec3 offset{0, 0, 0};
    switch (shape) {
        case ParticleShape::Point:
        case ParticleShape::Sphere: {
            float u = Rand01() * 2 - 1, a = Rand01() * 2 * kPi;
            // A uniform height u with the matching ring radius spreads directions evenly over the
            // sphere: u = 0.6 gives s = 0.8.
            float s = std::sqrt(std::max(0.f, 1 - u * u));
            dir = {s * std::cos(a), u, s * std::sin(a)};
            // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius,
            // which encloses an eighth of the volume.
            if (shape == ParticleShape::Sphere) offset = dir * shapeRadius * std::cbrt(Rand01());
            break;
        }
        case ParticleShape::Cone: {
            // The square root spreads points evenly over the disc instead of crowding its centre.
            float a = Rand01() * 2 * kPi, r = std::sqrt(Rand01());
            // The clamp keeps the tangent finite. The same disc point sets start and direction, so
            // the centre shoots straight ahead and the rim leans out by the full angle.
            float spread = std::tan(std::clamp(shapeAngle, 0.f, 89.f) * kDeg2Rad);
            Vec2 disc{std::cos(a) * r, std::sin(a) * r};
            offset = Vec3(disc.x, disc.y, 0) * shapeRadius;
            dir = glm::normalize(Vec3(disc.x * spread, disc.y * spread, 1));
            break;
        }
    }
    Particle p;
    p.position = t->TransformPoint(offset);
    p.velocity = t->TransformDirection(dir) * Rand(startSpeed);
    // The floor keeps the age / lifetime division in Simulate away from zero.
    p.lifetime = std::max(Rand(startLifetime), 1e-3f);
    p.startSize = Rand(startSize);
    p.size = p.startSize;
    p.startColor = Color::Lerp(startColor, startColor2, Rand01());
    p.color = p.startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0) return;
    // Live particles move and age whether or not the system still emits.
    const Vec3 g{0, -kGravity * gravityModifier, 0};
    // Runs before emission, so new particles neither age nor move in the step that makes them.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Fills the gap with the last particle and leaves i alone, so the moved one is still
            // processed; the order of particles is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        float f = p.age / p.lifetime;
        // With a start size of 2 and a multiplier of 0.5, a particle halfway through its life has
        // size 1.5.
        p.size = p.startSize * (1 + (endSizeMultiplier - 1) * f);
        p.color = p.startColor;
        p.color.a = p.startColor.a * (1 + (endAlphaMultiplier - 1) * f);
        ++i;
    }
    if (emitting_) {
        float step = dt;
        // Only the time left after the delay emits: a delay of 0.3 in a step of 0.5 leaves 0.2.
        if (delayLeft_ > 0) {
            float used = std::min(delayLeft_, step);
            delayLeft_ -= used;
            step -= used;
        }
        // Splits the step at cycle ends: at time 4.9 of a 5 second loop, a step of 0.3 runs 0.1
        // here and 0.2 in the next cycle.
        while (step > 0 && emitting_) {
            const float cycleLeft = duration > 0 ? duration - time_ : step;
            const float part = std::min(step, std::max(cycleLeft, 0.f));
            const float to = time_ + part;
            if (emissionEnabled) {
                // Carries the fraction over: at 10 a second and steps of 0.016, the seventh step
                // reaches 1.12, emits one and keeps 0.12.
                emitCarry_ += rateOverTime * part;
                int n = static_cast<int>(emitCarry_);
                emitCarry_ -= static_cast<float>(n);
                Emit(n);
                for (size_t b = 0; b < bursts.size() && b < burstFired_.size(); ++b) {
                    const ParticleBurst& burst = bursts[b];
                    int cycles = std::max(burst.cycles, 1);
                    while (burstFired_[b] < cycles) {
                        // Repeats are spaced from the burst's time: time 1, interval 0.5 and three
                        // cycles fire at 1, 1.5 and 2, several in one step if it spans them.
                        float at = burst.time + static_cast<float>(burstFired_[b]) * std::max(burst.interval, 0.f);
                        // A burst at the very end of a cycle still fires in it.
                        if (!(at < to || (to >= duration && at <= to))) break;
                        Emit(burst.count);
                        ++burstFired_[b];
                    }
                }
            }
            time_ = to;
            step -= part;
            if (duration <= 0 || time_ >= duration) {
                if (loop && duration > 0) {
                    time_ = 0;
                    burstFired_.assign(bursts.size(), 0);
                } else {
                    emitting_ = false;
                }
            }
            if (part <= 0 && !loop) break;
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

Bounds ParticleSystem::WorldBounds() const {
    Bounds b(transform()->Position(), Vec3(0));
    float size = 0;
    for (const Particle& p : particles_) {
        b.Encapsulate(p.position);
        size = std::max(size, p.size);
    }
    // Positions cover only the particles' centres, so the box grows by the largest current size.
    b.Expand(size);
    return b;
}

}  // namespace isle
