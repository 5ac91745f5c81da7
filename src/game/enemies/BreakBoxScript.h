#pragma once
// A box that gives way to a broken copy of itself, bursting apart.

#include "engine/GameObject.h"
#include "engine/Prefab.h"

namespace isle {

class BreakBoxScript : public Component {
public:
    BreakBoxScript() { receivesFrameHooks_ = false; }

    PrefabRef breakedBox;

    void Break();
};

}  // namespace isle
