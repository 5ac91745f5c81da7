/*
 * Each physics step casts a ray down, matches the hit triangle to a sub-mesh of the drawn mesh and
 * sets the vehicle's jumpAbility from that sub-mesh's material name. Read finishes before the name
 * is compared, so the permission follows the newest reading. Only mesh colliders with a rendered
 * material give a reading.
 */
#include "game/vehicles/VehicleSurface.h"

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "game/vehicles/Vehicle.h"
#include "physics/Physics.h"

namespace isle {

std::string_view VehicleSurface::PlainName(std::string_view name) {
    constexpr std::string_view kSuffix = " (Instance)";
    // Looping handles a copy of a copy: "dirt (Instance) (Instance)" becomes "dirt". The result
    // still points into the caller's characters.
    while (name.size() >= kSuffix.size() && name.substr(name.size() - kSuffix.size()) == kSuffix)
        name.remove_suffix(kSuffix.size());
    return name;
}

void VehicleSurface::Awake() {
    if (auto* v = GetComponent<Vehicle>()) vehicle = Ref<Vehicle>(v);
}

void VehicleSurface::Read() {
    RaycastHit hit;
    if (!Physics::Raycast(transform()->Position(), Vector3::down, hit, 1.25f, Physics::DefaultRaycastLayers,
                          QueryTriggerInteraction::Ignore))
        return;
    auto* mesh = dynamic_cast<MeshCollider*>(hit.collider);
    auto* renderer = hit.collider ? hit.collider->gameObject()->GetComponent<MeshRenderer>() : nullptr;
    if (!mesh || !renderer || !renderer->sharedMaterial() || hit.triangleIndex < 0) return;

    // The hit triangle's three corners, from the collider's own lists.
    const int sub = mesh->SubMeshOfTriangle(hit.triangleIndex);
    if (sub < 0) return;
    // Triangle numbers run through the whole collider, so the sub-mesh's first one is subtracted:
    // if it starts at 10, hit 12 gives (12 - 10) * 3 = 6, and the corners sit at 6, 7 and 8.
    const int first = mesh->GlobalTriangleIndex(sub, 0);
    const auto& tris = mesh->subMeshes[static_cast<size_t>(sub)];
    const size_t at = static_cast<size_t>(hit.triangleIndex - first) * 3;
    if (at + 2 >= tris.size()) return;
    const int a = tris[at], b = tris[at + 1], c = tris[at + 2];

    // The first sub-mesh of the drawn mesh holding the same corners in the same order picks the material.
    surfaceMaterial.reset();
    // The old reading is dropped only from here on; the returns above keep it. Without a matching
    // triangle both fields stay empty, which allows jumping.
    surfaceMaterialName.reset();
    if (!renderer->mesh) return;
    const auto& lists = renderer->mesh->subMeshes;
    for (size_t s = 0; s < lists.size(); ++s) {
        const auto& l = lists[s];
        bool found = false;
        for (size_t i = 0; i + 2 < l.size(); i += 3)
            if (static_cast<int>(l[i]) == a && static_cast<int>(l[i + 1]) == b && static_cast<int>(l[i + 2]) == c) {
                found = true;
                break;
            }
        if (!found) continue;
        if (s < renderer->sharedMaterials.size() && renderer->sharedMaterials[s]) {
            surfaceMaterial = renderer->sharedMaterials[s];
            surfaceMaterialName = std::string(PlainName(surfaceMaterial->name));
        }
        break;
    }
}

void VehicleSurface::FixedUpdate() {
    Read();
    if (vehicle) vehicle->jumpAbility = !(surfaceMaterialName && *surfaceMaterialName == Dirt);
}

}  // namespace isle
