/*
 * Holds a mesh as vertices plus one index list per sub-mesh and turns it into a Bullet shape.
 * `SetMesh` replaces the data and moves the version on, which changes `Key()`. `MakeShape` gives a
 * convex hull or a triangle mesh that owns its copy of the data, so later edits here do not reach
 * a shape already built. The triangle lookups count sub-meshes in the same order.
 */
#include "physics/MeshCollider.h"

#include <algorithm>

#include "physics/PhysicsInternal.h"

namespace isle {

namespace {
// Bullet reads the triangles from the arrays while the shape lives, so the shape keeps them.
struct MeshData {
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array = std::make_unique<btTriangleIndexVertexArray>();
};

// `MeshData` is the first base so that the array exists before Bullet's constructor reads it and
// outlives Bullet's part on destruction.
class OwnedMeshShape : private MeshData, public btBvhTriangleMeshShape {
public:
    explicit OwnedMeshShape(MeshData data)
        : MeshData(std::move(data)), btBvhTriangleMeshShape(MeshData::array.get(), true) {}
};

class ScaledMeshShape : public btScaledBvhTriangleMeshShape {
public:
    // The base takes the raw pointer before `inner` is moved into the member; the mesh shape
    // itself stays at the same address.
    ScaledMeshShape(std::unique_ptr<OwnedMeshShape> inner, const btVector3& scale)
        : btScaledBvhTriangleMeshShape(inner.get(), scale), inner_(std::move(inner)) {}

private:
    std::unique_ptr<OwnedMeshShape> inner_;
};
}  // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::vector<Vec3> verts, std::vector<std::vector<int>> triangles) {
    vertices = std::move(verts);
    subMeshes = std::move(triangles);
    ++version_;
}

int MeshCollider::TriangleCount() const {
    int n = 0;
    for (auto& s : subMeshes) n += static_cast<int>(s.size() / 3);
    return n;
}

// Walks the sub-meshes, taking off each one's count. With counts 4 and 3, triangle 5 becomes 1 in
// sub-mesh 1, and 7 gives -1.
int MeshCollider::SubMeshOfTriangle(int triangleIndex) const {
    if (triangleIndex < 0) return -1;
    for (size_t i = 0; i < subMeshes.size(); ++i) {
        int n = static_cast<int>(subMeshes[i].size() / 3);
        if (triangleIndex < n) return static_cast<int>(i);
        triangleIndex -= n;
    }
    return -1;
}

// The way back: with counts 4 and 3, triangle 1 of sub-mesh 1 is 5. Only `subMesh` is checked, so
// the caller keeps `triangle` in range.
int MeshCollider::GlobalTriangleIndex(int subMesh, int triangle) const {
    if (subMesh < 0 || subMesh >= static_cast<int>(subMeshes.size())) return -1;
    int n = 0;
    for (int i = 0; i < subMesh; ++i) n += static_cast<int>(subMeshes[i].size() / 3);
    return n + triangle;
}

Bounds MeshCollider::LocalBounds() const {
    if (vertices.empty()) return {};
    Vec3 lo = vertices[0], hi = vertices[0];
    for (auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return Bounds::FromMinMax(lo, hi);
}

ShapeKey MeshCollider::Key() const {
    // The version tells apart two meshes with the same counts.
    return {{}, {}, 0, convex ? 1 : 0, version_ * 1000003u + vertices.size() * 31u + subMeshes.size()};
}

btCollisionShape* MeshCollider::MakeShape(const Vec3& scale) const {
    int nv = static_cast<int>(vertices.size());
    // Without triangles the vertices still make a hull, and without vertices a single point at the
    // origin stands in, so the caller gets a shape in every case.
    if (convex || nv == 0 || TriangleCount() == 0) {
        auto* hull = new btConvexHullShape();
        // False puts off the bounds update, which is done once after the last point.
        for (auto& v : vertices) hull->addPoint(detail::ToBt(v), false);
        if (nv == 0) hull->addPoint(btVector3(0, 0, 0), false);
        hull->recalcLocalAabb();
        hull->setLocalScaling(detail::ToBt(glm::abs(scale)));
        return hull;
    }

    // One indexed part per sub-mesh keeps Bullet's part number equal to the sub-mesh. A triangle
    // that points outside the vertex list becomes a degenerate one, so later indices stay true.
    MeshData data;
    data.vertices.reserve(vertices.size() * 3);
    for (auto& v : vertices) data.vertices.insert(data.vertices.end(), {v.x, v.y, v.z});
    std::vector<std::pair<size_t, int>> parts;  // first index, triangle count
    for (auto& s : subMeshes) {
        size_t first = data.indices.size();
        int count = 0;
        // One or two leftover indices are dropped, matching the `size() / 3` of the triangle
        // counts.
        for (size_t i = 0; i + 2 < s.size(); i += 3, ++count) {
            bool ok = s[i] >= 0 && s[i] < nv && s[i + 1] >= 0 && s[i + 1] < nv && s[i + 2] >= 0 && s[i + 2] < nv;
            if (ok)
                data.indices.insert(data.indices.end(), {s[i], s[i + 1], s[i + 2]});
            else
                data.indices.insert(data.indices.end(), {0, 0, 0});
        }
        parts.push_back({first, count});
    }
    // Pointers are taken only now, since `data.indices` may have moved while it grew; that is why
    // `parts` keeps offsets. Moving `data` into the shape afterwards keeps the vectors' buffers,
    // so the pointers stay good.
    for (auto& [first, count] : parts) {
        btIndexedMesh m;
        m.m_numTriangles = count;
        m.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data.indices.data() + first);
        m.m_triangleIndexStride = 3 * sizeof(int);
        m.m_numVertices = nv;
        m.m_vertexBase = reinterpret_cast<const unsigned char*>(data.vertices.data());
        m.m_vertexStride = 3 * sizeof(float);
        m.m_indexType = PHY_INTEGER;
        m.m_vertexType = PHY_FLOAT;
        data.array->addIndexedMesh(m, PHY_INTEGER);
    }
    auto inner = std::make_unique<OwnedMeshShape>(std::move(data));
    if (scale == Vec3(1, 1, 1)) return inner.release();
    // The scale keeps its sign here, unlike the hull's, so a mirrored object gets a mirrored mesh.
    return new ScaledMeshShape(std::move(inner), detail::ToBt(scale));
}

}  // namespace isle
