/*
 * Recast turns the level's static colliders into a navigation mesh, Detour answers point and path
 * queries on it, and a Detour crowd moves the agents. Build replaces mesh, query and crowd
 * together and then places every registered agent again. OnUpdate passes transforms, speed limits
 * and arrivals to the crowd, advances it, and writes positions and facings back. Each agent's
 * lastWritten_ ties the two sides together: a transform that differs from it was moved by other
 * code. The static NavMesh functions forward to the world's NavigationWorld.
 */
#include "navigation/NavigationWorld.h"

// [SECTION] level geometry   [SECTION] cutting the mesh   [SECTION] queries   [SECTION] the crowd

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "navigation/NavMesh.h"
#include "navigation/NavigationInternal.h"
#include <recastnavigation/DetourCommon.h>
#include "navigation/NavMeshAgent.h"
#include "physics/Physics.h"

namespace isle {

namespace {
// An agent placed farther than this from the mesh cannot be put on it.
constexpr float kPlacementRange = 4.f;
// Limits both the polygons and the corners of a path in CalculatePath. Detour cuts a longer route
// short and still reports success.
constexpr int kMaxPathPolys = 256;
constexpr unsigned char kSteering = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
}  // namespace

// Queries through this filter see only polygons carrying kWalkFlag, which Build gives to the
// walkable ones.
NavigationWorld::NavigationWorld(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>()) {
    impl_->filter.setIncludeFlags(kWalkFlag);
    agents_.reserve(256);  // the crowd run's largest field and its drops: a bot landing in play grows nothing
}

// Agents may outlive this system; clearing nav_ keeps their OnDisable and other calls from
// reaching a destroyed object.
NavigationWorld::~NavigationWorld() {
    for (NavMeshAgent* a : agents_) {
        a->nav_ = nullptr;
        a->crowdIndex_ = -1;
    }
}

bool NavigationWorld::HasMesh() const { return impl_->mesh != nullptr; }
int NavigationWorld::PolygonCount() const { return impl_->polygons; }
Bounds NavigationWorld::MeshBounds() const { return impl_->bounds; }

// ---------------------------------------------------------------- [SECTION] level geometry

namespace {

// Triangles in the flat layout Recast reads: three floats per vertex, three indices per triangle
// and one area per triangle. `any` tells whether `bounds` has been started.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    Bounds bounds;
    bool any = false;

    int AddVertex(const Vec3& v) {
        // The first vertex starts the box, so the world origin is not drawn into the bounds of a
        // level that lies far from it.
        if (!any) bounds = Bounds(v, Vec3(0));
        else bounds.Encapsulate(v);
        any = true;
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return static_cast<int>(verts.size() / 3) - 1;
    }
    // Ground faces up; `bothSides` also takes a floor wound the other way (authored meshes).
    void AddTriangle(int a, int b, int c, float minUp, bool bothSides) {
        const float* p = verts.data();
        Vec3 va(p[a * 3], p[a * 3 + 1], p[a * 3 + 2]);
        Vec3 vb(p[b * 3], p[b * 3 + 1], p[b * 3 + 2]);
        Vec3 vc(p[c * 3], p[c * 3 + 1], p[c * 3 + 2]);
        // The normal's y divided by its length is the cosine of the slope. A triangle without area
        // has length 0 and gets up = 0 instead of a division by zero.
        Vec3 n = glm::cross(vb - va, vc - va);
        float len = glm::length(n);
        float up = len > 0 ? n.y / len : 0;
        if (bothSides && up < 0) {
            std::swap(b, c);
            up = -up;
        }
        tris.insert(tris.end(), {a, b, c});
        // With maxSlope 45, minUp is about 0.707: a 30 degree slope has up = 0.866 and is
        // walkable, a 60 degree one has 0.5 and is not. Steep triangles are still added, because
        // they block the way as walls.
        areas.push_back(up > minUp ? RC_WALKABLE_AREA : RC_NULL_AREA);
    }
};

// The eight corners of a local box, as world points, wound so that each face looks outward.
void AddBox(Geometry& g, const Mat4& m, const Vec3& centre, const Vec3& size, float minUp) {
    int base = static_cast<int>(g.verts.size() / 3);
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the side on x, y and z: corner 5 (binary 101) is +x, -y, +z.
        // The face table below depends on this numbering.
        Vec3 corner = centre + Vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f) * size;
        g.AddVertex(Vec3(m * Vec4(corner, 1)));
    }
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces) {
        // Each face is split into two triangles sharing the diagonal f[0] to f[2]. bothSides is
        // needed here: AddTriangle's cross product points down for the top face {2, 3, 7, 6} of an
        // upright box, and the flip makes it count as ground.
        g.AddTriangle(base + f[0], base + f[1], base + f[2], minUp, true);
        g.AddTriangle(base + f[0], base + f[2], base + f[3], minUp, true);
    }
}

void GatherStaticColliders(World& world, int layerMask, float minUp, Geometry& g) {
    std::vector<Collider*> colliders;
    world.FindObjectsOfType<Collider>(colliders);
    for (Collider* c : colliders) {
        // Only solid things that stay put shape the mesh. Triggers do not block, and whatever
        // hangs on a rigidbody can move away after the build.
        if (!c->enabled() || c->isTrigger || c->AttachedRigidbody()) continue;
        // The mask has one bit per layer: layer 3 is tested with 1 << 3 = 8.
        if (!(layerMask & (1 << c->gameObject()->layer))) continue;
        Mat4 m = c->transform()->LocalToWorld();
        if (auto* mesh = dynamic_cast<MeshCollider*>(c); mesh && !mesh->convex) {
            // A collider's indices start at 0, so they are shifted by the number of vertices
            // gathered before it. Triangles with an index outside the collider's own vertex list
            // are skipped below.
            int base = static_cast<int>(g.verts.size() / 3);
            for (const Vec3& v : mesh->vertices) g.AddVertex(Vec3(m * Vec4(v, 1)));
            const int count = static_cast<int>(mesh->vertices.size());
            for (const auto& sub : mesh->subMeshes)
                for (size_t i = 0; i + 2 < sub.size(); i += 3)
                    if (sub[i] < count && sub[i + 1] < count && sub[i + 2] < count && sub[i] >= 0 &&
                        sub[i + 1] >= 0 && sub[i + 2] >= 0)
                        g.AddTriangle(base + sub[i], base + sub[i + 1], base + sub[i + 2], minUp, true);
            continue;
        }
        // Boxes as they are; round shapes and hulls by the box around them.
        Bounds local = c->LocalBounds();
        // The box is taken in local space and then transformed, so it turns and scales with its
        // object instead of growing into a world-aligned one.
        AddBox(g, m, local.center, local.size(), minUp);
    }
}

}  // namespace

// ---------------------------------------------------------------- [SECTION] cutting the mesh

namespace {

// Frees a Recast object on leaving scope, so every early return in Build cleans up what was
// allocated before it. Do not copy one: both copies would free the same pointer.
template <class T, void (*Free)(T*)> struct RcPtr {
    T* p;
    ~RcPtr() { Free(p); }
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
};

}  // namespace

// Drops the old mesh before cutting the new one, all within the call. After a failure there is
// therefore no mesh: queries return false and agents stay off it until a later Build succeeds.
bool NavigationWorld::Build() {
    Impl& im = *impl_;
    ++buildCount_;
    // Set for explicit builds as well, so OnUpdate does not start its automatic build after one,
    // even if it failed.
    im.triedAutoBuild = true;
    // Agents leave the old crowd; they are placed on the new mesh at the end.
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->parked_ = false;
    }
    // Crowd and query hold raw pointers into the mesh, so they have to go before it.
    im.crowd.reset();
    im.query.reset();
    im.mesh.reset();
    im.polygons = 0;
    im.bounds = Bounds();

    const NavMeshBuildSettings& s = settings;
    Geometry geo;
    GatherStaticColliders(world(), s.layerMask, std::cos(glm::radians(s.maxSlope)), geo);
    // Shared exit for failures. With no crowd in place, PlaceAgent only clears each agent's slot
    // and parked state.
    auto fail = [&](const char* why) {
        world().console().Write(LogLevel::Warning, std::string("Navigation mesh not built: ") + why,
                                world().time().frameCount);
        for (NavMeshAgent* a : agents_) PlaceAgent(a);
        return false;
    };
    if (!geo.any || geo.tris.empty()) return fail("the level has no static colliders");

    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // World sizes become whole cells, rounded against the agent: height and radius up, climb down.
    // The defaults give 2 / 0.1 = 20, 0.4 / 0.1 = 4 and 0.5 / 0.25 = 2 cells. A height of 2.05
    // would need 21 cells, and a step of 0.45 would still climb only 4.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.stepHeight / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells, so their real size changes with cellSize: at 0.25, 64
    // cells are 4 square units and 400 cells are 25. Smaller isolated regions are dropped, and
    // regions below the second value are merged with neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    Vec3 bmin = geo.bounds.min(), bmax = geo.bounds.max();
    bmax.y += s.agentHeight;  // room over the highest floor
    rcVcopy(cfg.bmin, &bmin.x);
    rcVcopy(cfg.bmax, &bmax.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) return fail("the level is flat to a line");
    // The product is taken in 64 bits so that it cannot overflow before the comparison. At a cell
    // size of 0.25 the limit equals a level of 1000 by 1000 units.
    if (static_cast<long long>(cfg.width) * cfg.height > 4000LL * 4000LL) return fail("the level is too large");

    RcPtr<rcHeightfield, rcFreeHeightField> hf{rcAllocHeightfield()};
    if (!hf.p || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("out of memory");
    if (!rcRasterizeTriangles(&ctx, geo.verts.data(), static_cast<int>(geo.verts.size() / 3), geo.tris.data(),
                              geo.areas.data(), static_cast<int>(geo.areas.size()), *hf, cfg.walkableClimb))
        return fail("the level could not be sampled");
    // Order matters: this pass can turn low obstacles such as kerbs walkable, and the next two
    // then take away ledges and places without headroom. Run last, it could bring back spans they
    // had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf{rcAllocCompactHeightfield()};
    if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return fail("out of memory");
    // The walkable area shrinks by the agent's radius, so a path may follow the mesh edge without
    // the body touching a wall. The distance field comes after this because the regions are grown
    // from it and must see the shrunken area.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("out of memory");
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("out of memory");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("out of memory");

    RcPtr<rcContourSet, rcFreeContourSet> cset{rcAllocContourSet()};
    if (!cset.p || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("out of memory");
    RcPtr<rcPolyMesh, rcFreePolyMesh> pmesh{rcAllocPolyMesh()};
    if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("out of memory");
    RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh{rcAllocPolyMeshDetail()};
    if (!dmesh.p || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("out of memory");
    if (pmesh->npolys == 0) return fail("nothing in the level is walkable");
    // Polygons store their vertex indices in 16 bits, and Detour refuses a tile with this many
    // vertices.
    if (pmesh->nverts >= 0xffff) return fail("the level is too detailed");
    for (int i = 0; i < pmesh->npolys; ++i) {
        // The flag has to be derived first, because the next line overwrites the area it is read
        // from. Filters go by the flag; the area only selects a travel cost.
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.stepHeight;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding volume tree lets nearest-polygon searches skip most of a large mesh.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("the mesh data could not be made");

    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
    // DT_TILE_FREE_DATA makes the loaded mesh the owner of `data`, which it frees when destroyed.
    // If no mesh could be allocated, nobody has taken the buffer, so it is freed here.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        if (!mesh) dtFree(data);
        return fail("the mesh could not be loaded");
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), 2048))) return fail("out of memory");
    // The crowd sizes its neighbour grid and its placement search by the largest radius. Agents
    // registered by now are counted; a wider one added later does not change it.
    float maxRadius = s.agentRadius;
    for (NavMeshAgent* a : agents_) maxRadius = std::max(maxRadius, a->radius);
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
    if (!crowd || !crowd->init(s.maxAgents, maxRadius, mesh.get())) return fail("out of memory");
    // One avoidance setting for everyone: a coarse sampling keeps a big crowd cheap.
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    // Slot 0 is the one agents use, since PlaceAgent leaves the avoidance and filter types of its
    // zeroed parameters at 0.
    crowd->setObstacleAvoidanceParams(0, &avoid);
    // The crowd has filters of its own, and this one must accept the same polygons as
    // impl_->filter, or agents could be placed where they cannot plan a path.
    crowd->getEditableFilter(0)->setIncludeFlags(kWalkFlag);

    // Members are filled only after every step has succeeded. Moving the owners does not move the
    // objects, so the mesh pointers inside query and crowd stay valid.
    im.mesh = std::move(mesh);
    im.query = std::move(query);
    im.crowd = std::move(crowd);
    im.polygons = pmesh->npolys;
    im.bounds = Bounds::FromMinMax(Vec3(pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]),
                                   Vec3(pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]));
    // A new crowd has its slots free again, so it may report being full once more.
    im.warnedFull = false;
    for (NavMeshAgent* a : agents_) PlaceAgent(a);
    return true;
}

// ---------------------------------------------------------------- [SECTION] queries

bool NavigationWorld::SamplePosition(const Vec3& point, float maxDistance, Vec3& out) const {
    if (!impl_->query) return false;
    float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(impl_->query->findNearestPoly(&point.x, ext, &impl_->filter, &ref, nearest)) || !ref)
        return false;
    Vec3 p(nearest[0], nearest[1], nearest[2]);
    // The search covers a box, whose corners reach farther than maxDistance. With a limit of 1, a
    // mesh point 0.9 away on both x and z is found but lies about 1.27 away, so it is refused and
    // `out` stays untouched.
    if (glm::distance(p, point) > maxDistance) return false;
    out = p;
    return true;
}

bool NavigationWorld::NearestPoint(const Vec3& point, Vec3& out) const {
    if (!impl_->query) return false;
    // Within the mesh's box first (cheap), then as far as the point lies from it.
    const Bounds& b = impl_->bounds;
    // The half-size reaches past the far side of the mesh wherever the point is. On an axis with
    // centre 0 and extent 10, a point at 15 gives 15 + 10 + 1 = 26 and searches from -11 to 41.
    // The call therefore fails only without a mesh or without an accepted polygon.
    Vec3 d = glm::abs(point - b.center) + b.extents + Vec3(1);
    float ext[3] = {d.x, d.y, d.z};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(impl_->query->findNearestPoly(&point.x, ext, &impl_->filter, &ref, nearest)) || !ref)
        return false;
    out = Vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

bool NavigationWorld::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    corners.clear();
    Vec3 start, end;
    if (!NearestPoint(from, start) || !NearestPoint(to, end)) return false;
    const dtNavMeshQuery& q = *impl_->query;
    // NearestPoint returns points without their polygons, so a small search around each snapped
    // point finds the polygon references findPath needs.
    float ext[3] = {0.1f, 0.5f, 0.1f};
    dtPolyRef startRef = 0, endRef = 0;
    float tmp[3];
    q.findNearestPoly(&start.x, ext, &impl_->filter, &startRef, tmp);
    q.findNearestPoly(&end.x, ext, &impl_->filter, &endRef, tmp);
    if (!startRef || !endRef) return false;
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    // An unreachable end is no failure to Detour: it returns the way to the closest polygon it
    // found. A true result therefore does not prove that the last corner is at `to`.
    if (dtStatusFailed(q.findPath(startRef, endRef, &start.x, &end.x, &impl_->filter, path, &count, kMaxPathPolys)) ||
        count == 0)
        return false;
    float straight[kMaxPathPolys * 3];
    int n = 0;
    // Pulls the polygon corridor tight into the points where the path bends, start and end
    // included.
    if (dtStatusFailed(q.findStraightPath(&start.x, &end.x, path, count, straight, nullptr, nullptr, &n, kMaxPathPolys)))
        return false;
    for (int i = 0; i < n; ++i) corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return n > 0;
}

// ---------------------------------------------------------------- [SECTION] the crowd

void NavigationWorld::AddAgent(NavMeshAgent* agent) {
    agent->nav_ = this;
    agent->crowdIndex_ = -1;
    agents_.push_back(agent);
    // Without a mesh the agent just waits in the list; the next Build places it, either an
    // explicit one or the first automatic one in OnUpdate.
    if (HasMesh()) PlaceAgent(agent);
}

void NavigationWorld::RemoveAgent(NavMeshAgent* agent) {
    if (agent->crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(agent->crowdIndex_);
    agent->crowdIndex_ = -1;
    // The destination and the stopped state stay with the agent, so when it is enabled again
    // PlaceAgent can take up an unfinished walk.
    agent->parked_ = false;
    agent->nav_ = nullptr;
    std::erase(agents_, agent);
}

void NavigationWorld::PlaceAgent(NavMeshAgent* agent) {
    Impl& im = *impl_;
    // The old slot number is forgotten, not released, so callers must pass an agent without a live
    // slot: a new one, one whose crowd was reset, a parked one or one that was off the mesh.
    agent->crowdIndex_ = -1;
    agent->parked_ = false;
    if (!im.crowd) return;
    Vec3 feet = agent->transform()->Position() - Vec3(0, agent->baseOffset, 0);
    float ext[3] = {kPlacementRange, kPlacementRange, kPlacementRange};
    dtPolyRef ref = 0;
    float nearest[3];
    im.query->findNearestPoly(&feet.x, ext, &im.filter, &ref, nearest);
    const std::string& name = agent->gameObject()->name;
    if (!ref) {
        if (!agent->warned_)
            world().console().Write(LogLevel::Warning,
                                    "NavMeshAgent " + name + " is not on the navigation mesh and cannot move",
                                    world().time().frameCount);
        agent->warned_ = true;
        return;
    }
    Vec3 onMesh(nearest[0], nearest[1], nearest[2]);
    Vec3 off = onMesh - feet;
    // Small shifts pass silently: up to 0.05 sideways, and up to half the agent's height
    // vertically, which is 1 for a height of 2. The agent is moved in either case; warned_ limits
    // it to one message.
    if ((off.x * off.x + off.z * off.z > 0.05f * 0.05f || std::abs(off.y) > agent->height * 0.5f) && !agent->warned_) {
        world().console().Write(LogLevel::Warning, "NavMeshAgent " + name + " was off the navigation mesh; moved onto it",
                                world().time().frameCount);
        agent->warned_ = true;
    }
    dtCrowdAgentParams p{};
    p.radius = agent->radius;
    p.height = agent->height;
    p.maxAcceleration = agent->acceleration;
    p.maxSpeed = agent->speed;
    // Neighbours within a few body widths steer it; farther ones cost time for nothing.
    p.collisionQueryRange = agent->radius * 6.f;
    p.pathOptimizationRange = agent->radius * 30.f;
    p.separationWeight = 2.f;
    p.updateFlags = kSteering;
    p.userData = agent;
    int idx = im.crowd->addAgent(nearest, &p);
    // addAgent returns -1 when all maxAgents slots are taken. Only the first agent turned away
    // from this crowd is reported.
    if (idx < 0) {
        if (!im.warnedFull)
            world().console().Write(LogLevel::Warning, "The navigation crowd is full; NavMeshAgent " + name + " cannot move",
                                    world().time().frameCount);
        im.warnedFull = true;
        return;
    }
    agent->crowdIndex_ = idx;
    agent->currentMaxSpeed_ = agent->speed;
    Vec3 placed = onMesh + Vec3(0, agent->baseOffset, 0);
    if (agent->updatePosition) agent->transform()->SetPosition(placed);
    // Read back from the transform rather than copied from `placed`, so it is also right when
    // updatePosition is off, and the next OnUpdate does not take this placement for an outside
    // move.
    agent->lastWritten_ = agent->transform()->Position();
    // A destination set while the agent was parked, or kept across a rebuild, is requested now
    // that there is a slot.
    if (agent->hasDestination_ && !agent->arrived_) agent->SendRequest();
}

// Puts a parked agent that other code has moved back onto the mesh. An unmoved one costs no
// search, and one with no mesh nearby stays where it was put. The query is used unchecked because
// OnUpdate calls this only with a crowd, and Build sets the two together.
void NavigationWorld::KeepOnMesh(NavMeshAgent* a) {
    Transform* t = a->transform();
    Vec3 pos = t->Position();
    if (glm::distance(pos, a->lastWritten_) <= 1e-4f) return;
    Vec3 feet = pos - Vec3(0, a->baseOffset, 0);
    float ext[3] = {a->radius * 2.f, a->height, a->radius * 2.f};
    dtPolyRef ref = 0;
    float nearest[3];
    impl_->query->findNearestPoly(&feet.x, ext, &impl_->filter, &ref, nearest);
    if (ref && a->updatePosition) t->SetPosition(Vec3(nearest[0], nearest[1] + a->baseOffset, nearest[2]));
    a->lastWritten_ = t->Position();
}

void NavigationWorld::OnUpdate(float dt, float /*unscaledDt*/) {
    Impl& im = *impl_;
    // One automatic attempt, made once an agent exists. A failed one is not repeated every frame.
    if (!im.mesh && !im.triedAutoBuild && !agents_.empty()) Build();
    if (!im.crowd || dt <= 0) return;
    dtCrowd& crowd = *im.crowd;

    // Agents that game code moved are put where it moved them; braking is worked out from the path.
    for (NavMeshAgent* a : agents_) {
        if (a->parked_) {
            KeepOnMesh(a);
            continue;
        }
        if (a->crowdIndex_ < 0) continue;
        dtCrowdAgent* ag = crowd.getEditableAgent(a->crowdIndex_);
        // A stopped agent that has braked leaves the crowd until it walks again: a crowd's followers,
        // moved by game code, would cost the steering of everyone else for nothing.
        if (a->stopped_ && dtVlenSqr(ag->vel) < 0.05f * 0.05f) {
            // The slot number is invalid from here on, as the crowd may give it to another agent.
            // SetStopped(false) gets a new one through PlaceAgent.
            crowd.removeAgent(a->crowdIndex_);
            a->crowdIndex_ = -1;
            a->parked_ = true;
            KeepOnMesh(a);
            continue;
        }
        Vec3 pos = a->transform()->Position();
        if (glm::distance(pos, a->lastWritten_) > 1e-4f) {
            Vec3 feet = pos - Vec3(0, a->baseOffset, 0);
            float ext[3] = {a->radius * 2.f, a->height, a->radius * 2.f};
            dtPolyRef ref = 0;
            float nearest[3];
            im.query->findNearestPoly(&feet.x, ext, &im.filter, &ref, nearest);
            if (ref) {
                dtVcopy(ag->npos, nearest);
                // A jump makes the old corridor, the cached walls and the velocity meaningless, so
                // all are reset around the new polygon. The path started from the old place, so it
                // is requested again below.
                ag->corridor.reset(ref, nearest);
                ag->boundary.reset();
                ag->topologyOptTime = 0;
                dtVset(ag->vel, 0, 0, 0);
                if (a->hasDestination_ && !a->arrived_ && !a->stopped_) a->SendRequest();
            }
        }
        float want = a->speed;
        if (a->hasDestination_ && !a->stopped_ && !a->arrived_) {
            float left = a->remainingDistance() - a->stoppingDistance;
            // Until the path is valid, remainingDistance is only a straight line, and an agent
            // just across a wall from its goal would count as arrived.
            if (left <= 0.01f && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
                crowd.resetMoveTarget(a->crowdIndex_);
                a->arrived_ = true;
            } else if (a->autoBraking) {
                // The speed from which it can still brake within `left` is sqrt(2 * acceleration *
                // left). With acceleration 8 and 0.25 to go that is 2, plus 0.1 so that it does
                // not stall just before the end; at 1 to go it is 4.1, and the default speed of
                // 3.5 applies.
                want = std::min(a->speed, std::sqrt(2.f * a->acceleration * std::max(0.f, left)) + 0.1f);
            }
        }
        if (want != a->currentMaxSpeed_ || ag->params.maxAcceleration != a->acceleration) {
            dtCrowdAgentParams p = ag->params;
            p.maxSpeed = want;
            p.maxAcceleration = a->acceleration;
            crowd.updateAgentParameters(a->crowdIndex_, &p);
            a->currentMaxSpeed_ = want;
        }
    }

    // Plans, steers and moves every agent in the crowd, so the positions and limits set above have
    // to be in place before it.
    crowd.update(dt, nullptr);

    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = crowd.getAgent(a->crowdIndex_);
        Transform* t = a->transform();
        if (a->updatePosition) t->SetPosition(Vec3(ag->npos[0], ag->npos[1] + a->baseOffset, ag->npos[2]));
        if (a->updateRotation) {
            float vx = ag->vel[0], vz = ag->vel[2];
            // Below 0.1 units per second the direction is mostly jitter, so the facing is left
            // alone.
            if (vx * vx + vz * vz > 0.01f) {
                float want = std::atan2(vx, vz);
                Vec3 fwd = t->Forward();
                float have = std::atan2(fwd.x, fwd.z);
                // Wraps the difference into half a turn either way, so the agent turns the short
                // way: from -170 to 170 degrees is -20, not 340. At 360 degrees per second, a
                // frame of 0.02 then allows 7.2 of it.
                float diff = std::remainder(want - have, 2.f * glm::pi<float>());
                float step = glm::radians(a->angularSpeed) * dt;
                float turn = std::clamp(diff, -step, step);
                t->SetRotation(glm::angleAxis(have + turn, Vec3(0, 1, 0)));
            }
        }
        // Stored after both writes, even with updatePosition off, so next frame's comparison
        // reacts only to moves made by other code.
        a->lastWritten_ = t->Position();
    }
}

// ---------------------------------------------------------------- the static facade

namespace {
// Null without a current world, in which case the wrappers below that use it return false.
NavigationWorld* CurrentNav() {
    World* w = World::Current();
    return w ? &w->GetSystem<NavigationWorld>() : nullptr;
}
}  // namespace

bool NavMesh::Build() {
    NavigationWorld* n = CurrentNav();
    return n && n->Build();
}

void NavMesh::LevelLaidOut(World& world) {
    // Acts on the world passed in, not the current one. Where the system is not found nothing is
    // cut, and a failed build shows only as its console warning.
    if (auto* n = world.FindSystem<NavigationWorld>()) n->Build();
}

bool NavMesh::SamplePosition(const Vec3& point, float maxDistance, Vec3& out) {
    NavigationWorld* n = CurrentNav();
    return n && n->SamplePosition(point, maxDistance, out);
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) {
    NavigationWorld* n = CurrentNav();
    return n && n->CalculatePath(from, to, corners);
}

}  // namespace isle
