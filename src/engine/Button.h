#pragma once
// A tappable GUI element. The GUI system hit-tests taps on its rectangle and runs onClick.

#include "engine/ActionList.h"
#include "engine/Component.h"

namespace isle {

class Button : public Component {
public:
    Button() { receivesFrameHooks_ = false; }

    ActionList onClick;
    bool interactable = true;

    // What a tap does; the GUI system calls it, tests may too.
    void Press() {
        if (interactable) onClick.Invoke();
    }
};

}  // namespace isle
