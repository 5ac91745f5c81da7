#pragma once
// Short-lived sparks, coins and smoke, simulated headless (with the animators, on game time) so
// the renderer only draws the live particles and tests can count them.

#include <cstdint>
#include <vector>

#include "engine/Renderer.h"

namespace isle {

struct MinMax {
    float min = 0, max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0;     // seconds into the cycle
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

enum class ParticleShape { Point, Sphere, Cone };

struct Particle {
    Vec3 position;  // world space
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    Color startColor;
    float size = 1;  // now, after the size-over-lifetime change
    Color color;     // now, after the colour-over-lifetime change
};

class ParticleSystem : public Renderer {
public:
    // Main
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;  // plays each time the object becomes active
    MinMax startDelay = 0;
    MinMax startLifetime = 5;
    MinMax startSpeed = 5;
    MinMax startSize = 1;
    Color startColor = Color::White();
    Color startColor2 = Color::White();  // each particle takes a colour between the two
    float gravityModifier = 0;           // times the world's gravity (9.81 down)
    int maxParticles = 1000;
    // Emission
    bool emissionEnabled = true;
    float rateOverTime = 10;  // particles a second
    std::vector<ParticleBurst> bursts;
    // Shape
    ParticleShape shape = ParticleShape::Cone;  // cones open along the object's forward
    float shapeAngle = 25;                      // degrees
    float shapeRadius = 1;
    // Over the lifetime
    float endSizeMultiplier = 1;    // size at death as a multiple of the start size
    float endAlphaMultiplier = 1;   // alpha at death as a multiple of the start alpha
    bool playWithChildren = true;   // Play/Stop also reach particle systems below this one

    void Play();
    void Stop(bool clear = false);  // stops emitting; live particles finish unless cleared
    void Pause() { paused_ = true; }
    void Clear() { particles_.clear(); }
    // Emits now, whether playing or not.
    void Emit(int count);
    // Playing: started and neither stopped nor finished (a finished one-shot plays on while its
    // particles live). IsAlive also counts the particles a stopped system leaves behind.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    float time() const { return time_; }  // seconds into the current cycle

    // One simulation step; the render scene calls it once a frame with the game's frame time.
    void Simulate(float dt);

    Bounds WorldBounds() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlaySelf();
    void StopSelf(bool clear);
    void EmitOne();
    float Rand01();
    float Rand(const MinMax& r) { return r.min + (r.max - r.min) * Rand01(); }

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float time_ = 0;
    float delayLeft_ = 0;
    float emitCarry_ = 0;
    std::vector<int> burstFired_;  // cycles already fired, one a burst
    uint64_t rng_ = 0;
};

}  // namespace isle
