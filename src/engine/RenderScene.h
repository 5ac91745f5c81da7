#pragma once
// What a world has to draw: its enabled cameras, renderers, line, trail and particle renderers.
// Once a frame, in the drawing step, it records the trails and decides which renderers some
// camera sees, calling OnBecameVisible / OnBecameInvisible on the components of their objects.
// Particles advance with the animators. Works the same with or without a window.

#include <cstdint>
#include <vector>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Renderer.h"
#include "engine/World.h"

namespace isle {

class Camera;
class TrailRenderer;
class ParticleSystem;

class RenderScene : public WorldSystem {
public:
    // Room for a busy level from the start, so a trail or effect switched on in play grows nothing.
    explicit RenderScene(World& w) : WorldSystem(w) {
        cameras_.reserve(8);
        renderers_.reserve(1024);
        tested_.reserve(1024);
        particles_.reserve(64);
        trails_.reserve(64);
        frusta_.reserve(8);
        lastFrusta_.reserve(8);
        masks_.reserve(8);
        lastMasks_.reserve(8);
    }

    // Enabled cameras in the order they were enabled.
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    // Enabled cameras in drawing order: lowest depth first, ties in enabling order.
    void CamerasByDepth(std::vector<Camera*>& out) const;
    // Enabled renderers of every kind (meshes, lines, trails, particles).
    const std::vector<Renderer*>& Renderers() const { return renderers_; }
    template <class T> void RenderersOfType(std::vector<T*>& out) const {
        for (Renderer* r : renderers_)
            if (auto* t = dynamic_cast<T*>(r)) out.push_back(t);
    }

    // The visibility pass on its own, for tests and tools; OnDraw runs it every frame.
    void UpdateVisibility();

    // Seeds for effects' own random sequences: the same in every run, apart from the game's.
    uint64_t NextSeed() { return 0x9E3779B97F4A7C15ull * ++seeds_ | 1; }

    void OnAnimate(float dt) override;
    void OnDraw() override;

private:
    friend class Camera;
    friend class Renderer;
    friend class TrailRenderer;
    friend class ParticleSystem;
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);
    void Add(TrailRenderer* t);
    void Remove(TrailRenderer* t);

    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<ParticleSystem*> particles_;
    std::vector<TrailRenderer*> trails_;
    std::vector<Ref<Renderer>> changed_;  // reused every pass
    std::vector<Frustum> frusta_;         // each camera's, built once a pass
    // Last pass's views (frusta and culling masks, in camera order): while they stay, a renderer
    // whose bounds and layer stay is seen as it was, without testing it again.
    std::vector<Frustum> lastFrusta_;
    std::vector<int> masks_, lastMasks_;
    // What the pass last tested and found for each renderer, beside renderers_ in the same order.
    struct Tested {
        Bounds bounds;
        int layer = 0;
        bool seen = false;
        bool valid = false;
    };
    std::vector<Tested> tested_;
    std::vector<Ref<GameObject>> hiddenByDisable_;
    uint64_t seeds_ = 0;
};

}  // namespace isle
