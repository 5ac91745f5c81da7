#pragma once
// A thrown weapon: glued to the hand socket while held, a free projectile once launched, stuck in
// the body part of a character it strikes, and back to the pool a little later.

#include "engine/GameObject.h"
#include "physics/RigidBody.h"

namespace isle {

class FeedbackPlayer;
class ProjectileArc;
class ThrowController;
struct Collision;

class WeaponScript : public Component {
public:
    Ref<ThrowController> throwCtrl;
    Ref<GameObject> trail;
    Ref<Transform> model;
    float minVelocity = 1;
    float maxVelocity = 1;
    float firingAngle = 45;
    bool activated = false;
    bool destroyMe = false;
    Ref<ProjectileArc> projectileArc;
    Ref<Transform> startPoint;
    Ref<FeedbackPlayer> HitShieldFeedBack;

    // State, read by the thrower and by tests.
    float currentSpeed = 0;
    float currentAngle = 0;
    bool stopIt = false;
    Vec3 lastFrameVelocity{0, 0, 0};
    float minVelocityStart = 1;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    // The player's launch: along the launch point's up axis at the aimed speed.
    void ShootMe();
    // A computer thrower's launch: the push (dir.x, angle, dir.z) × strength in the weapon's frame.
    void SetForce(Vec3 dir, float angle);
    void ResetModel();
    // A recall freezes the weapon where it is: the pending switch-on of its collisions is dropped.
    void CancelCollisionSwitch();
    // Back in a hand: nothing pending may launch it into contacts or send it back to the pool.
    void CancelPending() { StopAllRoutines(); }

    // Aiming (the player's thrower, every frame of a drag).
    void SetTargetWithAngle(Vec3 point, float angle);
    void SetTurret(Vec3 planarDirection, float turretAngle);

    RigidBody* body() const { return localRgb.Get(); }

private:
    Routine EnableCollisionsAfter(float seconds);
    Routine ReturnAfter(float seconds);

    Ref<RigidBody> localRgb;
    Ref<Transform> thisTrans;
    Vec3 modelRestPos{0, 0, 0};
    Vec3 modelRestEuler{0, 0, 0};
    bool hasValidSpeed = false;
    RoutineId collisionSwitch_ = 0;
};

}  // namespace isle
