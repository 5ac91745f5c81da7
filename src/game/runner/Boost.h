#pragma once
// A boost pad: a runner that touches it ("Player" or "Enemy" tagged part) gets a burst of speed.

#include "engine/Component.h"

namespace isle {

class Boost : public Component {
public:
    Boost() { receivesFrameHooks_ = false; }
    void OnTriggerEnter(Collider* other) override;
};

}  // namespace isle
