#include "game/runner/CharacterTouchMove.h"

#include "engine/GuiSystem.h"
#include "engine/Input.h"
#include "engine/Time.h"

namespace isle {

void CharacterTouchMove::Start() {
    if (!mCam) mCam = Camera::main();
}

bool CharacterTouchMove::GroundPoint(Vec3& point) const {
    if (!mCam) return false;
    const Vec2 p = Input::PointerPosition();
    const Ray ray = mCam->ScreenPointToRay({p.x, p.y, 0});
    float enter = 0;
    if (!plane.Raycast(ray, enter)) return false;
    point = ray.GetPoint(enter);
    return true;
}

void CharacterTouchMove::Update() {
    if (!rgb) return;
    // A press on a button (the pause button), or while the game is paused, drags nothing.
    if (Input::PointerDown() && (Time::TimeScale() <= 0 || EventSystem::IsPointerOverControl())) return;
    if (Input::PointerDown()) {
        isDragging = true;
        Vec3 hit;
        if (GroundPoint(hit)) {
            mausStartPos = hit;
            playerStartPos = rgb->Position();
        }
    } else if (Input::PointerUp()) {
        isDragging = false;
        return;
    }
    if (!isDragging) return;

    move = zeroV3;
    Vec3 hit;
    if (GroundPoint(hit)) {
        move = hit - mausStartPos;
        const Vec3 target = playerStartPos + move;
        if (SmoothMove) rgb->MovePosition(math::MoveTowards(rgb->Position(), target, SmoothSpeed * Time::DeltaTime()));
        else rgb->MovePosition(target);
    }

    // Each check replaces the pending request, so a body already outside is pulled back just inside.
    const Vec3 pos = rgb->Position();
    if (pos.x > boundsMax.x) rgb->MovePosition({boundsMax.x - 0.01f, pos.y, pos.z});
    if (pos.x < boundsMin.x) rgb->MovePosition({boundsMin.x + 0.01f, pos.y, pos.z});
    if (pos.z > boundsMax.z) rgb->MovePosition({pos.x, pos.y, boundsMax.z - 0.1f});
    if (pos.z < boundsMin.z) rgb->MovePosition({pos.x, pos.y, boundsMin.z + 0.01f});
}

}  // namespace isle
