#pragma once
// An aiming laser: a line from the object out to the first thing on its left, and a reticle on the
// screen where it lands, red over targets and bombs. A frame without a hit leaves both as they were.

#include "engine/GameObject.h"
#include "physics/Physics.h"

namespace isle {

class Camera;
class Image;
class LineRenderer;

class LaserScript : public Component {
public:
    int layerMask = Physics::DefaultRaycastLayers;
    Ref<Image> reticle;

    void Start() override;
    void Update() override;

private:
    Ref<LineRenderer> line;
    Ref<Camera> mainCamera;
};

}  // namespace isle
