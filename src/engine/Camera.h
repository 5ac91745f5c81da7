#pragma once
// A view into the world: where it looks from (its transform), how wide, and which part of the
// screen it fills. Screen points are pixels from the bottom left of the screen, y up; viewport
// points are 0..1 across the camera's own rectangle.

#include <vector>

#include "engine/Bounds.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ray.h"
#include "engine/Rect.h"

namespace isle {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// The six planes of a view volume, taken from a view-projection matrix once and asked about many
// boxes.
struct Frustum {
    Vec4 planes[6];
    static Frustum FromViewProjection(const Mat4& viewProjection);
    // Whether the box is at least partly inside.
    bool Sees(const Bounds& worldBounds) const;
};

class Camera : public Component {
public:
    Camera() { receivesFrameHooks_ = false; }

    float fieldOfView = 60;       // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1};        // viewport on the screen, each value 0..1
    float depth = 0;              // higher draws later, on top
    Color backgroundColor = Color::FromBytes(49, 77, 121);
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    bool orthographic = false;
    float orthographicSize = 5;   // half the view's height in world units
    int cullingMask = ~0;         // layers this camera draws

    // The enabled camera whose object is tagged "MainCamera", else the first enabled one; may be null.
    static Camera* main();

    // The viewport in screen pixels, clamped to the screen.
    Rect pixelRect() const;
    float aspect() const;

    // Camera space looks down +z with y up; projection is for GL clip space (z in -1..1).
    Mat4 View() const;
    Mat4 Projection(float aspect) const;
    Mat4 ViewProjection() const { return Projection(aspect()) * View(); }

    // The ray from the near plane through a screen point (z ignored).
    Ray ScreenPointToRay(const Vec3& screen) const;
    Ray ViewportPointToRay(const Vec3& viewport) const;
    // x, y in pixels; z is the distance in front of the camera in world units (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    // The world point at screen (x, y) and z world units in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;

    // Whether the box is at least partly inside this camera's view.
    bool Sees(const Bounds& worldBounds) const { return ViewFrustum().Sees(worldBounds); }
    // The view volume now; build it once per frame when asking about many boxes.
    Frustum ViewFrustum() const { return Frustum::FromViewProjection(ViewProjection()); }
    bool DrawsLayer(int layer) const { return layer < 0 || layer > 31 || (cullingMask & (1 << layer)) != 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool registered_ = false;
};

}  // namespace isle
