/*
 * Turns game events into camera rig switches and camera-follow notifications. Start records where
 * the follow and standby rigs stand, and RESETCAM moves them back there. MoveCamFollow runs the
 * follow rig for a while and keeps the waiting routine's id in handOver_; a reset, a section start
 * and a new run each cancel it, so at most one hand-over is pending.
 */
#include "game/camera/MyCameraMgr.h"

#include "engine/World.h"
#include "framework/CameraFollowEvent.h"
#include "game/core/LevelSectionSpawner.h"

namespace isle {

// An unset rig is skipped, so a scene may leave out any of them.
void MyCameraMgr::SetActive(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void MyCameraMgr::Start() {
    if (followCam1) camfollowStartPos = followCam1->transform()->Position();
    if (stadyCam) StandByCamStartPos = stadyCam->transform()->Position();
    if (!plCharacter) plCharacter = world().FindObjectOfType<Character>();
}

void MyCameraMgr::OnEvent(const GameEvent& e) {
    if (e.Is(events::RESETCAM)) {
        // A run's hand-over still pending belongs to the level being left; it must not switch off
        // the follow rig of the next one.
        CancelHandOver();
        SetActive(camGameOver, false);
        CameraFollowEvent::Trigger(CameraFollowEventTypes::StopFollowing);
        if (followCam1) {
            followCam1->SetActive(false);
            followCam1->transform()->SetPosition(camfollowStartPos);
            // Nested under the follow rig's check because HandOverAfter moves the standby rig only
            // when both exist.
            if (stadyCam) stadyCam->transform()->SetPosition(StandByCamStartPos);
        }
    } else if (e.Is(events::SectionStart)) {
        CancelHandOver();
        SetActive(stadyCam, false);
        SetActive(camGameOver, false);
        SetActive(followCam1, true);
        CameraFollowEvent::Trigger(CameraFollowEventTypes::SetTargetCharacter, plCharacter.Get());
        CameraFollowEvent::Trigger(CameraFollowEventTypes::SetLookAtTarget, plCharacter.Get());
        CameraFollowEvent::Trigger(CameraFollowEventTypes::StartFollowing);
    } else if (e.Is(events::GameOver)) {
        // A game over that carries no "Player" value leaves the cameras as they are.
        if (!e.HasValue("Player")) return;
        CameraFollowEvent::Trigger(CameraFollowEventTypes::StopFollowing);
        SetActive(camGameOver, true);
    } else if (e.Is(events::SectionCompleted)) {
        SetActive(camGameOver, true);
    } else if (e.Is(events::SectionPrepare)) {
        SetActive(stadyCam, true);
    }
}

void MyCameraMgr::MoveCamFollow(float time) {
    // Past the last section there is nowhere to run to; a scene without sections has no such limit.
    if (auto* builder = LevelSectionSpawner::Instance();
        builder && builder->CurSectionNum >= static_cast<int>(builder->listSections.size()))
        return;
    // With the follow rig already on, a further call neither restarts the run nor lengthens its
    // wait.
    if (!followCam1 || followCam1->activeInHierarchy()) return;
    if (!plCharacter) {
        if (GameObject* player = world().FindWithTag("Player")) plCharacter = player->GetComponent<Character>();
    }
    followCam1->SetActive(true);
    CameraFollowEvent::Trigger(CameraFollowEventTypes::SetTargetCharacter, plCharacter.Get());
    CameraFollowEvent::Trigger(CameraFollowEventTypes::StartFollowing);
    // The follow rig may have been switched off while an earlier wait was still running; that wait
    // would end this run too soon.
    CancelHandOver();
    handOver_ = StartRoutine(HandOverAfter(time));
}

Routine MyCameraMgr::HandOverAfter(float time) {
    co_await Wait(time);
    // Cleared before the trigger, so a listener that leads back to CancelHandOver does not stop
    // this routine halfway.
    handOver_ = 0;
    CameraFollowEvent::Trigger(CameraFollowEventTypes::StopFollowing);
    if (followCam1 && stadyCam) {
        Transform* standby = stadyCam->transform();
        const Vec3 at = standby->Position();
        // Only the depth is carried over: a standby rig at (0, 5, -10) with the follow rig at z =
        // 30 goes to (0, 5, 30).
        standby->SetPosition({at.x, at.y, followCam1->transform()->Position().z});
        followCam1->SetActive(false);
    }
}

void MyCameraMgr::CancelHandOver() {
    if (handOver_) StopRoutine(handOver_);
    handOver_ = 0;
}

}  // namespace isle
