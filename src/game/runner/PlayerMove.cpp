/*
 * Events switch the runner between waiting and running, and each frame in between moves it along a
 * straight line to endPos_. SectionPrepare puts it back on its start, TargetPos gives it the end
 * and SectionStart lets it go; arrival or its own GameOver stops it. Tubes and the boost routine
 * change the same Speed by adding and subtracting, so their effects stack.
 */
#include "game/runner/PlayerMove.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/ui/GUIManager.h"

namespace isle {

void PlayerMove::Awake() {
    localTrans = transform();
    Stop = true;
    initialSpeed_ = Speed;
    startingPos_ = transform()->Position();
    if (BoostFeedback) BoostFeedback->Initialization(gameObject());
}

// A runner comes out of the pool, where it was made, and is placed on the start line before its
// first frame: that place, not the pool's, is where it starts again.
void PlayerMove::Start() {
    if (!placed_) startingPos_ = transform()->Position();
    placed_ = true;
}


const std::string& PlayerMove::RunnerName() const { return transform()->Root()->gameObject()->name; }

void PlayerMove::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionStart)) {
        Stop = false;
        inBoostMode_ = false;
        return;
    }
    if (e.Is(events::SectionPrepare)) {
        Stop = true;
        // The event can come before the first frame; the place on the line must then be recorded
        // here, or the runner would go back to where the pool made it.
        if (!placed_) Start();
        transform()->SetPosition(startingPos_);
        Speed = initialSpeed_;
        return;
    }
    if (e.Is(events::TargetPos)) {
        const Vec3 p = transform()->Position();
        // The end keeps the runner's present x and y and lies 2 short of the event's z: 100 gives
        // 98.
        TargetPos = endPos_ = {p.x, p.y, e.EventPos.z - 2};
        return;
    }
    // The events above concern every runner; those below carry a name and are for that runner
    // alone.
    if (!e.HasValue(RunnerName())) return;
    if (e.Is(events::GameOver)) {
        Stop = true;
    } else if (e.Is(events::BOOST)) {
        if (!inBoostMode_) StartRoutine(BoostRoutine());
    } else if (e.Is(events::ADDTUBE)) {
        Speed -= 0.2f;
    } else if (e.Is(events::LostTube)) {
        Speed += 0.2f;
    }
}

void PlayerMove::Update() {
    if (Stop || !localTrans) return;
    step = Speed * Time::DeltaTime();
    const Vec3 p = localTrans->Position();
    const Vec3 to = endPos_ - p;
    const float len = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    // A step that would pass the end point ends on it; a negative one moves away from it.
    if (len <= step || len == 0) localTrans->SetPosition(endPos_);
    else localTrans->SetPosition(p + to / len * step);

    dist_ = std::fabs(localTrans->Position().z - TargetPos.z);
    if (dist_ < 0.001f) {
        GameEvent::Trigger(events::LASTHOLE, RunnerName());
        Stop = true;
    }
    ReportProgress();
}

void PlayerMove::ReportProgress() {
    GUIManager* gui = GUIManager::Instance();
    if (!gui) return;
    // The bar is empty at z = -10, where the spawner places the runners, and full at the end
    // point.
    if (!isAI) gui->UpdateHealthBar(localTrans->Position().z, -10.f, TargetPos.z, "Player1");
    else if (!progressID.empty()) gui->UpdateHealthBar(localTrans->Position().z, -10.f, TargetPos.z, progressID);
}

Routine PlayerMove::BoostRoutine() {
    inBoostMode_ = true;
    Speed += BoostAmount;
    if (BoostFeedback) BoostFeedback->PlayFeedbacks();
    co_await Wait(BoostDuration);
    // Read after the wait, so tubes gained or lost meanwhile still count: 1 boosted by 4 is 5, a
    // tube makes it 4.8, and the slowdown ends at 0.8.
    const float curSpeed = Speed;
    const float duration = BoostSlowdown;
    float t = 0;
    while (t < duration) {
        t += Time::DeltaTime();
        const float f = duration > 0 ? std::fmin(std::fmax(t / duration, 0.f), 1.f) : 1.f;
        Speed = curSpeed + (curSpeed - BoostAmount - curSpeed) * f;
        co_await NextFrame();
    }
    // Without a slowdown time the loop never runs, so the boost comes off in one step.
    if (duration <= 0) Speed = curSpeed - BoostAmount;
    inBoostMode_ = false;
    if (BoostFeedback) BoostFeedback->StopFeedbacks();
}

}  // namespace isle
