#pragma once
// A thrower, the player's or a computer's: aiming from the pointer, the weapon cycle (throw,
// re-arm, recall, catch), the fever gauge, and the moves from section to section.
//
// The character's clips drive the cycle: the throw clip fires "WeaponThrow" at its release moment
// and the pulling state fires "WeaponCatch" once the weapon is back in the hand.

#include <string_view>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "framework/GameEvent.h"

namespace isle {

class FeedbackPlayer;
class MyCursor;
class ProjectileArc;
class RadialProgressBar;
class RigidBody;
class TextLabel;
class WeaponScript;

class ThrowController : public Component, public GameEventListener, public AnimationEventReceiver {
public:
    enum class MovingTypePl { Teleport = 0, Run = 1 };

    // --- designer fields ---
    MovingTypePl movingType = MovingTypePl::Teleport;
    float speedMove = 20;
    Ref<Transform> weapon;
    Ref<Transform> hand;
    Ref<TextLabel> uiHitCnter;
    Ref<RadialProgressBar> m_RadialPrg;
    int minFever = 0;
    int maxFever = 5;
    bool isAIController = false;
    Ref<FeedbackPlayer> ThrowStartFB;
    Ref<FeedbackPlayer> ThrowFB;
    Ref<FeedbackPlayer> CatchFB;
    Ref<FeedbackPlayer> FeverModus;
    Ref<Transform> targetCursor;
    Ref<ProjectileArc> projectileArc;
    float defaultFireAngle = 45;
    Ref<Transform> dotStartPoit;
    Ref<Transform> targetPoint;
    Ref<Transform> curvePoint;
    bool hasWeapon = true;
    bool IsDead = false;
    int hitScoreAI = 0;
    int feverProgress = 0;
    bool feverWeaponIsready = false;
    // The bar fills with the score toward the level's points to solve (the game manager's), not
    // with the sections: the race's player wins by clearing its island, not by moving on.
    bool barShowsPoints = false;

    // --- state, read by the weapon, the goal trigger and tests ---
    bool isDragging = false;
    Ref<Transform> rootTrans;
    Ref<Animator> animator;
    Ref<RigidBody> weaponRb;
    Ref<WeaponScript> weaponScript;
    float returnTime = 0;
    bool notReady = true;
    bool pulling = false;
    bool feverWeaponUsed = false;
    bool wonLevel = false;
    Vec3 rootTranStartPos{0, 0, 0};
    int weaponIdx = 0;
    bool runNow = false;
    bool hasJumped = false;
    Vec3 nextPos{0, 0, 0};
    Vec3 newStartPos{0, 0, 0};
    Vec3 newCurvePoint{0, 0, 0};
    int localSectionNum = 0;
    Ref<MyCursor> targetCursorScr;

    // Animator parameters.
    static constexpr std::string_view ThrowAnimID = "throw";
    static constexpr std::string_view PullAnim = "pulling";
    static constexpr std::string_view LoseAnim = "lose";
    static constexpr std::string_view FeverAnim = "fever";
    static constexpr std::string_view VictoryAnim = "victory";
    static constexpr std::string_view ChargeAnim = "charge";
    static constexpr std::string_view IdleAnim = "idle";
    static constexpr std::string_view RunAnim = "run";
    static constexpr std::string_view JumpAnim = "jump";

    virtual void InitializeFeedbacks();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    // Runs inside the bus's delivery; may raise further events.
    void OnEvent(const GameEvent& e) override;
    // Clip events of the character's animations.
    void OnAnimationEvent(std::string_view name) override;

    // --- the weapon cycle ---
    void InitWeapon(int idx, bool createNew, bool isFever);
    void WeaponThrow();
    Routine CreateNewWeapon(bool force, float wait);
    void WeaponStartPull(bool hideModel);
    void WeaponCatch();
    void WeaponStuck();
    void WeaponNoHold();

    // --- scores and sections ---
    void IncreaseAIScore(int add);
    void IncreaseLocalSecNum() { ++localSectionNum; }
    static Vec3 GetQuadraticCurvePoint(float t, Vec3 p0, Vec3 p1, Vec3 p2);
    Routine WaitForReady(Vec3 newPos, float timeToWait);

    bool IsPlayer() const { return !isAIController; }

    // The bar this thrower's progress through the sections fills: its character's player
    // identifier ("Player1" for the player, a computer thrower's generated name).
    const std::string& ProgressBarID() const;
    // The bar's full mark in this level: its sections, or the level's points to solve.
    float ProgressBarMax() const;

private:
    bool pressOnControl_ = false;  // the pointer went down on a button: not an aim

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetAnimatorEnabled(bool on);
    void ShowArc(bool show);

    void ResetForLevelStart();
    void OnFeverUpdate();
    void OnSectionDone();
    void StartMove(Vec3 p);
    void RunStep();
    void UpdateProgressBar();
    void LaunchAtSection();
    void ShowAIScore();
    void ReturnHeldWeapon();

    Routine AIThrowRoutine();

    bool created_ = false;
    RoutineId aiRoutine_ = 0;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
