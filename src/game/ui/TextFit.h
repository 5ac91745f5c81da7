#pragma once
// Keeps a one-line text inside the room a label has for it: what does not fit is cut and ends in
// "...". Widths come from the game font's own advances, so a name of wide letters ("WWWW") is cut
// sooner than one of narrow ones ("illi").

#include <string>
#include <string_view>

#include "engine/TextLabel.h"

namespace isle {

// The text's width in the same units as `fontSize` (a label's layout units).
float TextWidth(std::string_view text, float fontSize);
// `text` when it fits `width`, else as much of it as fits followed by "...". Cuts between whole
// characters, never inside one.
std::string FitText(std::string_view text, float width, float fontSize);
// Shows `text` on a screen label on one line, cut to the label's width.
void SetFittedText(TextLabel& label, std::string_view text);
// The same at `fontSize`, in smaller letters (down to `smallest` of it) where the text needs them
// to be whole; cut only where it does not fit even then.
void SetFittedText(TextLabel& label, std::string_view text, float fontSize, float smallest);
// `text` without the characters the game font cannot draw (it draws Latin-1: plain and accented
// Latin letters, digits and signs; others would show as '?').
std::string DrawableText(std::string_view text);

}  // namespace isle
