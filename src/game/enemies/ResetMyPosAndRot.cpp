/*
 * Start records the pose of the bodies found below, and a SectionPrepare event makes ResetAll
 * write them back. The three lists share one index, so a destroyed body is skipped rather than
 * removed.
 */
#include "game/enemies/ResetMyPosAndRot.h"

#include "engine/GameObject.h"
#include "physics/RigidBody.h"

namespace isle {

void ResetMyPosAndRot::Start() {
    std::vector<RigidBody*> found;
    gameObject()->GetComponentsInChildren<RigidBody>(found, true);
    for (RigidBody* rb : found) {
        bodies.emplace_back(rb);
        positions.push_back(rb->transform()->LocalPosition());
        rotations.push_back(rb->transform()->Rotation());
    }
}


void ResetMyPosAndRot::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionPrepare)) ResetAll();
}

void ResetMyPosAndRot::ResetAll() {
    for (size_t i = 0; i < bodies.size(); ++i) {
        RigidBody* rb = bodies[i].Get();
        if (!rb) continue;
        rb->SetKinematic(true);
        // Put back still: a prop that was flying must not fly on from its old place.
        rb->SetVelocity(Vector3::zero);
        rb->SetAngularVelocity(Vector3::zero);
        rb->transform()->SetLocalPosition(positions[i]);
        rb->transform()->SetRotation(rotations[i]);
        // The body is given the same pose as its transform. The stored position is local, so the
        // world one is read back, which works only after the local one has been set.
        rb->SetPosition(rb->transform()->Position());
        rb->SetRotation(rotations[i]);
        rb->SetKinematic(IsKinematicAfterReset);
    }
}

}  // namespace isle
