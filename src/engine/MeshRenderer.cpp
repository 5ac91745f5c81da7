/*
 * Answers bounds queries from a cache checked by value, so swapping in a mesh with equal bounds
 * keeps the entry; the initial version 0 forces the first computation.
 */
#include "engine/MeshRenderer.h"

#include <cstring>

#include "engine/Transform.h"

namespace isle {

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh) return Renderer::WorldBounds();
    const Transform* t = transform();
    const uint32_t version = t->PoseVersion();
    if (version != kept_.poseVersion || std::memcmp(&kept_.local, &mesh->bounds, sizeof(Bounds)) != 0) {
        kept_.poseVersion = version;
        kept_.local = mesh->bounds;
        kept_.world = mesh->bounds.Transformed(t->LocalToWorldRef());
    }
    return kept_.world;
}

}  // namespace isle
