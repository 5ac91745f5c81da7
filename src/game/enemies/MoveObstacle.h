#pragma once
// Moves an obstacle to a point once, or back and forth, by tweens of its local position. A level's
// end stops it where it is; the next level's start sets it off again from there.

#include "framework/GameEvent.h"
#include "tween/Ease.h"

namespace isle {

class MoveObstacle : public Component, public EventListener<GameEvent> {
public:
    Vec3 moveTo{0, 0, 0};
    float moveTime = 1;
    Ease easeFun = Ease::Linear;
    bool loop = false;
    float delayStart = 0;
    float delayEnd = 0;

    void Start() override;
    void OnDisable() override;
    // Runs inside the bus's delivery; starts or kills tweens.
    void OnEvent(const GameEvent& e) override;

    void StartMoving();

private:
    void Back();
    void Stop();

    Ref<Transform> myTransform;
    Vec3 startPos{0, 0, 0};
    bool initLoop = false;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
