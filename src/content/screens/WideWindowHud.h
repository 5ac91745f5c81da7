#pragma once
// A display laid out for a phone, read on a desktop's wide window.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace isle {
class RectTransform;
}

namespace isle::screens {

// On a wide window (a desktop's) the display is laid out for a shorter column than the phone's, so
// its letters read as large as on a phone, and what the mode lists in `moves` goes where the wide
// window has room. A phone's window, or one too narrow for the wide layout, keeps the phone's.
class WideWindowHud : public Component {
public:
    Vec2 phoneReference{540, 1170};
    Vec2 wideReference{540, 800};
    float wideRoom = 1300;  // layout units across the window the wide layout needs
    // What moves in the wide layout (the race: its ranked list and boss panel beside the level bar).
    struct Move {
        Ref<RectTransform> element;
        Vec2 phoneAt{0, 0};
        Vec2 wideAt{0, 0};
    };
    std::vector<Move> moves;

    void Start() override { LateUpdate(); }
    void LateUpdate() override;
    bool Wide() const { return wide_; }

private:
    bool wide_ = false;
};

}  // namespace isle::screens
