#pragma once
// Triangle meshes: the shared primitive shapes characters and islands are built from, and custom
// meshes made by content. Triangles wind so that cross(b - a, c - a) points out of the surface
// (clockwise seen from outside, in the engine's y-up, z-forward, x-right frame).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Bounds.h"
#include "engine/Math.h"

namespace isle {

class Mesh;
using MeshRef = std::shared_ptr<const Mesh>;

class Mesh {
public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;                        // one a vertex; empty until computed
    std::vector<std::vector<uint32_t>> subMeshes;     // triangle index lists, one a material slot
    Bounds bounds;                                    // local, from the vertices
    // A closed surface only ever seen from outside: the renderer skips its back faces.
    bool closed = false;

    int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
    size_t TriangleCount() const;

    void RecalculateBounds();
    // Smooth normals from the triangles around each vertex.
    void RecalculateNormals();
    // Drops triangles whose indices point past the vertices; returns how many went.
    size_t RemoveBadTriangles();

    // A mesh of one sub-mesh; normals and bounds are computed when not given.
    static std::shared_ptr<Mesh> Create(std::string name, std::vector<Vec3> vertices, std::vector<uint32_t> triangles,
                                        std::vector<Vec3> normals = {});

    // Shared unit primitives, centred on the origin.
    static MeshRef Cube();      // 1 × 1 × 1
    static MeshRef Sphere();    // diameter 1
    static MeshRef Capsule();   // height 2 along y, diameter 1
    static MeshRef Cylinder();  // height 2 along y, diameter 1
    static MeshRef Plane();     // 10 × 10 on xz, facing up
    static MeshRef Quad();      // 1 × 1 on xy, facing -z (towards a default camera)
};

}  // namespace isle
