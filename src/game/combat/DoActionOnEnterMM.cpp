/*
 * Lets each thrower's first weapon through a trigger advance that thrower's section number at
 * once, then raises TriggerEventName with the thrower's name a second later. triggerdBy holds the
 * names already counted, while levelLost_ blocks new entries as well as a raise still waiting.
 * Enabling the object or a SectionStart resets both.
 */
#include "game/combat/DoActionOnEnterMM.h"

#include <algorithm>

#include "engine/Console.h"
#include "framework/FeedbackPlayer.h"
#include "game/combat/ThrowController.h"
#include "game/combat/WeaponScript.h"
#include "game/core/LevelSectionSpawner.h"
#include "physics/Collider.h"

namespace isle {

namespace {
// Stopped first, so a feedback still playing starts over.
void Restart(FeedbackPlayer* fb) {
    if (!fb) return;
    fb->StopFeedbacks();
    fb->PlayFeedbacks();
}
}  // namespace

void DoActionOnEnterMM::Awake() {
    triggerdBy.reserve(8);  // every thrower of a race, so a goal reached in play grows nothing
    if (EnterFeedback) EnterFeedback->Initialization(gameObject());
    if (EnterFeedbackPlayer) EnterFeedbackPlayer->Initialization(gameObject());
}

void DoActionOnEnterMM::OnEnable() {
    triggerdBy.clear();
    levelLost_ = false;  // back from the pool: a new build
}

void DoActionOnEnterMM::OnDisable() {
    triggerdBy.clear();
}

void DoActionOnEnterMM::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionStart)) {
        triggerdBy.clear();
        levelLost_ = false;
    } else if (e.Is(events::GameOver) && e.HasValue("Player")) {
        levelLost_ = true;
    }
}

void DoActionOnEnterMM::OnTriggerEnter(Collider* other) {
    // Invoked for whatever enters, before the checks for tag, repeat and lost level.
    newEventEnter.Invoke();
    if (!other || !other->gameObject()->CompareTag("Weapon")) return;
    auto* weapon = other->gameObject()->GetComponent<WeaponScript>();
    if (!weapon) {
        Debug::LogWarning("No WeaponScript");
        return;
    }
    ThrowController* thrower = weapon->throwCtrl.Get();
    // A weapon that never came into a hand has nobody to move on.
    if (!thrower || levelLost_) return;
    const std::string& name = thrower->gameObject()->name;
    // The key is the object's name, so two throwers with the same name count as one.
    if (std::find(triggerdBy.begin(), triggerdBy.end(), name) != triggerdBy.end()) return;
    triggerdBy.push_back(name);

    if (thrower->gameObject()->CompareTag("Player")) {
        Restart(EnterFeedbackPlayer.Get());
        if (auto* spawner = LevelSectionSpawner::Instance()) spawner->CurSectionNum += 1;
    } else {
        Restart(EnterFeedback.Get());
        thrower->IncreaseLocalSecNum();
    }
    newEventEnterWeapon.Invoke();
    // The routine takes the name by value, since the reference may not outlive the wait.
    StartRoutine(RaiseAfter(name, 1));
}

Routine DoActionOnEnterMM::RaiseAfter(std::string throwerName, float seconds) {
    co_await Wait(seconds);
    // Asked again here because the player may have lost during the wait.
    if (!levelLost_) GameEvent::Trigger(TriggerEventName, throwerName);
}

}  // namespace isle
