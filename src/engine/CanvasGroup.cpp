/*
 * Combines the enabled groups on an object and its ancestors into one alpha or flag, each query
 * handing its own visitor to a shared upward walk. A null object meets no group and gets alpha 1
 * or true.
 */
#include "engine/CanvasGroup.h"

#include "engine/GameObject.h"

namespace isle {

namespace {
// Walks the enabled groups from the object up, stopping after one that ignores its parents.
template <class F> void ForEachGroup(const GameObject* go, F&& f) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->Parent()) {
        auto* g = t->gameObject()->GetComponent<CanvasGroup>();
        // A disabled group is passed over entirely, its ignoreParentGroups included.
        if (!g || !g->enabled()) continue;
        if (!f(*g)) return;
        if (g->ignoreParentGroups) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        a *= g.alpha < 0 ? 0 : (g.alpha > 1 ? 1 : g.alpha);
        return true;
    });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* go) {
    bool on = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        on = on && g.interactable;
        // Returning false ends the walk, since no group higher up can turn the flag back on.
        return on;
    });
    return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* go) {
    bool on = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        on = on && g.blocksRaycasts;
        return on;
    });
    return on;
}

}  // namespace isle
