#pragma once
// A mesh drawn with one material a sub-mesh.

#include "engine/Mesh.h"
#include "engine/Renderer.h"

namespace isle {

class MeshRenderer : public Renderer {
public:
    MeshRef mesh;

    // Sets the mesh and a single material, for builders.
    MeshRenderer& Set(MeshRef m, MaterialRef material) {
        mesh = std::move(m);
        sharedMaterials.assign(1, std::move(material));
        return *this;
    }

    // The mesh's local bounds through the object's transform; a point at the object without a mesh.
    Bounds WorldBounds() const override;
};

}  // namespace isle
