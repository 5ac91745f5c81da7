#include "content/autoplay/Moments.h"

#include "engine/CanvasGroup.h"
#include "engine/LineRenderer.h"
#include "engine/World.h"
#include "game/combat/ProjectileArc.h"
#include "game/combat/ThrowController.h"
#include "game/ui/GUIManager.h"

namespace isle::autoplay {

namespace {

constexpr std::string_view kMoments[] = {"start", "aim", "won"};

bool Shown(const Ref<GameObject>& panel) {
    return panel && panel->activeInHierarchy() && CanvasGroup::EffectiveAlpha(panel.Get()) >= 0.99f;
}

// Frames a moment must hold before it counts.
int Settle(std::string_view moment) { return moment == "aim" ? 16 : 10; }

}  // namespace

bool IsMoment(std::string_view name) {
    for (auto m : kMoments)
        if (m == name) return true;
    return false;
}

std::string MomentNames() {
    std::string out;
    for (auto m : kMoments) out += (out.empty() ? "" : ", ") + std::string(m);
    return out;
}

bool MomentHolds(World& world, std::string_view moment) {
    GUIManager* gui = GUIManager::Instance();
    if (moment == "start") return gui && Shown(gui->CanvasStartScreen);
    if (moment == "won") return gui && Shown(gui->CanvasWonScreen);
    if (moment == "aim") {
        GameObject* player = world.FindWithTag("Player");
        auto* t = player ? player->GetComponent<ThrowController>() : nullptr;
        if (!t || !t->isDragging || !t->hasWeapon || !t->projectileArc) return false;
        auto* line = t->projectileArc->gameObject()->GetComponent<LineRenderer>();
        return t->projectileArc->gameObject()->activeInHierarchy() && line && line->positionCount() > 1;
    }
    return false;
}

bool MomentWatch::Step(World& world) {
    if (done_) return false;
    held_ = MomentHolds(world, moment_) ? held_ + 1 : 0;
    if (held_ < Settle(moment_)) return false;
    done_ = true;
    return true;
}

}  // namespace isle::autoplay
