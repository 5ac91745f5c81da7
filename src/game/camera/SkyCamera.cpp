#include "game/camera/SkyCamera.h"

#include <algorithm>

#include "engine/Camera.h"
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
    Place();
}

// Over a framed level the focus goes no further than where the level's edge comes near the view's
// edge: however far it is pushed or the wheel zooms in, the level stays in view.
void SkyCamera::Place() {
    transform()->SetPosition(position - transform()->Forward() * currentDistance);
    auto* cam = GetComponent<Camera>();
    if (!bounded_ || !cam) return;
    // Where the view's edges meet the ground through the focus.
    auto ground = [&](Vec3 viewport) {
        const Ray r = cam->ViewportPointToRay(viewport);
        if (r.direction.y > -1e-3f) return position + Vec3(0, 0, 1e4f);
        return r.GetPoint((position.y - r.origin.y) / r.direction.y);
    };
    const float side = std::abs(position.x - ground({0, 0.5f, 0}).x) * 0.9f;
    const float ahead = std::max(ground({0.5f, 1, 0}).z - position.z, 0.f) * 0.9f;
    const float behind = std::max(position.z - ground({0.5f, 0, 0}).z, 0.f) * 0.9f;
    position.x = std::clamp(position.x, area_.min().x - side, area_.max().x + side);
    position.z = std::clamp(position.z, area_.min().z - ahead, area_.max().z + behind);
    transform()->SetPosition(position - transform()->Forward() * currentDistance);
}

float SkyCamera::FitDistance(const Bounds& level, Rect view, Vec3 at, Rect& seen) {
    auto* cam = GetComponent<Camera>();
    const Vec3 lo = level.min(), hi = level.max();
    auto look = [&](float distance, Rect& out) {
        transform()->SetPosition(at - transform()->Forward() * distance);
        Vec2 mn{1e9f, 1e9f}, mx{-1e9f, -1e9f};
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
            const Vec3 v = cam->WorldToViewportPoint(corner);
            if (v.z <= cam->nearClipPlane) return false;
            mn = glm::min(mn, Vec2(v));
            mx = glm::max(mx, Vec2(v));
        }
        out = Rect(mn.x, mn.y, mx.x - mn.x, mx.y - mn.y);
        return out.xMin() >= view.xMin() && out.xMax() <= view.xMax() && out.yMin() >= view.yMin() && out.yMax() <= view.yMax();
    };
    float near = 0.5f, far = std::max(cam->farClipPlane * 0.8f, 1.f);
    if (!look(far, seen)) return far;
    for (int i = 0; i < 24; ++i) {
        const float mid = (near + far) * 0.5f;
        Rect r;
        (look(mid, r) ? far : near) = mid;
    }
    look(far, seen);
    return far;
}

void SkyCamera::KeepInView(const Bounds& area) {
    area_ = area;
    bounded_ = true;
}

void SkyCamera::Frame(const Bounds& level, Rect view) {
    auto* cam = GetComponent<Camera>();
    if (!cam || view.width <= 0 || view.height <= 0) return;
    transform()->SetRotation(glm::angleAxis(glm::radians(incline), Vec3(1, 0, 0)));
    // From the level's middle, then moved until the level sits in the middle of the view.
    Vec3 at = level.center;
    float distance = 0;
    for (int i = 0; i < 4; ++i) {
        Rect seen;
        distance = FitDistance(level, view, at, seen);
        const Vec2 off = seen.center() - view.center();
        const float tall = 2 * distance * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
        at.x += off.x * tall * cam->aspect();
        at.z += off.y * tall / std::max(std::sin(glm::radians(incline)), 0.2f);
    }
    Rect seen;
    distance = FitDistance(level, view, at, seen);
    KeepInView(level);
    // The wheel zooms out to a little beyond the whole level, crossing the range in as many notches
    // as the designer's range took.
    if (!framed_) notches_ = (maxDistance - minDistance) / std::max(zoomSensitivity, 1e-3f);
    framed_ = true;
    maxDistance = std::max(distance * 1.3f, minDistance);
    zoomSensitivity = notches_ > 0 ? (maxDistance - minDistance) / notches_ : zoomSensitivity;
    currentDistance = std::clamp(distance, minDistance, maxDistance);
    SetFocus(at);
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
    Place();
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
