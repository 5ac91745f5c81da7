#pragma once
// A scoring zone for bombs: a bomb landing in an opponent's zone scores for the player, one landing
// in the player's zone scores for the opponents. Only bombs count.

#include "engine/Component.h"
#include "framework/GameEventNames.h"

namespace isle {

enum class ZoneType { ENEMY = 0, PLAYER = 1 };

class CountPoints : public Component {
public:
    static constexpr GameEventId PointUser = events::PointUser;
    static constexpr GameEventId PointUser3 = events::ThreePointUser;
    static constexpr GameEventId PointEnemy = events::PointEnemy;

    ZoneType curZone = ZoneType::ENEMY;

    void OnTriggerEnter(Collider* other) override;
};

}  // namespace isle
