#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace isle {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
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
