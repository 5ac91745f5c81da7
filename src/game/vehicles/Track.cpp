/*
 * Walks this object and everything below it once, on waking, and acts on markers found anywhere in
 * a part's name. The checks are independent, so a name with two markers gets both treatments.
 */
#include "game/vehicles/Track.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "game/vehicles/PhysicsObject.h"
#include "physics/Physics.h"

namespace isle {

namespace {
void SetUp(Transform* t) {
    GameObject* go = t->gameObject();
    const std::string& name = go->name;
    // A part that already carries the component keeps it, with its settings, and gets no second
    // one.
    if (name.find("%physics") != std::string::npos && !go->GetComponent<PhysicsObject>()) go->AddComponent<PhysicsObject>();
    if (name.find("%billboard") != std::string::npos)
        if (auto* c = go->GetComponent<MeshCollider>()) c->SetEnabled(false);
    if (name.find("%water") != std::string::npos) {
        if (auto* c = go->GetComponent<MeshCollider>()) c->SetEnabled(false);
        if (auto* r = go->GetComponent<MeshRenderer>()) r->castShadows = false;
    }
    // Children are visited whatever the parent's name, so markers work at any depth.
    for (Transform* child : t->Children()) SetUp(child);
}
}  // namespace

void Track::Awake() { SetUp(transform()); }

}  // namespace isle
