#pragma once
// Alpha and interactivity shared by everything under a GUI panel. Groups nest: alphas multiply
// down the hierarchy, and any group with interactable or blocksRaycasts off turns it off below.

#include "engine/Component.h"

namespace isle {

class GameObject;

class CanvasGroup : public Component {
public:
    CanvasGroup() { receivesFrameHooks_ = false; }

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;  // groups above this one stop counting

    // What the enabled groups on an object and above it make of it.
    static float EffectiveAlpha(const GameObject* go);
    static bool EffectiveInteractable(const GameObject* go);
    static bool EffectiveBlocksRaycasts(const GameObject* go);
};

}  // namespace isle
