#include "game/ui/NameChange.h"

#include "engine/Settings.h"
#include "game/ui/TextFit.h"

namespace isle {

std::string NameChange::StoredName(std::string_view fallback) {
    // Read twice with different fallbacks: a value of another kind gives each fallback back.
    const std::string a = Settings::GetString(CurPlayer_PPK, "a");
    if (a != Settings::GetString(CurPlayer_PPK, "b")) return std::string(fallback);
    return DrawableText(a);
}

void NameChange::Start() {
    // The field starts from the name as shown, so confirming it keeps only what can be drawn.
    const std::string name = StoredName("Player");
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
