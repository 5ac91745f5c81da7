/*
 * Keeps a component's hooks linked to it and runs them around OnEnable and OnDisable, while
 * requests for routines and enabled changes go on to the world.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace isle {

EnabledHook::EnabledHook(Component* owner) : owner_(owner) {
    // Appending at the tail makes hooks run in the order they were constructed.
    EnabledHook** tail = &owner->hooks_;
    while (*tail) tail = &(*tail)->next_;
    *tail = this;
}

EnabledHook::~EnabledHook() {
    if (!owner_) return;
    for (EnabledHook** at = &owner_->hooks_; *at; at = &(*at)->next_) {
        if (*at == this) {
            *at = next_;
            break;
        }
    }
}

Component::~Component() {
    // Hooks are members of the derived component and are gone by now; forget any left over.
    for (EnabledHook* h = hooks_; h; h = h->next_) h->owner_ = nullptr;
}

void Component::Enable() {
    running_ = true;
    OnEnable();
    // The next link is read after the call, so a hook must not destroy itself in OwnerEnabled; the
    // same holds for OwnerDisabled.
    for (EnabledHook* h = hooks_; h; h = h->next_) h->OwnerEnabled();
}

void Component::Disable() {
    running_ = false;
    for (EnabledHook* h = hooks_; h; h = h->next_) h->OwnerDisabled();
    OnDisable();
}

World& Component::world() const { return gameObject_->world(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Setting the flag runs no hooks by itself; the world is asked to bring the component in line.
    world().RefreshComponent(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !IsDestroyed();
}

bool Component::CompareTag(const char* tag) const { return gameObject_->CompareTag(tag); }

RoutineId Component::StartRoutine(Routine routine) { return world().routines().Start(this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { world().routines().Stop(id); }
void Component::StopAllRoutines() { world().routines().StopAllOf(this); }

}  // namespace isle
