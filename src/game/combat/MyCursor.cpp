/*
 * While the pointer is held, casts a ray through it each frame and puts the object where the ray
 * hits, tilted to the surface, with z replaced by newZPos.
 */
#include "game/combat/MyCursor.h"

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "physics/Physics.h"

namespace isle {

void MyCursor::Awake() {
    newZPos = newZPosInit;
    startPos = transform()->Position();
    // On small screens the aim point sits below the finger instead of just above it.
    if (Screen::Height() <= 1334) zOffset -= 200;
}

void MyCursor::Update() {
    if (!Input::PointerHeld()) {
        transform()->SetPosition(startPos);
        return;
    }
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vec2 p = Input::PointerPosition();
    const Ray ray = cam->ScreenPointToRay({p.x, p.y + zOffset, 0});
    RaycastHit hit;
    // A miss leaves the cursor at its last place.
    if (!Physics::Raycast(ray, hit, kMaxFloat, layerMask)) return;
    Transform* t = transform();
    t->SetPosition(hit.point);
    // Turns only by what separates the current up from the normal, so staying on one surface adds
    // no rotation.
    t->SetRotation(math::FromToRotation(t->Up(), hit.normal) * t->Rotation());
    t->SetPosition({hit.point.x, hit.point.y, newZPos});
}

}  // namespace isle
