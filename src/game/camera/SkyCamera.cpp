#include "game/camera/SkyCamera.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace isle {

void SkyCamera::Awake() {
    velocity = {0, 0, 0};
    currentDistance = (minDistance + maxDistance) * 0.5f;
    transform()->SetRotation(glm::angleAxis(glm::radians(incline), Vec3(1, 0, 0)));
}

void SkyCamera::Update() {
    currentDistance = std::clamp(currentDistance - Input::GetAxis("Mouse ScrollWheel") * zoomSensitivity, minDistance,
                                 maxDistance);
    const Vec3 d{Input::GetAxisRaw("Horizontal"), 0, Input::GetAxisRaw("Vertical")};
    const bool held = d.x != 0 || d.z != 0;
    // A held diagonal glides at the same speed as a straight line.
    const Vec3 target = held ? glm::normalize(d) * speed : Vec3(0, 0, 0);
    const float rate = held ? acceleration : decceleration;
    velocity = math::MoveTowards(velocity, target, rate * Time::DeltaTime());
    // The focus moves by the velocity once a frame, as the designers tuned it.
    position += velocity;
    transform()->SetPosition(position - transform()->Forward() * currentDistance);
}

}  // namespace isle
