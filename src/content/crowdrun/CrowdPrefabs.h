#pragma once
// What the crowd run is made of, in primitive shapes: the arenas, the leaders (the player's and
// the rivals') with their spots, counts, crowns, vision cones and beams, and the bots.

#include <string>
#include <vector>

#include "content/crowdrun/CrowdLevels.h"
#include "engine/GameObject.h"

namespace isle {
class World;
}

namespace isle::crowdrun {

// The mode's own blue of the player's leader, worn with the first look.
inline constexpr Color kPlayerColor = Color::FromBytes(40, 120, 240);
// What the player's leader wears: the mode's blue, or the cloth of the look chosen in the menu.
Color PlayerLeaderColor();
// Rival `index`'s colour (its body, its name, its ranking bar): never one like the player's leader
// nor like the red of a crowd's bots.
Color RivalColor(int index);
// Whether two colours read as the same on the field.
bool ColorsLookAlike(Color a, Color b);
// The rival's identifier in the ranking and the elimination: "Enemy1", "Enemy2"...
std::string RivalId(int index);

// One level's arena, hidden: floor, walls, obstacles and patrol points (into `points`).
GameObject* BuildArena(World& world, int index, const CrowdLevel& level, std::vector<Ref<Transform>>& points);
GameObject* BuildPlayerLeader(World& world);
GameObject* BuildRival(World& world, int index, Vec3 at, const std::vector<Ref<Transform>>& points, float barMax,
                       float speed = 4.2f);
// The name shown over a rival's head.
std::string RivalName(GameObject* rival);
// An asleep bot is made inactive; SetActive(true) wakes it (its Awake, OnEnable and Start then).
GameObject* BuildBot(World& world, Transform* parent, Vec3 at, bool parachute, const std::vector<Ref<Transform>>& points,
                     bool asleep = false);

}  // namespace isle::crowdrun
