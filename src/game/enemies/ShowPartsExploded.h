#pragma once
// A breakable: swaps its intact object for its broken pieces, once and for good.

#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace isle {

class Collider;

class ShowPartsExploded : public Component {
public:
    ShowPartsExploded() { receivesFrameHooks_ = false; }

    Ref<GameObject> RootObj;
    std::vector<Ref<GameObject>> Parts;
    std::vector<std::string> Tags;
    bool exploded = false;

    void OnTriggerEnter(Collider* other) override;
    void ShowParts();
};

}  // namespace isle
