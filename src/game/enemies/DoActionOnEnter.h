#pragma once
// Runs the designer's action list whenever anything enters its trigger.

#include "engine/ActionList.h"
#include "engine/Component.h"

namespace isle {

class DoActionOnEnter : public Component {
public:
    ActionList newEvent;

    void OnTriggerEnter(Collider*) override { newEvent.Invoke(); }
};

}  // namespace isle
