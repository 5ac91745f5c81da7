#pragma once
// Switches the view between the standby, follow and game-over camera rigs as the level goes on, and
// lets the follow rig go along with the player's run to the next section.

#include "engine/GameObject.h"
#include "framework/Character.h"
#include "framework/GameEvent.h"
#include "framework/SceneSingleton.h"

namespace isle {

class MyCameraMgr : public SceneSingleton<MyCameraMgr>, public EventListener<GameEvent> {
public:
    Ref<GameObject> followCam1;
    Ref<GameObject> camGameOver;
    Ref<GameObject> stadyCam;
    Ref<Character> plCharacter;
    Vec3 camfollowStartPos{0, 0, 0};
    Vec3 StandByCamStartPos{0, 0, 0};

    void Start() override;
    // Runs inside the bus's delivery; raises camera-follow notifications.
    void OnEvent(const GameEvent& e) override;

    // The follow rig goes along for `time` seconds, then the standby rig takes over where it ended.
    void MoveCamFollow(float time);

private:
    Routine HandOverAfter(float time);
    void CancelHandOver();
    static void SetActive(const Ref<GameObject>& go, bool on);
    RoutineId handOver_ = 0;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
