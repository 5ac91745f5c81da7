#pragma once
// A ribbon left behind a moving object. While emitting it records the object's position each
// frame (in the drawing step); points older than `time` seconds fade out and go.

#include <vector>

#include "engine/Renderer.h"

namespace isle {

class TrailRenderer : public Renderer {
public:
    // Room for a trail of a few tenths of a second, taken while the scene is built, not in play.
    TrailRenderer() { points_.reserve(32); }
    struct Point {
        Vec3 position;
        float time;  // game time it was recorded
    };

    bool emitting = true;
    float time = 0.5f;               // seconds a point lives
    float minVertexDistance = 0.1f;  // moves shorter than this extend the newest point instead
    float startWidth = 0.2f;         // at the head
    float endWidth = 0;              // at the tail
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);

    // Oldest first; the head is the object's current position, drawn after them.
    const std::vector<Point>& Points() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    void Clear() { points_.clear(); }

    // One recording step at game time `now`; the render scene calls it once a frame.
    void Sample(float now);

    Bounds WorldBounds() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Point> points_;
};

}  // namespace isle
