#pragma once
// Keeps a name in the world (over a figure) whole on the screen: a name that would run past the
// window's left or right edge slides along the camera's right until it is inside, while the point
// it hangs from is within the name's width of the window. A figure farther off keeps its name where
// it is, out of sight.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/TextLabel.h"

namespace isle {

class KeepLabelOnScreen : public Component {
public:
    float margin = 4;  // pixels between the name and the window's edge

    void Start() override;
    void LateUpdate() override;

private:
    Ref<TextLabel> label_;
    Vec3 localPosition_{0, 0, 0};
};

}  // namespace isle
