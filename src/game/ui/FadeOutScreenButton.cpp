/*
 * Hides the display at the start and, on the button, switches screen and display in opposite
 * directions from one flag.
 */
#include "game/ui/FadeOutScreenButton.h"

#include "framework/GameEvent.h"
#include "game/ui/GUIManager.h"

namespace isle {

void FadeOutScreenButton::Start() {
    if (GUIManager* gui = GUIManager::Instance()) gui->SetHUDActive(false);
}

void FadeOutScreenButton::ButtonAction(bool state) {
    if (GUIManager* gui = GUIManager::Instance()) {
        gui->SetStartScreen(state);
        gui->SetHUDActive(!state);
    }
    // Raised whatever the flag, and without a GUIManager too.
    GameEvent::Trigger(events::SectionStart);
}

}  // namespace isle
