#pragma once
// A display or a screen of panels laid out for a phone, read on a desktop's wide window.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace isle {
class RectTransform;
class TextLabel;
class WorldLabelSize;
}

namespace isle::screens {

inline constexpr Vec2 kWideReference{540, 800};
inline constexpr float kWideRoom = 1300;

// Whether a window of `width` x `height` pixels takes the wide layout: wider than tall, with
// `wideRoom` layout units across it once `wideReference` fits inside it.
bool TakesWideLayout(float width, float height, Vec2 wideReference = kWideReference, float wideRoom = kWideRoom);

// On a wide window (a desktop's) the display is laid out for a shorter column than the phone's, so
// its letters read as large as on a phone, and what the mode lists in `moves` goes where the wide
// window has room. A phone's window, or one too narrow for the wide layout, keeps the phone's.
class WideWindowHud : public Component {
public:
    Vec2 phoneReference{540, 1170};
    Vec2 wideReference = kWideReference;
    float wideRoom = kWideRoom;  // layout units across the window the wide layout needs
    // What moves in the wide layout (the race: its ranked list and boss panel beside the level bar).
    struct Move {
        Ref<RectTransform> element;
        Vec2 phoneAt{0, 0};
        Vec2 wideAt{0, 0};
    };
    std::vector<Move> moves;

    // Laid out from its creation, so what is placed on it meanwhile stands where it will be drawn.
    void Awake() override { LateUpdate(); }
    void Start() override { LateUpdate(); }
    void LateUpdate() override;
    bool Wide() const { return wide_; }

private:
    bool wide_ = false;
};

// Where `element` stands on a wide window; on a phone's it keeps the place it has now. The wide
// layout of the canvas above it moves it there; without one it stays where it is.
void WideAt(GameObject& element, Vec2 wideAt);

// A label in the world (a name over a head) seen through a camera whose height of view is the
// window's: on a wide window its letters grow as the display's do there, so it reads about as large
// as on a phone. Its size on a phone's window is the one it was given. A label that also keeps its
// size near the camera (WorldLabelSize) grows through that, near and far.
class WideWindowWorldLabel : public Component {
public:
    float grow = 1170.f / kWideReference.y;  // the phone's column over the wide layout's
    // Grows upward from the foot of its letters, so what stands under it (a crown) stays clear.
    bool keepFoot = false;

    void Start() override;
    void LateUpdate() override;

private:
    Ref<TextLabel> label_;
    Ref<WorldLabelSize> sizer_;
    float phoneSize_ = 0;
    Vec3 phoneAt_{0, 0, 0};
};

}  // namespace isle::screens
