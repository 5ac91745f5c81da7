#include "game/ui/NameChange.h"

#include "engine/Settings.h"
#include "game/ui/TextFit.h"

namespace isle {

void NameChange::Start() {
    const std::string name = Settings::GetString(CurPlayer_PPK, "Player");
    // One line on the badge, however long a name the store holds.
    if (UserName) SetFittedText(*UserName, name);
    if (UserNameInput) UserNameInput->SetTextWithoutNotify(name);
}

void NameChange::SetName() {
    // Without a field there is no new name to take.
    if (!UserNameInput) return;
    const std::string name = UserNameInput->text;
    if (UserName) SetFittedText(*UserName, name);
    Settings::SetString(CurPlayer_PPK, name);
    Settings::Save();
}

}  // namespace isle
