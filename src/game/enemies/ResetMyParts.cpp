/*
 * Start records each child body's pose in three parallel lists, and ResetBomb writes the poses
 * back by the same index, freezing the bodies as it goes.
 */
#include "game/enemies/ResetMyParts.h"

namespace isle {

void ResetMyParts::Start() {
    allRigidbodies.clear();
    startPositions.clear();
    startRotation.clear();
    std::vector<RigidBody*> found;
    gameObject()->GetComponentsInChildren<RigidBody>(found, false);
    for (RigidBody* rb : found) {
        if (rb->gameObject() == gameObject()) continue;  // its children's parts, not its own body
        allRigidbodies.push_back(rb);
        startPositions.push_back(rb->transform()->LocalPosition());
        startRotation.push_back(rb->transform()->Rotation());
    }
}

void ResetMyParts::ResetBomb() {
    for (size_t i = 0; i < allRigidbodies.size(); ++i) {
        RigidBody* rb = allRigidbodies[i].Get();
        // Since a restored part is left kinematic, a second call passes over it until something
        // frees it again.
        if (!rb || rb->IsKinematic()) continue;
        rb->SetKinematic(true);
        rb->transform()->SetLocalPosition(startPositions[i]);
        // Position is restored relative to the parent, rotation in world space, matching what
        // Start stored.
        rb->transform()->SetRotation(startRotation[i]);
    }
}

}  // namespace isle
