/*
 * Blinks an object by driving its SetColor between the initial colour and the flicker colour.
 * Initialize has to find the SetColor and read its starting colour first, since Play and Reset do
 * nothing without it. Play runs the blink as a routine on the player, Stop ends it, and Reset puts
 * the initial colour back.
 */
#include "game/camera/FeedbackFlickerNew.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/camera/SetColor.h"

namespace isle {

void FeedbackFlickerNew::Initialize(GameObject*) {
    if (!active || !BoundRenderer) return;
    setColor_ = BoundRenderer->GetComponent<SetColor>();
    if (setColor_) initialColor_ = setColor_->Color1_start;
}

void FeedbackFlickerNew::Play(Vec3, float) {
    if (!active || !BoundRenderer || !setColor_ || !player()) return;
    routine_ = player()->StartRoutine(Flicker(initialColor_, FlickerColor, FlickerOctave, FlickerDuration));
}

Routine FeedbackFlickerNew::Flicker(Color initialColor, Color flickerColor, float flickerSpeed,
                                    float flickerDuration) {
    if (!BoundRenderer || !setColor_ || initialColor == flickerColor) co_return;
    flickering_ = true;
    const double stopAt = Time::GameTime() + flickerDuration;
    // The time is checked only before a blink, so one that has begun runs on: with 0.2 and 0.04 a
    // blink takes about 0.08 seconds, and one begun at 0.16 ends near 0.24.
    while (flickering_ && Time::GameTime() < stopAt) {
        if (!setColor_) break;
        setColor_->Color1 = flickerColor;
        setColor_->DoChangeColor(flickerSpeed);
        co_await Wait(flickerSpeed);
        if (flickering_ && setColor_) {
            setColor_->Color1 = initialColor;
            setColor_->DoChangeColor(flickerSpeed);
            co_await Wait(flickerSpeed);
        }
    }
    // Ends on the initial colour, whichever half the loop left in.
    if (setColor_) {
        setColor_->Color1 = initialColor;
        setColor_->DoChangeColor(0);
    }
    flickering_ = false;
}

void FeedbackFlickerNew::Stop() {
    flickering_ = false;
    if (player()) player()->StopRoutine(routine_);
    routine_ = 0;
}

void FeedbackFlickerNew::Reset() {
    if (!active || !BoundRenderer || !setColor_) return;
    setColor_->Color1 = initialColor_;
    setColor_->DoChangeColor(0);
}

}  // namespace isle
