#pragma once
// A mesh drawn with one material a sub-mesh.

#include <cstdint>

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

private:
    // The last bounds worked out, kept while the pose and the mesh's bounds are the same: most of a
    // level's scenery never moves, and the visibility pass and the renderer ask every frame.
    struct Kept {
        uint32_t poseVersion = 0;  // a transform's first pose is version 1
        Bounds local;
        Bounds world;
    };
    mutable Kept kept_;
};

}  // namespace isle
