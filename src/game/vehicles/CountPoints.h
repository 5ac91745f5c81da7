#pragma once
// A scoring zone for bombs: a bomb landing in an opponent's zone scores for the player, one landing
// in the player's zone scores for the opponents. Only bombs count.

#include "engine/Component.h"

namespace isle {

enum class ZoneType { ENEMY = 0, PLAYER = 1 };

class CountPoints : public Component {
public:
    static constexpr const char* PointUser = "PointUser";
    static constexpr const char* PointUser3 = "3PointUser";
    static constexpr const char* PointEnemy = "PointEnemy";

    ZoneType curZone = ZoneType::ENEMY;

    void OnTriggerEnter(Collider* other) override;
};

}  // namespace isle
