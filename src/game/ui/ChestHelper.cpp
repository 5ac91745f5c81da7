/*
 * Turns two game events into animator triggers; the coins go with the opening alone, and either
 * part may be unset.
 */
#include "game/ui/ChestHelper.h"

namespace isle {

void ChestHelper::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionCompleted)) {
        if (chestAnim) chestAnim->SetTrigger("open");
        if (coinParticle) coinParticle->Play();
    } else if (e.Is(events::RESETCAM)) {
        if (chestAnim) chestAnim->SetTrigger("close");
    }
}

}  // namespace isle
