#include "engine/RenderScene.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/TrailRenderer.h"

namespace isle {

namespace {
template <class T> void AddOnce(std::vector<T*>& v, T* p) {
    if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
// Keeps the order: cameras and renderers are drawn in it.
template <class T> void RemoveKeepingOrder(std::vector<T*>& v, T* p) {
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) v.erase(it);
}
}  // namespace

void RenderScene::Add(Camera* c) { AddOnce(cameras_, c); }
void RenderScene::Remove(Camera* c) { RemoveKeepingOrder(cameras_, c); }
void RenderScene::Add(Renderer* r) { AddOnce(renderers_, r); }
void RenderScene::Remove(Renderer* r) { RemoveKeepingOrder(renderers_, r); }
void RenderScene::Add(ParticleSystem* p) { AddOnce(particles_, p); }
void RenderScene::Remove(ParticleSystem* p) {
    auto it = std::find(particles_.begin(), particles_.end(), p);
    if (it != particles_.end()) *it = nullptr;  // compacted after the step, which may be under way
}
void RenderScene::Add(TrailRenderer* t) { AddOnce(trails_, t); }
void RenderScene::Remove(TrailRenderer* t) { RemoveKeepingOrder(trails_, t); }

void RenderScene::CamerasByDepth(std::vector<Camera*>& out) const {
    out.assign(cameras_.begin(), cameras_.end());
    // Insertion sort: a handful of cameras, ties kept in enabling order, and no buffer to allocate.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t k = i; k > 0 && out[k]->depth < out[k - 1]->depth; --k) std::swap(out[k], out[k - 1]);
}

void RenderScene::OnAnimate(float dt) {
    for (size_t i = 0; i < particles_.size(); ++i)
        if (particles_[i]) particles_[i]->Simulate(dt);
    std::erase(particles_, nullptr);
}

namespace {
void TellVisibility(GameObject* go, bool seen) {
    for (size_t k = 0; k < go->Components().size(); ++k) {
        Component* c = go->Components()[k].get();
        if (c->IsDestroyed()) continue;
        if (seen)
            c->OnBecameVisible();
        else
            c->OnBecameInvisible();
    }
}
}  // namespace

void RenderScene::UpdateVisibility() {
    for (size_t i = 0; i < hiddenByDisable_.size(); ++i) {
        GameObject* go = hiddenByDisable_[i].Get();
        if (go && go->activeInHierarchy()) TellVisibility(go, false);
    }
    hiddenByDisable_.clear();
    changed_.clear();
    frusta_.clear();
    for (Camera* c : cameras_) frusta_.push_back(c->ViewFrustum());
    for (Renderer* r : renderers_) {
        bool seen = false;
        const Bounds b = r->WorldBounds();
        const int layer = r->gameObject()->layer;
        for (size_t i = 0; i < cameras_.size(); ++i)
            if (cameras_[i]->DrawsLayer(layer) && frusta_[i].Sees(b)) {
                seen = true;
                break;
            }
        if (seen != r->visible_) {
            r->visible_ = seen;
            changed_.emplace_back(r);
        }
    }
    // Hooks run after the pass, so they may switch renderers and cameras freely.
    for (size_t i = 0; i < changed_.size(); ++i) {
        Renderer* r = changed_[i].Get();
        if (!r) continue;
        TellVisibility(r->gameObject(), r->visible_);
    }
    changed_.clear();
}

void RenderScene::OnDraw() {
    const float now = static_cast<float>(world().time().time);
    for (size_t i = 0; i < trails_.size(); ++i) trails_[i]->Sample(now);
    UpdateVisibility();
}

}  // namespace isle
