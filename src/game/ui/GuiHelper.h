#pragma once
// Two rows of marks on the heads-up display: boss marks, coloured one by one as the levels of a
// boss cycle are solved (the third calls the boss), and missed marks, coloured one by one as
// throws miss (the third ends the level). Called by bindings in the scene only.

#include "engine/Math.h"
#include "engine/Transform.h"
#include "framework/SceneSingleton.h"

namespace isle {

class Image;

class GuiHelper : public SceneSingleton<GuiHelper> {
public:
    Ref<Transform> panelCounts;
    Color startColor = Color(1, 1, 1, 1);
    Color solvedLevelColor = Color(0, 1, 0, 1);
    Ref<Transform> panelMissed;
    Color missedColor = Color(1, 0, 0, 1);
    Color notMissed = Color(0, 0, 0, 1);

    int bossIconIndexToChange = 0;
    int missedIconIndexToChange = 0;

    GuiHelper() { receivesFrameHooks_ = false; }

    void DecrementDisplayedBossCount();
    void ResetBossCnt();
    void DecrementDisplayedMissedCount();
    void ResetMissed();

private:
    // The image of mark `index` in `row`, or none after a clear message (a row too short for its use).
    static Image* Mark(Transform* row, int index, const char* rowName);
    static void Punch(Image* mark, float duration);
    static void Paint(Transform* row, Color color);
};

}  // namespace isle
