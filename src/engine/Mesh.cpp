/*
 * Generates the primitive shapes and maintains the derived data of any mesh. A Builder collects
 * vertices, normals and one index list, then Done moves the list into a sub-mesh and computes the
 * bounds. Round shapes go through Lathe or Disc, and Tri fixes the winding for all of them. The
 * public getters build each primitive on first use and share that instance afterwards. Custom
 * meshes go through Create, which drops bad triangles before deriving anything else.
 */
#include "engine/Mesh.h"

#include <cmath>

namespace isle {

namespace {

constexpr float kPi = 3.14159265f;

// Builds the shared primitives; each adds triangles so that cross(b - a, c - a) points outwards.
struct Builder {
    std::shared_ptr<Mesh> m = std::make_shared<Mesh>();
    std::vector<uint32_t> tris;

    // Pushes to both arrays together, which keeps one normal a vertex; the returned index is what
    // Tri and Quad take.
    uint32_t Vertex(const Vec3& p, const Vec3& n) {
        m->vertices.push_back(p);
        m->normals.push_back(n);
        return static_cast<uint32_t>(m->vertices.size() - 1);
    }
    // Adds a triangle, flipping it when its winding disagrees with the wanted outward direction.
    void Tri(uint32_t a, uint32_t b, uint32_t c, const Vec3& outward) {
        const auto& v = m->vertices;
        Vec3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
        // Callers can therefore list corners in either direction, provided outward lies on the
        // right side of the face.
        if (glm::dot(n, outward) < 0) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vec3& outward) {
        // Split along the a-c diagonal, so the corners must follow the outline in order, either
        // way round.
        Tri(a, b, c, outward);
        Tri(a, c, d, outward);
    }
    MeshRef Done(std::string name) {
        m->name = std::move(name);
        // The index list is moved out, so a Builder is good for one mesh.
        m->subMeshes.push_back(std::move(tris));
        m->RecalculateBounds();
        return m;
    }
};

// A lathe around y: rings of (radius, y) with their normals' (radial, y) parts.
void Lathe(Builder& b, const std::vector<Vec3>& profile, int segments) {
    // profile entries: x = radius, y = height, z unused; normals from neighbouring points.
    const int rings = static_cast<int>(profile.size());
    std::vector<Vec2> normals2(rings);
    // The tangent runs from the previous ring to the next; clamped indices make it one-sided at
    // the ends. Turning (dx, dy) into (dy, -dx) points away from the axis only if the profile
    // climbs: a vertical step (0, 1) gives (1, 0).
    for (int i = 0; i < rings; ++i) {
        Vec2 prev(profile[std::max(i - 1, 0)].x, profile[std::max(i - 1, 0)].y);
        Vec2 next(profile[std::min(i + 1, rings - 1)].x, profile[std::min(i + 1, rings - 1)].y);
        Vec2 t = next - prev;
        Vec2 n(t.y, -t.x);  // outward for a profile going up
        float len = glm::length(n);
        // Coinciding neighbours give no tangent, so the normal falls back to straight up or down
        // by the ring's height.
        normals2[i] = len > 0 ? n / len : Vec2(0, profile[i].y > 0 ? 1 : -1);
    }
    const uint32_t base = static_cast<uint32_t>(b.m->vertices.size());
    for (int r = 0; r < rings; ++r) {
        // Runs one past the last segment, repeating the first column at the seam. With 24 segments
        // a ring has 25 vertices, so cells can use i0 + 1 without wrapping.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vec3 dir(std::cos(a), 0, std::sin(a));
            Vec3 p = dir * profile[r].x + Vec3(0, profile[r].y, 0);
            Vec3 n = glm::normalize(dir * normals2[r].x + Vec3(0, normals2[r].y, 0));
            b.Vertex(p, n);
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // Corners in outline order: i0 and i1 on the lower ring, i2 and i3 above them.
            uint32_t i0 = base + r * stride + s, i1 = i0 + 1, i2 = i0 + stride + 1, i3 = i0 + stride;
            const auto& v = b.m->vertices;
            Vec3 mid = (v[i0] + v[i1] + v[i2] + v[i3]) * 0.25f;
            Vec3 out = b.m->normals[i0] + b.m->normals[i2];
            // If the two normals cancel out, the direction from the axis to the cell's centre
            // stands in.
            if (glm::length(out) < 1e-6f) out = Vec3(mid.x, 0, mid.z);
            // Degenerate triangles at the poles are skipped.
            if (glm::length(glm::cross(v[i1] - v[i0], v[i2] - v[i0])) > 1e-9f) b.Tri(i0, i1, i2, out);
            // At the top pole i2 and i3 meet and this triangle collapses; at the bottom i0 and i1
            // meet and the other one does. The float cosine is not exactly 0 there, hence a small
            // threshold instead of a test for zero.
            if (glm::length(glm::cross(v[i2] - v[i0], v[i3] - v[i0])) > 1e-9f) b.Tri(i0, i2, i3, out);
        }
    }
}

void Disc(Builder& b, float y, float radius, int segments, const Vec3& normal) {
    uint32_t centre = b.Vertex({0, y, 0}, normal);
    uint32_t first = static_cast<uint32_t>(b.m->vertices.size());
    for (int s = 0; s < segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        b.Vertex({std::cos(a) * radius, y, std::sin(a) * radius}, normal);
    }
    // All normals are equal, so no seam column is needed; the modulo joins the last rim vertex to
    // the first.
    for (int s = 0; s < segments; ++s)
        b.Tri(centre, first + s, first + (s + 1) % segments, normal);
}

MeshRef MakeCube() {
    Builder b;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.f, -1.f}) {
            Vec3 n = axes[axis] * sign;
            Vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            Vec3 c = n * 0.5f;
            // Each face gets four vertices of its own, 24 in total, because a shared corner could
            // hold only one normal and the edges would shade round. For sign -1 this corner order
            // winds inwards, and Tri flips it.
            uint32_t a = b.Vertex(c - u * 0.5f - v * 0.5f, n);
            uint32_t bb = b.Vertex(c + u * 0.5f - v * 0.5f, n);
            uint32_t cc = b.Vertex(c + u * 0.5f + v * 0.5f, n);
            uint32_t d = b.Vertex(c - u * 0.5f + v * 0.5f, n);
            b.Quad(a, bb, cc, d, n);
        }
    }
    return b.Done("Cube");
}

MeshRef MakeSphere() {
    Builder b;
    std::vector<Vec3> profile;
    const int rings = 16;
    for (int i = 0; i <= rings; ++i) {
        // Latitude climbs from -90 to 90 degrees in 17 rings, the upward order Lathe needs for
        // outward normals. Cosine gives the radius and sine the height.
        float a = -kPi / 2 + kPi * static_cast<float>(i) / rings;
        profile.push_back({std::cos(a) * 0.5f, std::sin(a) * 0.5f, 0});
    }
    Lathe(b, profile, 24);
    return b.Done("Sphere");
}

MeshRef MakeCapsule() {
    Builder b;
    std::vector<Vec3> profile;
    const int cap = 8;
    for (int i = 0; i <= cap; ++i) {  // bottom half-sphere
        float a = -kPi / 2 + (kPi / 2) * static_cast<float>(i) / cap;
        profile.push_back({std::cos(a) * 0.5f, -0.5f + std::sin(a) * 0.5f, 0});
    }
    // The widest ring appears twice, at y = -0.5 and y = 0.5; the cells Lathe builds between those
    // two form the straight side.
    for (int i = 0; i <= cap; ++i) {  // top half-sphere
        float a = (kPi / 2) * static_cast<float>(i) / cap;
        profile.push_back({std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f, 0});
    }
    Lathe(b, profile, 24);
    return b.Done("Capsule");
}

MeshRef MakeCylinder() {
    Builder b;
    // Two rings of their own so the side keeps flat-shaded caps apart.
    const int seg = 24;
    const uint32_t base = static_cast<uint32_t>(b.m->vertices.size());
    for (float y : {-1.f, 1.f})
        for (int s = 0; s <= seg; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / seg;
            Vec3 dir(std::cos(a), 0, std::sin(a));
            b.Vertex(dir * 0.5f + Vec3(0, y, 0), dir);
        }
    for (int s = 0; s < seg; ++s) {
        // The upper ring starts seg + 1 = 25 vertices after the lower one, so s = 0 uses 0, 1, 26
        // and 25.
        uint32_t i0 = base + s, i1 = i0 + 1, i2 = i1 + seg + 1, i3 = i0 + seg + 1;
        // The half step aims at the middle of the facet, which is its true outward direction.
        float a = 2 * kPi * (static_cast<float>(s) + 0.5f) / seg;
        b.Quad(i0, i1, i2, i3, {std::cos(a), 0, std::sin(a)});
    }
    // The caps add their own rim vertices with vertical normals; reusing the side's radial ones
    // would blur the edge.
    Disc(b, 1, 0.5f, seg, {0, 1, 0});
    Disc(b, -1, 0.5f, seg, {0, -1, 0});
    return b.Done("Cylinder");
}

MeshRef MakePlane() {
    Builder b;
    const int cells = 10;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            b.Vertex({-5.f + static_cast<float>(x), 0, -5.f + static_cast<float>(z)}, {0, 1, 0});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // A row holds 11 vertices, so the cell at x = 0, z = 1 uses 11, 12, 23 and 22. The
            // whole grid has 121 vertices and 200 triangles.
            uint32_t i0 = z * (cells + 1) + x, i1 = i0 + 1, i2 = i1 + cells + 1, i3 = i0 + cells + 1;
            b.Quad(i0, i1, i2, i3, {0, 1, 0});
        }
    return b.Done("Plane");
}

MeshRef MakeQuad() {
    Builder b;
    Vec3 n{0, 0, -1};
    uint32_t a = b.Vertex({-0.5f, -0.5f, 0}, n), c1 = b.Vertex({0.5f, -0.5f, 0}, n);
    uint32_t c2 = b.Vertex({0.5f, 0.5f, 0}, n), d = b.Vertex({-0.5f, 0.5f, 0}, n);
    b.Quad(a, c1, c2, d, n);
    return b.Done("Quad");
}

}  // namespace

size_t Mesh::TriangleCount() const {
    size_t n = 0;
    for (auto& s : subMeshes) n += s.size() / 3;
    return n;
}

void Mesh::RecalculateBounds() {
    // An empty mesh gets default bounds, as there is no first vertex to start from.
    if (vertices.empty()) {
        bounds = Bounds();
        return;
    }
    Vec3 mn = vertices[0], mx = vertices[0];
    for (auto& v : vertices) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3(0));
    for (auto& sub : subMeshes)
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            uint32_t a = sub[i], b = sub[i + 1], c = sub[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            // Left unnormalised on purpose: its length is twice the triangle's area, so larger
            // triangles pull the shared normal harder.
            Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    for (auto& n : normals) {
        float len = glm::length(n);
        // Vertices without a usable triangle, or whose contributions cancel, get up, so each
        // normal still has a direction.
        n = len > 0 ? n / len : Vec3(0, 1, 0);
    }
}

size_t Mesh::RemoveBadTriangles() {
    size_t removed = 0;
    for (auto& sub : subMeshes) {
        std::vector<uint32_t> kept;
        kept.reserve(sub.size());
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            if (sub[i] < vertices.size() && sub[i + 1] < vertices.size() && sub[i + 2] < vertices.size())
                kept.insert(kept.end(), {sub[i], sub[i + 1], sub[i + 2]});
            else
                ++removed;
        }
        // One or two leftover indices count as a single removal: a list of 7 valid indices keeps
        // two triangles and adds 1.
        removed += (sub.size() % 3) ? 1 : 0;  // a dangling partial triangle
        sub = std::move(kept);
    }
    return removed;
}

std::shared_ptr<Mesh> Mesh::Create(std::string name, std::vector<Vec3> vertices, std::vector<uint32_t> triangles,
                                   std::vector<Vec3> normals) {
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    m->vertices = std::move(vertices);
    m->subMeshes.push_back(std::move(triangles));
    m->RemoveBadTriangles();
    // Normals are accepted only with exactly one for each vertex; any other count is discarded and
    // all are recomputed.
    if (normals.size() == m->vertices.size())
        m->normals = std::move(normals);
    else
        m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

namespace {
// Made here, not shared yet: marking it is safe.
MeshRef Closed(MeshRef m) {
    std::const_pointer_cast<Mesh>(m)->closed = true;
    return m;
}
}  // namespace

MeshRef Mesh::Cube() {
    // A function-local static is initialised once, even with several threads calling, and its
    // shared_ptr keeps the mesh alive until the program ends.
    static const MeshRef m = Closed(MakeCube());
    return m;
}
MeshRef Mesh::Sphere() {
    static const MeshRef m = Closed(MakeSphere());
    return m;
}
MeshRef Mesh::Capsule() {
    static const MeshRef m = Closed(MakeCapsule());
    return m;
}
MeshRef Mesh::Cylinder() {
    static const MeshRef m = Closed(MakeCylinder());
    return m;
}
MeshRef Mesh::Plane() {
    // Not marked closed: a flat sheet can be seen from behind, so its back faces must not be
    // skipped. The same goes for Quad.
    static const MeshRef m = MakePlane();
    return m;
}
MeshRef Mesh::Quad() {
    static const MeshRef m = MakeQuad();
    return m;
}

}  // namespace isle
