/*
 * Turns the bone about its own axes in LateUpdate, counting on animation to rewrite it each frame;
 * otherwise the turns would add up.
 */
#include "game/enemies/FixAnimRot.h"

#include "engine/Console.h"

namespace isle {

void FixAnimRot::Awake() {
    if (!Bone) Debug::LogError("No Bone Found");
}

void FixAnimRot::LateUpdate() {
    if (IsPlayerDead || !Bone) return;
    Bone->SetRotation(Bone->Rotation() * math::Euler(Offset));
}

}  // namespace isle
