#include "game/enemies/MoveObstacle.h"

#include "engine/GameObject.h"
#include "game/core/LevelSectionSpawner.h"
#include "tween/Tween.h"

namespace isle {

void MoveObstacle::Start() {
    myTransform = Ref<Transform>(transform());
    startPos = transform()->LocalPosition();
    initLoop = loop;
    StartMoving();
}

void MoveObstacle::OnEnable() { EventStartListening<GameEvent>(this); }

void MoveObstacle::OnDisable() {
    EventStopListening<GameEvent>(this);
    Stop();
}

void MoveObstacle::Stop() {
    loop = false;
    Tweens::Kill(transform());
}

void MoveObstacle::OnEvent(GameEvent e) {
    if (e.Is(LevelSectionSpawner::SectionCompleted)) {
        Stop();
    } else if (e.Is(LevelSectionSpawner::SectionStart)) {
        // One move at a time: a start while the first level's move still runs would set a second
        // chain of legs going beside it.
        Tweens::Kill(transform());
        loop = initLoop;
        StartMoving();
    }
}

void MoveObstacle::StartMoving() {
    if (!myTransform) return;
    if (!loop) {
        Tweens::LocalMove(myTransform.Get(), moveTo, moveTime);
        return;
    }
    Ref<MoveObstacle> self(this);
    Tweens::LocalMove(myTransform.Get(), moveTo, moveTime).SetDelay(delayStart).SetEase(easeFun).OnComplete([self] {
        if (self && self->loop) self->Back();
    });
}

void MoveObstacle::Back() {
    Ref<MoveObstacle> self(this);
    Tweens::LocalMove(myTransform.Get(), startPos, moveTime).SetDelay(delayEnd).SetEase(easeFun).OnComplete([self] {
        if (self) self->StartMoving();
    });
}

}  // namespace isle
