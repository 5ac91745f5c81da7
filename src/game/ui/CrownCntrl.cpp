#include "game/ui/CrownCntrl.h"

namespace isle {

void CrownCntrl::Start() { SetCrown(false); }

void CrownCntrl::OnEvent(const GameEvent& e) {
    // Nobody leads a level before its first ranking, on its card neither.
    if (e.Is(events::SectionStart) || e.Is(events::SectionPrepare)) SetCrown(false);
    else if (e.Is(events::CROWN)) SetCrown(e.HasValue(PlName));
}

void CrownCntrl::SetCrown(bool on) {
    if (Crown) Crown->SetActive(on);
}

}  // namespace isle
