/*
 * A touch by an object whose tag is listed in Tags, or a direct call to ShowParts, hides RootObj
 * and activates the pieces; exploded makes later calls do nothing.
 */
#include "game/enemies/ShowPartsExploded.h"

#include <algorithm>

#include "physics/Collider.h"

namespace isle {

void ShowPartsExploded::OnTriggerEnter(Collider* other) {
    if (!other) return;
    if (std::find(Tags.begin(), Tags.end(), other->gameObject()->tag) != Tags.end()) ShowParts();
}

void ShowPartsExploded::ShowParts() {
    if (exploded) return;
    exploded = true;
    if (RootObj) RootObj->SetActive(false);
    for (auto& part : Parts)
        if (part) part->SetActive(true);
}

}  // namespace isle
