/*
 * Keeps the registered cameras, renderers, particle systems and trails, and runs their shared work
 * each frame. OnAnimate steps the particles; OnDraw samples the trails, then finds which renderers
 * at least one camera sees. The answers are cached in tested_, which runs parallel to renderers_,
 * so the two must grow and shrink together. Visibility hooks are called outside the test loop,
 * since they may alter these lists.
 */
#include "engine/RenderScene.h"

#include <algorithm>
#include <cstring>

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
void RenderScene::Add(Renderer* r) {
    if (std::find(renderers_.begin(), renderers_.end(), r) != renderers_.end()) return;
    renderers_.push_back(r);
    tested_.emplace_back();
}
void RenderScene::Remove(Renderer* r) {
    auto it = std::find(renderers_.begin(), renderers_.end(), r);
    if (it == renderers_.end()) return;
    // Erased first, while the iterator into renderers_ is still valid for working out the shared
    // index.
    tested_.erase(tested_.begin() + (it - renderers_.begin()));
    renderers_.erase(it);
}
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
    // Indexing with a reread size lets the list grow during a step; a removed system leaves a null
    // that is skipped here and erased afterwards.
    for (size_t i = 0; i < particles_.size(); ++i)
        if (particles_[i]) particles_[i]->Simulate(dt);
    std::erase(particles_, nullptr);
}

namespace {
void TellVisibility(GameObject* go, bool seen) {
    // The size is read again on each turn because a hook may add components.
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
    // Last frame's views become the ones to compare with, and swapping reuses both buffers instead
    // of allocating.
    std::swap(frusta_, lastFrusta_);
    std::swap(masks_, lastMasks_);
    frusta_.clear();
    masks_.clear();
    for (Camera* c : cameras_) {
        frusta_.push_back(c->ViewFrustum());
        masks_.push_back(c->cullingMask);
    }
    // Cameras are compared by position in the list, so a changed order also counts as new views.
    // With no cameras the byte compare is skipped, as the data pointers may be null.
    const bool sameViews = frusta_.size() == lastFrusta_.size() && masks_ == lastMasks_ &&
                           (frusta_.empty() ||
                            std::memcmp(frusta_.data(), lastFrusta_.data(), frusta_.size() * sizeof(Frustum)) == 0);
    for (size_t k = 0; k < renderers_.size(); ++k) {
        Renderer* r = renderers_[k];
        const Bounds b = r->WorldBounds();
        const int layer = r->gameObject()->layer;
        Tested& t = tested_[k];
        // Retests only when the views, the layer or the box changed. The byte compare can report a
        // difference between equal values such as 0 and -0, which merely costs one more test.
        if (!sameViews || !t.valid || t.layer != layer || std::memcmp(&t.bounds, &b, sizeof(Bounds)) != 0) {
            bool seen = false;
            for (size_t i = 0; i < cameras_.size(); ++i)
                if (cameras_[i]->DrawsLayer(layer) && frusta_[i].Sees(b)) {
                    seen = true;
                    break;
                }
            t = {b, layer, seen, true};
        }
        const bool seen = t.seen;
        // Compared with the renderer's own flag, not the cached answer, so a flag changed
        // elsewhere is corrected even when the test was skipped.
        if (seen != r->visible_) {
            r->visible_ = seen;
            changed_.emplace_back(r);
        }
    }
    // Hooks run after the pass, so they may switch renderers and cameras freely.
    for (size_t i = 0; i < changed_.size(); ++i) {
        Renderer* r = changed_[i].Get();
        // An earlier hook may have destroyed this renderer, in which case its Ref reads empty.
        if (!r) continue;
        // Sent once per changed renderer, so an object with two that change together is told
        // twice.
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
