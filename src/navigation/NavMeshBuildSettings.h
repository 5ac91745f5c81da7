#pragma once
// How a level's navigation mesh is cut from its static colliders: the size of the walking character
// and how steep and how high a step it takes.

namespace isle {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;   // walls keep this far from the mesh edge
    float agentHeight = 2.f;    // lower openings are left out
    float maxSlope = 45.f;      // degrees; steeper ground is not walkable
    float stepHeight = 0.4f;    // ledges up to this high are stepped over
    float cellSize = 0.25f;     // the grid the level is sampled on, horizontally
    float cellHeight = 0.1f;    // and vertically
    int layerMask = ~0;         // colliders on these layers count
    int maxAgents = 512;        // the crowd's capacity
};

}  // namespace isle
