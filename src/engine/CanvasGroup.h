#pragma once
// Alpha and interactivity shared by everything under a GUI panel.

#include "engine/Component.h"

namespace isle {

class CanvasGroup : public Component {
public:
    CanvasGroup() { receivesFrameHooks_ = false; }

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace isle
