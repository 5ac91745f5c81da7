#pragma once
// The player's name, set in the menu's settings and kept under "CurPlayer", as every mode shows it
// for the player: in the ranking, over the figure, on the score board. A mode passes its own word
// for the player ("YOU"), shown while no usable name is stored.

#include <string>
#include <string_view>

#include "engine/TextLabel.h"

namespace isle {

// The stored name as the menu's plate shows it (on one line, without what the font cannot draw),
// blanks at the ends trimmed, or `fallback` when the store holds none, an empty or blank one, or a
// value that is not text.
std::string PlayerName(std::string_view fallback);
// Shows the player's name on a screen label, cut with "..." to the label's width.
void ShowPlayerName(TextLabel& label, std::string_view fallback);
// The same at `fontSize`, in smaller letters down to `smallest` of it before anything is cut.
void ShowPlayerName(TextLabel& label, std::string_view fallback, float fontSize, float smallest);
// The player's name cut to `width` at `fontSize` (for labels in the world).
std::string PlayerNameFitting(std::string_view fallback, float width, float fontSize);

}  // namespace isle
