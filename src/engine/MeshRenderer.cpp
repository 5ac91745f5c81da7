#include "engine/MeshRenderer.h"

#include "engine/Transform.h"

namespace isle {

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh) return Renderer::WorldBounds();
    return mesh->bounds.Transformed(transform()->LocalToWorldRef());
}

}  // namespace isle
