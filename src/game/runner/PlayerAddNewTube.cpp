/*
 * Section events open and close stacking through notReady. While it is open, Update turns the
 * player's taps into tubes and AIAddTubes does the same for a computer runner in timed bursts.
 * Both go through AddOneTube, which places the tube, lifts the main body, counts the tube and
 * raises ADDTUBE. The count drops again on a LostTube naming this runner.
 */
#include "game/runner/PlayerAddNewTube.h"

#include "engine/GuiSystem.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "game/core/ObjectPooler.h"

namespace isle {

void PlayerAddNewTube::Start() {
    localDelay = delayAdd;
    notReady = true;
    if (AddNewFeedback) AddNewFeedback->Initialization(gameObject());
}


const std::string& PlayerAddNewTube::RunnerName() const { return transform()->Root()->gameObject()->name; }

void PlayerAddNewTube::OnEvent(const GameEvent& e) {
    // Section events apply to every runner, while the ones further down count only when they carry
    // this runner's name.
    if (e.Is(events::SectionStart)) {
        numOfTubes = 0;
        vZero = {0, 0, 0};
        notReady = false;
        // notReady must already be cleared here, because AIAddTubes quits at once when it finds it
        // set.
        if (isAI) StartRoutine(AIAddTubes());
        if (mainTubeTrans) mainTubeTrans->SetKinematic(false);
    } else if (e.Is(events::SectionPrepare)) {
        numOfTubes = 0;
        vZero = {0, 0, 0};
        notReady = true;
        if (mainTubeTrans) {
            mainTubeTrans->SetKinematic(true);
            Transform* t = mainTubeTrans->transform();
            t->SetLocalPosition({t->LocalPosition().x, 0.25f, 0});
        }
    } else if (e.HasValue(RunnerName())) {
        if (e.Is(events::LostTube)) numOfTubes -= 1;
        else if (e.Is(events::GameOver)) notReady = true;
        // The player's run is over at the line: a tap there would only slow the runner to its end
        // point. A computer runner's bursts keep their own rules.
        else if (!isAI && (e.Is(events::CROSSEDLINE) || e.Is(events::LASTHOLE))) notReady = true;
    }
}

bool PlayerAddNewTube::AddOneTube(bool byPlayer) {
    ObjectPooler* pool = ObjectPooler::SharedInstance.Get();
    if (!pool || !tubeTemplate || !parentTubes) return false;
    newTube = pool->GetPooledObjectByName(tubeTemplate->Name());
    if (!newTube) return false;
    if (byPlayer && AddNewFeedback) AddNewFeedback->PlayFeedbacks();

    Transform* top = parentTubes->ChildCount() > 0 ? parentTubes->GetChild(0) : nullptr;
    const Vec3 p = top ? top->LocalPosition() : Vec3{0, 0, 0};
    // The first tube goes 0.25 above child 0, later ones 0.5, and the main body another 0.5 above
    // the new tube. With two tubes and the top at y 1, the tube lands at 1.5 and the body at 2.
    const float offset = numOfTubes == 0 ? 0.25f : 0.5f;
    vZero = {p.x, p.y + offset, p.z};
    newPos = {p.x, vZero.y + 0.5f, p.z};

    if (mainTubeTrans) {
        // The body is moved by hand, so it is kinematic and out of collisions until it is in
        // place; it ends up dynamic whatever it was before.
        mainTubeTrans->SetDetectCollisions(false);
        mainTubeTrans->SetKinematic(true);
        mainTubeTrans->transform()->SetLocalPosition(newPos);
        mainTubeTrans->SetDetectCollisions(true);
        mainTubeTrans->SetKinematic(false);
    }

    Transform* tube = newTube->transform();
    tube->SetParent(parentTubes.Get(), false);
    tube->SetLocalPosition(vZero);
    tube->SetLocalRotation(Quat(1, 0, 0, 0));
    // Being child 0 makes this tube the top that the next call measures from.
    tube->SetSiblingIndex(0);
    newTube->SetActive(true);

    numOfTubes += 1;
    // Only the player's tubes rearm the tap delay; the computer routine spaces its own with a wait
    // of the same length.
    if (byPlayer) localDelay = delayAdd;
    GameEvent::Trigger(events::ADDTUBE, RunnerName());
    return true;
}

void PlayerAddNewTube::Update() {
    if (notReady || isAI || numOfTubes == maxTube) return;
    // Taps made while the delay runs are dropped, not saved up.
    if (localDelay > 0) {
        localDelay -= Time::DeltaTime();
        return;
    }
    // A tap on a button (the pause button) stacks nothing; a paused game stacks nothing either.
    if (Input::PointerDown() && Time::TimeScale() > 0 && !EventSystem::IsPointerOverControl()) AddOneTube(true);
}

Routine PlayerAddNewTube::AIAddTubes() {
    waitTime = 0;
    if (notReady) co_return;
    waitTime = Random::Range(0.3f, 1.5f);
    for (;;) {
        // The end of the run does not cut this countdown short; once it is over, the checks below
        // add nothing and end the routine.
        while (waitTime > 0) {
            waitTime -= Time::DeltaTime();
            co_await NextFrame();
        }
        if (numOfTubes < maxTube && !notReady && gameObject()->activeInHierarchy()) {
            addNumTubes = Random::Range(1, 3);
            for (i = 0; i < addNumTubes; ++i) {
                AddOneTube(false);
                co_await Wait(delayAdd);
            }
        }
        if (notReady) co_return;
        waitTime = Random::Range(0.3f, 1.5f);
    }
}

}  // namespace isle
