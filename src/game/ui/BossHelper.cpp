#include "game/ui/BossHelper.h"

#include <string>

#include "game/enemies/ExlpodeMe.h"
#include "game/ui/GUIManager.h"
#include "tween/Tween.h"

namespace isle {

void BossHelper::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionCompleted)) {
        if (expldScr) expldScr->Explode();
    } else if (e.Is(events::BossScore)) {
        if (!BossScore) return;
        GUIManager* gui = GUIManager::Instance();
        std::string score = std::to_string(gui ? gui->levelScore() : 0);
        // A new score replaces a count still running rather than racing it on the same label.
        Tweens::Kill(BossScore.Get());
        Tweens::Text(BossScore.Get(), std::move(score), 0.7f, false, true);
    }
}

}  // namespace isle
