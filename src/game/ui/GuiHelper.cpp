#include "game/ui/GuiHelper.h"

#include <string>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "framework/GameEvent.h"
#include "tween/Tween.h"

namespace isle {

Image* GuiHelper::Mark(Transform* row, int index, const char* rowName) {
    if (!row) {
        Debug::LogError(std::string("Please set the ") + rowName + " parameter");
        return nullptr;
    }
    Transform* child = index < row->ChildCount() ? row->GetChild(index) : nullptr;
    Image* image = child ? child->gameObject()->GetComponent<Image>() : nullptr;
    if (!image)
        Debug::LogError(std::string(rowName) + " has no mark " + std::to_string(index) + " with an image");
    return image;
}

void GuiHelper::Punch(Image* mark, float duration) {
    Transform* t = mark->transform();
    // A punch still swinging from before the last reset ends first, so the mark keeps its size.
    Tweens::Kill(t, true);
    Tweens::PunchScale(t, t->LocalScale() * 1.1f, duration, 10, 1);
}

void GuiHelper::Paint(Transform* row, Color color) {
    if (!row) return;
    for (int i = 0; i < row->ChildCount(); ++i)
        if (auto* image = row->GetChild(i)->gameObject()->GetComponent<Image>()) image->color = color;
}

// A mark that is missing leaves the count where it was: the row is a scene asset to fix, and the
// event of the third mark must not be raised for a mark nobody saw.
void GuiHelper::DecrementDisplayedBossCount() {
    if (bossIconIndexToChange > 4) return;
    Image* mark = Mark(panelCounts.Get(), bossIconIndexToChange, "panelCounts");
    if (!mark) return;
    ++bossIconIndexToChange;
    mark->color = solvedLevelColor;
    Punch(mark, 0.3f);
    if (bossIconIndexToChange == 3) GameEvent::Trigger(events::BOSSFIGHT);
}

void GuiHelper::ResetBossCnt() {
    Paint(panelCounts.Get(), startColor);
    bossIconIndexToChange = 0;
}

void GuiHelper::DecrementDisplayedMissedCount() {
    if (missedIconIndexToChange > 3) return;
    Image* mark = Mark(panelMissed.Get(), missedIconIndexToChange, "panelMissed");
    if (!mark) return;
    ++missedIconIndexToChange;
    mark->color = missedColor;
    Punch(mark, 0.5f);
    if (missedIconIndexToChange == 3) GameEvent::Trigger(events::GameOver);
}

void GuiHelper::ResetMissed() {
    Paint(panelMissed.Get(), notMissed);
    missedIconIndexToChange = 0;
}

}  // namespace isle
