#pragma once
// The predicted path of a throw, drawn by the line renderer on the same object.

#include <vector>

#include "engine/GameObject.h"

namespace isle {

class LineRenderer;

class ProjectileArc : public Component {
public:
    ProjectileArc() { receivesFrameHooks_ = false; }

    int iterations = 20;
    Color errorColor = Color::Red();
    Color initialColor = Color::White();

    void Awake() override;
    // Angle in radians; `direction` is the aim along the ground.
    void UpdateArc(float speed, float distance, float gravity, float angle, Vec3 direction, bool valid);

    // Whether the last redraw was a throw that lands.
    bool lastValid() const { return lastValid_; }

protected:
    void OnAttach() override;

private:
    void MakeRoom();
    Ref<LineRenderer> line_;
    std::vector<Vec2> points_;  // reused every frame of a drag
    bool lastValid_ = true;
};

}  // namespace isle
