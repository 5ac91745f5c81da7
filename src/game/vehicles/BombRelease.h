#pragma once
// The bomb a vehicle carries: when its vehicle readies a bomb one comes from the pool into the
// holder under the vehicle and rides there; when the finger lifts it is let go and pushed along
// the vehicle's motion, so it lands ahead of a moving vehicle and drops straight from a still one.

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "framework/FeedbackPlayer.h"
#include "framework/GameEvent.h"

namespace isle {

class RigidBody;
class Vehicle;

class BombRelease : public Component, public EventListener<GameEvent> {
public:
    PrefabRef bombTemplate;
    Ref<Transform> bombHolder;
    float bombSpeed = 150;
    Ref<FeedbackPlayer> FeedBackReleaseBomb;
    // The vehicle whose finger this release follows; events naming another vehicle are not ours.
    // Unset, or an event without a vehicle's name, and every release answers.
    Ref<Vehicle> vehicle;

    void Start() override;
    // Runs inside the bus's delivery; takes a bomb from the pool or lets one go.
    void OnEvent(const GameEvent& e) override;

    GameObject* readiedBomb() const { return bomb.Get(); }

private:
    bool Mine(const GameEvent& e) const;
    void Prepare();
    void Release(Vec3 velocity);

    Ref<GameObject> bomb;
    Ref<RigidBody> bombRgb;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
