#include "game/ui/NameChange.h"

#include "engine/Settings.h"

namespace isle {

void NameChange::Start() {
    const std::string name = Settings::GetString(CurPlayer_PPK, "Player");
    if (UserName) UserName->SetText(name);
    if (UserNameInput) UserNameInput->SetTextWithoutNotify(name);
}

void NameChange::SetName() {
    // Without a field there is no new name to take.
    if (!UserNameInput) return;
    const std::string name = UserNameInput->text;
    if (UserName) UserName->SetText(name);
    Settings::SetString(CurPlayer_PPK, name);
    Settings::Save();
}

}  // namespace isle
