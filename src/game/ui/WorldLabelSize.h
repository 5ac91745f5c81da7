#pragma once
// Keeps a label in the world (a name over a figure) from growing huge as its figure comes close to
// the camera: nearer than `nearest` (depth along the camera's view) it shrinks with the distance,
// so on screen it is never larger than it is at that depth. Farther away it is left as it was set.

#include "engine/Camera.h"
#include "engine/TextLabel.h"

namespace isle {

class WorldLabelSize : public Component {
public:
    float nearest = 8;
    // A factor on the size the label was given, near and far: a window that draws its letters
    // larger (a desktop's wide one) sets it.
    float scale = 1;

    void Start() override;
    void LateUpdate() override;

private:
    Ref<TextLabel> label_;
    Ref<Camera> camera_;
    float setSize_ = 0;
};

}  // namespace isle
