#pragma once
// A character that walks the navigation mesh: give it a destination and the crowd steers it there
// along a path, around the other agents, speeding up and braking as set.

#include "engine/Component.h"
#include "engine/Math.h"

namespace isle {

class NavigationWorld;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;            // units per second at most
    float acceleration = 8.f;      // units per second squared
    float angularSpeed = 360.f;    // degrees per second the facing turns towards the motion
    float stoppingDistance = 0.f;  // arrived this close to the destination
    bool autoBraking = true;       // slow down to stop at the destination instead of running through
    float radius = 0.5f;
    float height = 2.f;
    float baseOffset = 0.f;        // the transform sits this high above the mesh
    bool updatePosition = true;
    bool updateRotation = true;

    // The mesh point nearest to `target` becomes the destination; false when the agent is not on
    // the mesh.
    bool SetDestination(const Vec3& target);
    Vec3 destination() const { return destination_; }
    // Along the path still to walk; 0 without a destination.
    float remainingDistance() const;
    // Asked for a path that has not been found yet.
    bool pathPending() const;
    bool hasPath() const;
    bool isStopped() const { return stopped_; }
    // Stopped, it brakes and stays; resumed, it walks on to its destination.
    void SetStopped(bool stopped);
    void ResetPath();
    Vec3 velocity() const;
    bool isOnNavMesh() const { return crowdIndex_ >= 0 || parked_; }
    // Moves it to the mesh point nearest to `position` without walking.
    bool Warp(const Vec3& position);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;
    void SendRequest();

    NavigationWorld* nav_ = nullptr;
    int crowdIndex_ = -1;  // the slot in the crowd, -1 while off the mesh or parked
    bool parked_ = false;  // stopped and braked: on the mesh but out of the crowd
    Vec3 destination_{0, 0, 0};
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool stopped_ = false;
    bool warned_ = false;  // the one console warning about being off the mesh was given
    Vec3 lastWritten_{0, 0, 0};
    float currentMaxSpeed_ = -1;
};

}  // namespace isle
