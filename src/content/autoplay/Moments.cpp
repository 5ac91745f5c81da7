/*
 * Each moment pairs a name with a settle count and a test on the world. MomentWatch runs one such
 * test per frame and reports once it has held long enough without a break. PicturesAsked is
 * separate: it only keeps names, which PictureAsked looks up through the world.
 */
#include "content/autoplay/Moments.h"

#include <algorithm>

#include "content/screens/PauseScreen.h"
#include "engine/CanvasGroup.h"
#include "engine/LineRenderer.h"
#include "engine/World.h"
#include "game/combat/ProjectileArc.h"
#include "game/combat/ThrowController.h"
#include "game/ui/GUIManager.h"
#include "game/ui/MenuController.h"

namespace isle::autoplay {

bool PanelShown(const Ref<GameObject>& panel) {
    // The 0.01 of slack lets a fade that stops just short of 1 count as complete.
    return panel && panel->activeInHierarchy() && CanvasGroup::EffectiveAlpha(panel.Get()) >= 0.99f;
}

std::vector<SceneMoment> ScreenMoments() {
    return {
        {"start", 10, [](World&) { return GUIManager::Instance() && PanelShown(GUIManager::Instance()->CanvasStartScreen); }},
        {"won", 10, [](World&) { return GUIManager::Instance() && PanelShown(GUIManager::Instance()->CanvasWonScreen); }},
        {"lost", 10, [](World&) { return GUIManager::Instance() && PanelShown(GUIManager::Instance()->DeathScreen); }},
        // The run pauses itself for these, a few seconds into play, and then plays on.
        {"pause", 10, [](World& w) { return screens::PauseTour::Reached(w, false); }},
        {"sky", 20, [](World& w) { return screens::PauseTour::Reached(w, true); }},
        // Before the next level or a retry.
        {"card", 10, [](World&) { return GUIManager::Instance() && PanelShown(GUIManager::Instance()->CanvasLevelScreen); }},
    };
}

std::vector<SceneMoment> RaceMoments() {
    std::vector<SceneMoment> moments = ScreenMoments();
    // Dragging alone is not enough: the arc's line needs at least two points, or there is nothing
    // drawn to picture.
    moments.insert(moments.begin() + 1, SceneMoment{"aim", 16, [](World& world) {
        GameObject* player = world.FindWithTag("Player");
        auto* t = player ? player->GetComponent<ThrowController>() : nullptr;
        if (!t || !t->isDragging || !t->hasWeapon || !t->projectileArc) return false;
        auto* line = t->projectileArc->gameObject()->GetComponent<LineRenderer>();
        return t->projectileArc->gameObject()->activeInHierarchy() && line && line->positionCount() > 1;
    }});
    // A boss level under way, its panel up with the boss's name and lives.
    moments.insert(moments.begin() + 2, SceneMoment{"boss", 20, [](World&) {
        MenuController* m = MenuController::Instance();
        return m && PanelShown(m->BossCanvas);
    }});
    // The order is now start, aim, boss, won and so on; the second insert relies on aim already
    // sitting at index 1.
    return moments;
}

void PicturesAsked::Ask(std::string_view moment) {
    if (!Asked(moment)) moments_.emplace_back(moment);
}

bool PicturesAsked::Asked(std::string_view moment) const {
    return std::find(moments_.begin(), moments_.end(), moment) != moments_.end();
}

bool PictureAsked(const World& world, std::string_view moment) {
    const PicturesAsked* asked = world.FindSystem<PicturesAsked>();
    // A world without the PicturesAsked system counts as having nothing asked.
    return asked && asked->Asked(moment);
}

bool MomentWatch::Step(World& world) {
    if (done_ || !moment_ || !moment_->holds) return false;
    // One failing frame starts the count over: with settleFrames 10, a test that holds for nine
    // frames, fails on the tenth and then holds again is reached on frame 20.
    held_ = moment_->holds(world) ? held_ + 1 : 0;
    if (held_ < moment_->settleFrames) return false;
    done_ = true;
    return true;
}

}  // namespace isle::autoplay
