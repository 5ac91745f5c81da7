#include "game/ui/PlayerUIMgr.h"

#include "framework/Character.h"
#include "framework/ProgressBarWidget.h"
#include "game/ui/CrownCntrl.h"
#include "game/ui/GUIManager.h"
#include "game/ui/RandomNameGenerator.h"
#include "game/ui/TextFit.h"

namespace isle {

void PlayerUIMgr::Start() {
    if (!NamePlayerTMP || !SetRandomName) return;
    playerName_ = RandomNameGenerator::CreateFirstName();
    NamePlayerTMP->SetText(playerName_);
    // One name everywhere the competitor is known, so the ranking's "CROWN" finds its crowns.
    if (auto* c = GetComponent<Character>()) c->PlayerID = playerName_;
    if (ProgressBar) {
        // The screens manager knows the bar's figure by the bar's name: it follows the new one.
        if (GUIManager* gui = GUIManager::Instance()) gui->RenameBar(*ProgressBar, playerName_);
        else ProgressBar->PlayerID = playerName_;
    }
    if (ProgressBarName) SetFittedText(*ProgressBarName, playerName_);
    for (auto& crown : Crowns)
        if (crown) crown->PlName = playerName_;
}

}  // namespace isle
