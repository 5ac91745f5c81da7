/*
 * Keeps a button listed in the world's GuiSystem while it is enabled, with registered_ preventing
 * a second entry.
 */
#include "engine/Button.h"

#include "engine/GuiSystem.h"
#include "engine/World.h"

namespace isle {

void Button::OnEnable() {
    if (!registered_) {
        world().GetSystem<GuiSystem>().Add(this);
        registered_ = true;
    }
}

void Button::OnDisable() {
    if (registered_) {
        if (auto* g = world().FindSystem<GuiSystem>()) g->Remove(this);
        registered_ = false;
    }
}

}  // namespace isle
