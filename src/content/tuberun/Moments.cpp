#include "content/tuberun/Moments.h"

#include "content/autoplay/Moments.h"
#include "engine/CanvasGroup.h"
#include "engine/World.h"
#include "game/runner/PlayerAddNewTube.h"
#include "game/runner/PlayerMove.h"
#include "game/ui/GUIManager.h"

namespace isle::tuberun {

std::vector<SceneMoment> TubeRunMoments() {
    std::vector<SceneMoment> moments = autoplay::ScreenMoments();
    moments.insert(moments.begin() + 1, SceneMoment{"stack", 8, [](World& world) {
        GameObject* runner = world.Find("Player");
        if (!runner || !runner->activeInHierarchy()) return false;
        auto* stack = runner->GetComponent<PlayerAddNewTube>();
        auto* move = runner->GetComponent<PlayerMove>();
        GUIManager* gui = GUIManager::Instance();
        const bool hud = gui && gui->HUDMainCanvas && CanvasGroup::EffectiveAlpha(gui->HUDMainCanvas->gameObject()) > 0.99f;
        return stack && move && hud && !move->Stop && stack->numOfTubes >= 3 && runner->transform()->Position().z > 4.f;
    }});
    return moments;
}

}  // namespace isle::tuberun
