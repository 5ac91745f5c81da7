#pragma once
// An on-screen button that acts while it is held rather than on a tap: a press that lands on it
// runs onPress, and lifting the finger (wherever it is then) runs onRelease. Taps on it stay its
// own: the GUI reports the pointer as over the GUI, so game code can leave them alone. On a touch
// screen it follows the one finger that landed on it, as a stick does, so a thumb already holding
// a stick (or another button) neither stops it nor lifts it.

#include "engine/ActionList.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace isle {

class HoldButton : public Component {
public:
    ActionList onPress;
    ActionList onRelease;
    bool interactable = true;

    void Update() override;
    void OnDisable() override;

    bool IsPressed() const { return pressed_; }
    // Whether a press at this screen point lands on the button (it is the topmost element there).
    bool Under(Vec2 screen) const;

private:
    void Press(int finger);
    void Lift();

    bool pressed_ = false;
    int finger_ = -1;  // the touch holding it, or -1 (not held, or held by the mouse)
};

}  // namespace isle
