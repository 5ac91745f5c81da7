#pragma once
// The throwers: the player's (named and tagged "Player") and the three opponents, each a figure of
// primitive bones posed procedurally by its animator. The throw clip fires "WeaponThrow" at its
// release moment; the pulling state fires "WeaponCatch" once the weapon is back in the hand.

#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Material.h"

namespace isle::throwrace {

// Clip timings the rules feel through: when the weapon leaves the hand, when a recall ends.
namespace clips {
inline constexpr float ThrowLength = 0.45f;
inline constexpr float ThrowRelease = 0.15f;
inline constexpr float PullLength = 0.6f;
inline constexpr float PullCatch = 0.5f;
}  // namespace clips

const AnimatorControllerRef& ThrowerController();
// Poses the thrower's bones for the state and the time into its clip.
void PoseThrower(Animator& animator, std::string_view state, float time);

struct ThrowerParts {
    GameObject* root = nullptr;
    Transform* hand = nullptr;        // the weapon socket
    Transform* launchPoint = nullptr; // where throws leave the hand and the arc starts
    Transform* head = nullptr;
};

// The figure with its animator, body and socket; the caller adds the thrower's behaviour.
ThrowerParts BuildThrowerFigure(std::string name, std::string tag, Vec3 position, MaterialRef cloth);

}  // namespace isle::throwrace
