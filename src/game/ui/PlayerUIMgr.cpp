#include "game/ui/PlayerUIMgr.h"

#include "game/ui/RandomNameGenerator.h"

namespace isle {

void PlayerUIMgr::Start() {
    if (NamePlayerTMP && SetRandomName) NamePlayerTMP->SetText(RandomNameGenerator::CreateFirstName());
}

}  // namespace isle
