#pragma once
// An on-screen button that acts while it is held rather than on a tap: a press that lands on it
// runs onPress, and lifting the finger (wherever it is then) runs onRelease. Taps on it stay its
// own: the GUI reports the pointer as over the GUI, so game code can leave them alone.

#include "engine/ActionList.h"
#include "engine/Component.h"

namespace isle {

class HoldButton : public Component {
public:
    ActionList onPress;
    ActionList onRelease;
    bool interactable = true;

    void Update() override;
    void OnDisable() override;

    bool IsPressed() const { return pressed_; }

private:
    bool pressed_ = false;
};

}  // namespace isle
