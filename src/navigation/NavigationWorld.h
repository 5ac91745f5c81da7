#pragma once
// The world's navigation on Recast/Detour: one mesh cut from the level's static colliders, and a
// Detour crowd that moves every enabled agent on it with local avoidance between them.
//
// In the frame it runs with the systems after Update (step 4), so the destinations set in Update
// and in the physics steps are walked in the same frame and LateUpdate sees the moved agents.
// An agent whose transform game code moved since the last frame is placed there first.

#include <memory>
#include <vector>

#include "engine/Bounds.h"
#include "engine/World.h"
#include "navigation/NavMeshBuildSettings.h"

namespace isle {

class NavMeshAgent;

class NavigationWorld final : public WorldSystem {
public:
    explicit NavigationWorld(World& world);
    ~NavigationWorld() override;

    NavMeshBuildSettings settings;

    // Cuts a fresh mesh from the static colliders; every agent is placed on it again. False (with a
    // console warning) when there is nothing walkable.
    bool Build();
    bool HasMesh() const;
    // Counts the builds, so a caller can tell a fresh mesh from the last one.
    int BuildCount() const { return buildCount_; }
    int PolygonCount() const;
    Bounds MeshBounds() const;

    bool SamplePosition(const Vec3& point, float maxDistance, Vec3& out) const;
    // The mesh point nearest to `point`, however far; false without a mesh.
    bool NearestPoint(const Vec3& point, Vec3& out) const;
    bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;

    void OnUpdate(float dt, float unscaledDt) override;

    // Membership, called by the agents as they are enabled and disabled.
    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);
    int AgentCount() const { return static_cast<int>(agents_.size()); }

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    friend class NavMeshAgent;
    void PlaceAgent(NavMeshAgent* agent);
    // Snaps an agent out of the crowd onto the mesh where game code moved it.
    void KeepOnMesh(NavMeshAgent* agent);

    std::unique_ptr<Impl> impl_;
    std::vector<NavMeshAgent*> agents_;
    int buildCount_ = 0;
};

}  // namespace isle
