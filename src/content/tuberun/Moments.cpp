/*
 * Adds one moment, "stack", to the shared screen moments. Its condition is a chain of early exits
 * that reports true only while the player is running with tubes, the HUD is showing and a rival is
 * close.
 */
#include "content/tuberun/Moments.h"

#include <cmath>

#include "content/autoplay/Moments.h"
#include "engine/CanvasGroup.h"
#include "engine/World.h"
#include "game/runner/PlayerAddNewTube.h"
#include "game/runner/PlayerMove.h"
#include "game/ui/GUIManager.h"

namespace isle::tuberun {

std::vector<SceneMoment> TubeRunMoments() {
    std::vector<SceneMoment> moments = autoplay::ScreenMoments();
    // Inserting at begin() + 1 makes this the second moment and requires ScreenMoments to return
    // at least one.
    moments.insert(moments.begin() + 1, SceneMoment{"stack", 8, [](World& world) {
        GameObject* runner = world.Find("Player");
        if (!runner || !runner->activeInHierarchy()) return false;
        auto* stack = runner->GetComponent<PlayerAddNewTube>();
        auto* move = runner->GetComponent<PlayerMove>();
        GUIManager* gui = GUIManager::Instance();
        const bool hud = gui && gui->HUDMainCanvas && CanvasGroup::EffectiveAlpha(gui->HUDMainCanvas->gameObject()) > 0.99f;
        if (!stack || !move || !hud || move->Stop || stack->numOfTubes < 2) return false;
        const float z = runner->transform()->Position().z;
        if (z < 0.f) return false;
        // A rival running beside the player, so the picture shows the race and not a lone runner.
        for (const char* rival : {"Bot1", "Bot2", "Bot3"}) {
            GameObject* r = world.Find(rival);
            auto* other = r && r->activeInHierarchy() ? r->GetComponent<PlayerMove>() : nullptr;
            // The gap is measured along z in either direction: with the player at 10, a running
            // rival counts between 6 and 14, ends excluded.
            if (other && !other->Stop && std::fabs(r->transform()->Position().z - z) < 4.f) return true;
        }
        return false;
    }});
    return moments;
}

}  // namespace isle::tuberun
