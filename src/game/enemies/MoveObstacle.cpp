#include "game/enemies/MoveObstacle.h"

#include "engine/GameObject.h"
#include "tween/Tween.h"

namespace isle {

void MoveObstacle::Start() {
    myTransform = Ref<Transform>(transform());
    startPos = transform()->LocalPosition();
    initLoop = loop;
    StartMoving();
}

void MoveObstacle::OnDisable() { Stop(); }

void MoveObstacle::Stop() {
    loop = false;
    Tweens::Kill(transform());
}

void MoveObstacle::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionCompleted)) {
        Stop();
    } else if (e.Is(events::SectionStart)) {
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
