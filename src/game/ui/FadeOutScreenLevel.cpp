/*
 * Hides the display at the start; the button then fades the card without delay and gives the
 * display the opposite state.
 */
#include "game/ui/FadeOutScreenLevel.h"

#include "framework/GameEvent.h"
#include "game/ui/GUIManager.h"

namespace isle {

void FadeOutScreenLevel::Start() {
    if (GUIManager* gui = GUIManager::Instance()) gui->SetHUDActive(false);
}

void FadeOutScreenLevel::ButtonAction(bool state) {
    if (GUIManager* gui = GUIManager::Instance()) {
        gui->SetLevelScreen(state, 0);
        gui->SetHUDActive(!state);
    }
    // Play starts for either state, with or without a GUIManager.
    GameEvent::Trigger(events::SectionStart);
}

}  // namespace isle
