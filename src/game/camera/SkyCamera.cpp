#include "game/camera/SkyCamera.h"

#include <algorithm>

#include "engine/GuiSystem.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace isle {

void SkyCamera::Awake() {
    velocity = {0, 0, 0};
    currentDistance = (minDistance + maxDistance) * 0.5f;
    transform()->SetRotation(glm::angleAxis(glm::radians(incline), Vec3(1, 0, 0)));
}

void SkyCamera::SetFocus(Vec3 focus) {
    position = focus;
    velocity = {0, 0, 0};
    transform()->SetPosition(position - transform()->Forward() * currentDistance);
}

void SkyCamera::Update() {
    currentDistance = std::clamp(currentDistance - Input::GetAxis("Mouse ScrollWheel") * zoomSensitivity, minDistance,
                                 maxDistance);
    Pinch();
    const Vec3 d{Input::GetAxisRaw("Horizontal"), 0, Input::GetAxisRaw("Vertical")};
    const bool held = d.x != 0 || d.z != 0;
    // A held diagonal glides at the same speed as a straight line.
    const Vec3 target = held ? glm::normalize(d) * speed : Vec3(0, 0, 0);
    const float rate = held ? acceleration : decceleration;
    velocity = math::MoveTowards(velocity, target, rate * Time::UnscaledDeltaTime());
    // The focus moves by the velocity once a frame, as the designers tuned it.
    position += velocity;
    Drag();
    transform()->SetPosition(position - transform()->Forward() * currentDistance);
}

// One finger (or the mouse) held down away from the buttons drags the level along with it.
void SkyCamera::Drag() {
    const Vec2 pointer = Input::PointerPosition();
    if (Input::PointerDown()) {
        dragging_ = World::Require().GetSystem<GuiSystem>().ButtonAt(pointer) == nullptr;
    } else if (!Input::PointerHeld() || Input::TouchCount() >= 2) {
        dragging_ = false;  // let go, or a second finger made it a pinch
    } else if (dragging_) {
        const float height = static_cast<float>(std::max(Screen::Height(), 1));
        const Vec2 moved = (pointer - lastPointer_) * (currentDistance * dragSensitivity / height);
        position -= Vec3(moved.x, 0, moved.y);
    }
    lastPointer_ = pointer;
}

// Two fingers spreading apart come closer; pinching together goes further away.
void SkyCamera::Pinch() {
    if (Input::TouchCount() < 2) {
        lastSpread_ = 0;
        return;
    }
    const float spread = glm::length(Input::GetTouch(0).position - Input::GetTouch(1).position);
    if (lastSpread_ > 1 && spread > 1) currentDistance = std::clamp(currentDistance * lastSpread_ / spread, minDistance, maxDistance);
    lastSpread_ = spread;
}

}  // namespace isle
