/*
 * Reads the stored player name, trims it or puts the mode's word in its place, and fits the result
 * to a label or a given width.
 */
#include "content/PlayerName.h"

#include "engine/Settings.h"
#include "game/ui/NameChange.h"
#include "game/ui/TextFit.h"

namespace isle {

std::string PlayerName(std::string_view fallback) {
    const std::string name = NameChange::StoredName("");
    const size_t first = name.find_first_not_of(' ');
    // Nothing but blanks, or nothing at all.
    if (first == std::string::npos) return std::string(fallback);
    // "  Ann " has its first letter at 2 and its last at 4, so 3 characters are kept.
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

void ShowPlayerName(TextLabel& label, std::string_view fallback) { SetFittedText(label, PlayerName(fallback)); }

void ShowPlayerName(TextLabel& label, std::string_view fallback, float fontSize, float smallest) {
    SetFittedText(label, PlayerName(fallback), fontSize, smallest);
}

std::string PlayerNameFitting(std::string_view fallback, float width, float fontSize) {
    return FitText(PlayerName(fallback), width, fontSize);
}

}  // namespace isle
