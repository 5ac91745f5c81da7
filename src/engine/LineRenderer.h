#pragma once
// A strip of connected points: aiming arcs, beams, lasers.

#include <span>
#include <vector>

#include "engine/Renderer.h"

namespace isle {

class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;  // otherwise the points are in the object's local space
    bool loop = false;          // joins the last point back to the first
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin; existing ones are kept.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (and logged once); the line keeps its points.
    void SetPosition(int index, const Vec3& p);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::span<const Vec3> points);
    const std::vector<Vec3>& Positions() const { return positions_; }
    // The points in world space, whatever useWorldSpace says.
    void WorldPositions(std::vector<Vec3>& out) const;

    Bounds WorldBounds() const override;

private:
    void ReportBadIndex(int index) const;
    std::vector<Vec3> positions_;
    mutable bool reportedBadIndex_ = false;
};

}  // namespace isle
