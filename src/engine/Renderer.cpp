/*
 * Keeps a renderer's materials and per-slot overrides, and enters it in or takes it out of the
 * world's RenderScene. Colours are looked up in the overrides first, then in the shared materials.
 * The registered_ flag pairs each Add with one Remove, whichever of OnDisable and OnDestroy gets
 * there first.
 */
#include "engine/Renderer.h"

#include "engine/GameObject.h"
#include "engine/RenderScene.h"

namespace isle {

void Renderer::SetSharedMaterial(MaterialRef m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
    // The slot may now hold a material that others use, so the next material() call has to copy
    // again rather than hand out theirs.
    ownMaterial_ = false;
}

Material* Renderer::material() {
    if (sharedMaterials.empty()) sharedMaterials.push_back(Material::Create("Default", Color::White()));
    if (!ownMaterial_) {
        // A null slot 0 is copied from a default Material, so the returned pointer is not null.
        auto copy = std::make_shared<Material>(sharedMaterials[0] ? *sharedMaterials[0] : Material());
        copy->name += " (Instance)";
        sharedMaterials[0] = std::move(copy);
        ownMaterial_ = true;
    }
    return sharedMaterials[0].get();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, int slot) const {
    if (auto* b = PropertyBlock(slot))
        out = *b;
    else
        out.Clear();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int slot) {
    if (slot < 0) return;
    // An empty block past the end adds nothing, so the vector does not grow for it. Setting slot 2
    // first makes three blocks; slots 0 and 1 stay empty, which PropertyBlock reports as null.
    if (static_cast<size_t>(slot) >= blocks_.size()) {
        if (block.IsEmpty()) return;
        blocks_.resize(slot + 1);
    }
    blocks_[slot] = block;
}

bool Renderer::HasPropertyBlock(int slot) const { return PropertyBlock(slot) != nullptr; }

const MaterialPropertyBlock* Renderer::PropertyBlock(int slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= blocks_.size() || blocks_[slot].IsEmpty()) return nullptr;
    return &blocks_[slot];
}

Color Renderer::GetEffectiveColor(int slot, std::string_view property) const {
    if (auto* b = PropertyBlock(slot)) {
        if (b->HasColor(property)) return b->GetColor(property);
        // Either name of the main colour reaches the other.
        if (Material::IsMainColor(property)) {
            if (b->HasColor(prop::BaseColor)) return b->GetColor(prop::BaseColor);
            if (b->HasColor(prop::Color)) return b->GetColor(prop::Color);
        }
    }
    if (slot >= 0 && static_cast<size_t>(slot) < sharedMaterials.size() && sharedMaterials[slot])
        return sharedMaterials[slot]->GetColor(property);
    return Color::White();
}

// A box without size at the object's position, unless a subclass overrides it.
Bounds Renderer::WorldBounds() const { return Bounds(transform()->Position(), Vec3(0)); }

void Renderer::OnEnable() {
    if (!registered_) {
        world().GetSystem<RenderScene>().Add(this);
        registered_ = true;
    }
}

void Renderer::OnDisable() {
    if (registered_) {
        if (auto* s = world().FindSystem<RenderScene>()) s->Remove(this);
        registered_ = false;
    }
    if (visible_) {
        visible_ = false;
        // Switching only the renderer off hides it from the cameras; the next visibility pass tells
        // its object, unless the object was deactivated or destroyed meanwhile.
        if (gameObject()->activeInHierarchy())
            if (auto* s = world().FindSystem<RenderScene>()) s->hiddenByDisable_.emplace_back(gameObject());
    }
}

void Renderer::OnDestroy() {
    // Does nothing when OnDisable has already taken the renderer out.
    if (registered_) {
        if (auto* s = world().FindSystem<RenderScene>()) s->Remove(this);
        registered_ = false;
    }
}

}  // namespace isle
