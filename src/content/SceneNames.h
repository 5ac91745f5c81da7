#pragma once
// Names of scenes that other scenes load by name (a way back, a card to a mode).

namespace isle {

// The front door: mode cards, settings and looks. Every mode's screens lead back here.
inline constexpr const char* kMenuSceneName = "Menu";

}  // namespace isle
