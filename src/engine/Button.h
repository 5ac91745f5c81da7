#pragma once
// A tappable GUI element. The GUI system hit-tests taps on its rectangle and runs onClick, and keeps
// the list of the buttons enabled now (GuiSystem::EnabledButtons).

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

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool registered_ = false;
};

}  // namespace isle
