#include "content/tuberun/TubeAutoPlayer.h"

#include <algorithm>

#include "content/autoplay/Skill.h"
#include "content/tuberun/Track.h"
#include "engine/Button.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/runner/PlayerAddNewTube.h"
#include "game/runner/PlayerMove.h"

namespace isle::tuberun {

PlayerAddNewTube* TubeAutoPlayer::PlayerStack() const {
    GameObject* runner = world().Find("Player");
    return runner && runner->activeInHierarchy() ? runner->GetComponent<PlayerAddNewTube>() : nullptr;
}

int TubeAutoPlayer::TubesWanted() const { return Wanted(nullptr); }

int TubeAutoPlayer::Wanted(float* front) const {
    if (front) *front = 1e9f;
    PlayerAddNewTube* stack = PlayerStack();
    if (!stack) return 0;
    const float z = stack->transform()->Position().z;
    // The stack's front meets an obstacle half a tube ahead of the runner; from then on that
    // obstacle is being passed and what it knocks out is spent.
    const float reached = z + 0.6f;
    obstacles_.clear();
    world().FindObjectsOfType<TrackObstacle>(obstacles_);
    float nextFront = 1e9f;
    for (TrackObstacle* o : obstacles_)
        if (o->Front() > reached) nextFront = std::min(nextFront, o->Front());
    if (front) *front = nextFront;
    if (nextFront >= 1e9f) return 0;
    int want = 0;
    for (TrackObstacle* o : obstacles_)
        if (o->Front() > reached && o->Front() <= nextFront + 3.f) want = std::max(want, o->TubesNeeded());
    return want;
}

void TubeAutoPlayer::Update() {
    InputState& input = world().input();
    const float dt = Time::DeltaTime();
    if (buttonTap_.Lift(input)) return;
    if (tapping_) {
        input.QueuePointerUp(tapAt_);
        tapping_ = false;
        return;
    }
    auto* skill = world().FindSystem<autoplay::AutoplaySkill>();
    const float slowness = autoplay::Slowness(world());

    if (Button* b = autoplay::FirstTappable(world())) {
        if (buttonTap_.Look(*b, tapDelay * slowness, dt, input)) ++taps_;
        return;
    }
    buttonTap_.LookAway();

    // The idle skill only taps the screens' buttons: the rivals run the race alone.
    if (skill && !skill->profile().plays) return;
    PlayerAddNewTube* stack = PlayerStack();
    if (!stack || stack->notReady) return;
    float front = 0;
    const int want = Wanted(&front);
    // A new obstacle in front is read afresh, even when it needs as many tubes as the last one.
    if (want != wantSeen_ || front != frontSeen_) {
        wantSeen_ = want;
        frontSeen_ = front;
        if (want > 0) ++reads_;
        // The track is in sight well before an obstacle comes: what is left of the look is the
        // moment between seeing how tall it is and the first tap, a share of a throw's look.
        lookLeft_ = skill ? skill->ReactionTime() * 0.4f : 0.f;
        slip_ = skill && want > 1 && skill->ChoosesWrong() ? (skill->Pick(2) == 0 ? -1 : 1) : 0;
    }
    if (stack->numOfTubes >= want + slip_ || stack->localDelay > 0) return;
    if (lookLeft_ > 0) {
        lookLeft_ -= dt;
        return;
    }
    if (gapLeft_ > 0) {
        gapLeft_ -= dt;
        return;
    }
    // An expert taps as fast as the stack takes tubes; a slower hand a little apart.
    gapLeft_ = 0.12f * (slowness - 1.f);
    // Anywhere on the track below the display: a tap is a tap.
    tapAt_ = {static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.3f};
    input.QueuePointerDown(tapAt_);
    tapping_ = true;
    ++stackTaps_;
}

}  // namespace isle::tuberun
