#pragma once
// A shape from a mesh: its convex hull, or the triangles themselves (for static and kinematic
// objects). Triangles come in sub-mesh lists so a ray hit's triangle index tells the sub-mesh.

#include <vector>

#include "physics/Collider.h"

namespace isle {

class MeshCollider : public Collider {
public:
    bool convex = false;
    std::vector<Vec3> vertices;
    // Per sub-mesh, three vertex indices a triangle. Triangle indices run across them in order.
    std::vector<std::vector<int>> subMeshes;

    MeshCollider();
    ~MeshCollider() override;

    // Replaces the mesh; the shape is rebuilt at the next step.
    void SetMesh(std::vector<Vec3> verts, std::vector<std::vector<int>> triangles);
    // Call after editing `vertices` or `subMeshes` in place.
    void MarkMeshChanged() { ++version_; }
    int TriangleCount() const;
    // The sub-mesh a triangle index belongs to, or -1.
    int SubMeshOfTriangle(int triangleIndex) const;
    // The index across all sub-meshes of triangle `triangle` of sub-mesh `subMesh`.
    int GlobalTriangleIndex(int subMesh, int triangle) const;

    Bounds LocalBounds() const override;
    btCollisionShape* MakeShape(const Vec3& scale) const override;
    ShapeKey Key() const override;
    bool IsConcave() const override { return !convex; }
    // The shape is built in the object's own space.
    Vec3 LocalCenter() const override { return {0, 0, 0}; }

private:
    uint64_t version_ = 0;
};

}  // namespace isle
