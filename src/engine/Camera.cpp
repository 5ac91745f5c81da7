/*
 * Turns a camera's transform, lens fields and viewport rectangle into matrices, and uses them to
 * carry points between world, viewport and screen space. Screen conversions pass through viewport
 * space, and ViewProjection takes its aspect from the same clamped rectangle, so the two agree.
 * Matrices are rebuilt on each call, so a changed field or display size needs no refresh. Enabling
 * a camera lists it in the world's RenderScene, where main() searches.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/RenderScene.h"
#include "engine/Screen.h"

namespace isle {

namespace {
DisplaySettings* DisplayOf(World& w) { return &w.GetSystem<DisplaySettings>(); }
}  // namespace

Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    auto* scene = w->FindSystem<RenderScene>();
    if (!scene) return nullptr;
    for (Camera* c : scene->Cameras())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return scene->Cameras().empty() ? nullptr : scene->Cameras().front();
}

void Camera::OnEnable() {
    if (!registered_) {
        world().GetSystem<RenderScene>().Add(this);
        registered_ = true;
    }
}

void Camera::OnDisable() {
    if (registered_) {
        if (auto* s = world().FindSystem<RenderScene>()) s->Remove(this);
        registered_ = false;
    }
}

Rect Camera::pixelRect() const {
    auto* d = DisplayOf(world());
    const float w = static_cast<float>(d->width), h = static_cast<float>(d->height);
    float x0 = std::clamp(rect.x, 0.f, 1.f), y0 = std::clamp(rect.y, 0.f, 1.f);
    // Both edges are clamped rather than the width, so a rectangle hanging off the screen loses
    // the part outside: x -0.25 with width 0.5 on an 800 pixel wide screen covers pixels 0 to 200.
    float x1 = std::clamp(rect.x + rect.width, 0.f, 1.f), y1 = std::clamp(rect.y + rect.height, 0.f, 1.f);
    return Rect(x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h);
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 && r.width > 0 ? r.width / r.height : 1.f;
}

Mat4 Camera::View() const {
    // Camera space: x right, y up, z forward (the way the camera looks); scale is ignored.
    const Transform* t = transform();
    // The conjugate undoes a unit rotation. translate multiplies on the right, so a point is first
    // moved relative to the camera and then turned.
    Mat4 rot = glm::mat4_cast(glm::conjugate(t->Rotation()));
    return glm::translate(rot, -t->Position());
}

Mat4 Camera::Projection(float aspectRatio) const {
    // Near stays above zero and far beyond near, because the depth terms divide by their
    // difference.
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n + 1e-3f);
    if (aspectRatio <= 0) aspectRatio = 1;
    if (orthographic) {
        float hh = orthographicSize, hw = orthographicSize * aspectRatio;
        return glm::orthoLH_NO(-hw, hw, -hh, hh, n, f);
    }
    float fov = std::clamp(fieldOfView, 0.01f, 179.f);
    return glm::perspectiveLH_NO(fov * kDeg2Rad, aspectRatio, n, f);
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& screen) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.f, r.height > 0 ? (screen.y - r.y) / r.height : 0.f, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& vp) const {
    Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Ray Camera::ViewportPointToRay(const Vec3& vp) const {
    // Viewport 0..1 becomes clip -1..1, and the same x, y is unprojected at the near (-1) and far
    // (1) depths. Dividing by w undoes the perspective.
    const Mat4 inv = glm::inverse(ViewProjection());
    const float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
    Vec4 a = inv * Vec4(nx, ny, -1, 1);
    Vec4 b = inv * Vec4(nx, ny, 1, 1);
    Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
    Vec3 dir = pb - pa;
    float len = glm::length(dir);
    return Ray{pa, len > 0 ? dir / len : transform()->Forward()};
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Transform* t = transform();
    // Distance along forward, not clip depth, so that ViewportToWorldPoint can take the result
    // back.
    const float z = glm::dot(world - t->Position(), t->Forward());
    Vec4 clip = ViewProjection() * Vec4(world, 1);
    // A point in the camera's own plane has no place on the screen; keep it finite.
    float w = std::abs(clip.w) < 1e-7f ? (clip.w < 0 ? -1e-7f : 1e-7f) : clip.w;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewportToWorldPoint(const Vec3& vp) const {
    Ray r = ViewportPointToRay(vp);
    // z counts along the camera's forward, so walk the ray until that far in front.
    const Transform* t = transform();
    float along = glm::dot(r.direction, t->Forward());
    float start = glm::dot(r.origin - t->Position(), t->Forward());
    // A ray that gains no depth would never reach vp.z. Otherwise, with start 0.3 and along 0.8, a
    // depth of 10 lies (10 - 0.3) / 0.8 = 12.125 along the ray.
    if (std::abs(along) < 1e-7f) return r.origin;
    return r.GetPoint((vp.z - start) / along);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

// The planes come from the rows of the combined matrix; a box is out when it lies wholly behind one.
Frustum Frustum::FromViewProjection(const Mat4& m) {
    Vec4 rows[4];
    // glm indexes by column first, so a row is gathered across the four columns.
    for (int i = 0; i < 4; ++i) rows[i] = Vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    return {{rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1], rows[3] - rows[1], rows[3] + rows[2],
             rows[3] - rows[2]}};
}

bool Frustum::Sees(const Bounds& b) const {
    for (const Vec4& p : planes) {
        Vec3 n(p);
        // The box's reach towards the plane's inner side. The planes are not normalized, which is
        // enough here since only the sign of the sum counts.
        float r = glm::dot(glm::abs(n), b.extents);
        if (glm::dot(n, b.center) + p.w + r < 0) return false;
    }
    return true;
}

}  // namespace isle
