#pragma once
// Base of everything drawn in the world: material slots, per-slot colour overrides and whether some
// camera sees it. Subclasses say how far they reach (WorldBounds).

#include <string_view>
#include <vector>

#include "engine/Bounds.h"
#include "engine/Component.h"
#include "engine/Material.h"

namespace isle {

class Renderer : public Component {
public:
    Renderer() { receivesFrameHooks_ = false; }

    std::vector<MaterialRef> sharedMaterials;  // one a sub-mesh
    bool castShadows = true;
    bool receiveShadows = true;

    MaterialRef sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(MaterialRef m);  // slot 0
    // This renderer's own copy of slot 0, made on first use; the shared one is left alone.
    Material* material();

    // Copies the slot's overrides into `out` (empty when it has none).
    void GetPropertyBlock(MaterialPropertyBlock& out, int slot = 0) const;
    // An empty block removes the slot's overrides.
    void SetPropertyBlock(const MaterialPropertyBlock& block, int slot = 0);
    bool HasPropertyBlock(int slot = 0) const;
    // The slot's overrides or null, for drawing.
    const MaterialPropertyBlock* PropertyBlock(int slot) const;

    // What the slot shows: the override if set, else the shared material's value; white without a material.
    Color GetEffectiveColor(int slot = 0, std::string_view property = prop::BaseColor) const;

    // Some enabled camera's view held this renderer at the last visibility pass.
    bool isVisible() const { return visible_; }
    virtual Bounds WorldBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class RenderScene;
    std::vector<MaterialPropertyBlock> blocks_;
    bool visible_ = false;
    bool registered_ = false;
    bool ownMaterial_ = false;
};

}  // namespace isle
