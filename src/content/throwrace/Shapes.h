#pragma once
// Small builders for content made of primitive shapes: a child with a mesh, a box or capsule
// collider, a bone with its body and joint. They keep the prefab builders reading like the scene.

#include <string>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"

namespace isle::throwrace {

// Layers of the race. The aim surface has its own layer so the cursor's ray sees nothing else; the
// enemies' bones and the coins have theirs (see the scene's layer matrix).
namespace layers {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int AimSurface = 8;
inline constexpr int Ragdoll = 9;
inline constexpr int Coin = 11;
}  // namespace layers

// Which layers meet in the race's physics: the aim surface is only ray-cast; coins hang in the air
// for the weapons (and the throwers) alone; every other pair of layers meets as before.
void SetRaceLayerMatrix(World& world);

// A child object at a local position.
GameObject* Child(GameObject& parent, std::string name, Vec3 localPos = {0, 0, 0});
// A child showing `mesh` scaled to `size`, without a collider.
GameObject* Shape(GameObject& parent, std::string name, MeshRef mesh, MaterialRef material, Vec3 localPos, Vec3 size);
// A solid or trigger box on the object itself.
void AddBox(GameObject& go, Vec3 size, Vec3 center = {0, 0, 0}, bool trigger = false);

}  // namespace isle::throwrace
