#pragma once
// What the navigation world keeps of Detour, shared by the world and its agents; not for game code.

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>

#include "engine/Bounds.h"
#include "navigation/NavigationWorld.h"

namespace isle {

constexpr unsigned short kWalkFlag = 1;

struct NavMeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

struct NavigationWorld::Impl {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter filter;
    Bounds bounds;
    int polygons = 0;
    bool triedAutoBuild = false;
    bool warnedFull = false;
};

}  // namespace isle
