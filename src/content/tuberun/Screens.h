#pragma once
// The screens of the tube race: start screen, level card, won and death screens, and the display:
// the level, the clock, the elimination panel ("YOU" or "PLAYER" about to go) and the ranking, one
// bar a runner with its name and the leader's crown, ordered by how far each has come.

#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace isle {
class Button;
class GUIManager;
class Image;
class TextLabel;
class EliminateScript;
class TimerWithProgress;
}  // namespace isle

namespace isle::tuberun {

// Lays the ranking's bars out top to bottom in their sibling order, which the ranking sets, and
// keeps each runner's name and crown beside its bar (apart from it, as the display writes numbers
// into a label it finds on a bar).
class RankingList : public Component {
public:
    float rowHeight = 44;
    std::vector<std::pair<Ref<GameObject>, Ref<GameObject>>> beside;  // a bar, and what goes beside it
    void LateUpdate() override;
};

// A rival's name on the display reads as its name over its head, drawn once by the rival.
class NameMirror : public Component {
public:
    std::string runner;
    void LateUpdate() override;

private:
    Ref<TextLabel> source_;
};

struct Screens {
    Button* startButton = nullptr;
    Button* levelButton = nullptr;
    Button* continueButton = nullptr;
    Button* retryButton = nullptr;
    TextLabel* deathTitle = nullptr;
    TextLabel* deathReason = nullptr;  // why the run ended, under the title
    TextLabel* levelTitle = nullptr;
    TextLabel* hint = nullptr;
    GameObject* eliminatePanel = nullptr;
};

// Makes the canvases, fills the screens manager's fields, and hooks the clock and the elimination
// countdown to their labels.
Screens BuildScreens(GUIManager& gui, TimerWithProgress& timer, EliminateScript& eliminate);

}  // namespace isle::tuberun
