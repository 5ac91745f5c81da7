/*
 * Runs one thrower through aiming, throwing, re-arming and moving on. Pointer input or the
 * AIThrowRoutine loop sets the throw trigger; the clip events that come back through
 * OnAnimationEvent do the actual release and catch. Bus events start and end levels and send the
 * thrower to its next section, with RunStep walking it there frame by frame when it moves by
 * running. hasWeapon and notReady gate both ways of throwing. returnTime is shared: the weapon
 * cycle writes it, and RunStep reads it as progress along the curve.
 */
#include "game/combat/ThrowController.h"

#include <string>

#include "engine/Console.h"
#include "engine/GuiSystem.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "framework/FeedbackPlayer.h"
#include "framework/RadialProgressBar.h"
#include "game/camera/MyCameraMgr.h"
#include "game/combat/MyCursor.h"
#include "game/combat/ProjectileArc.h"
#include "game/combat/WeaponMgr.h"
#include "game/combat/WeaponScript.h"
#include "game/core/LevelSectionSpawner.h"
#include "game/core/ObjectPooler.h"
#include "framework/Character.h"
#include "game/ui/GUIManager.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "tween/Tween.h"

namespace isle {

namespace {
constexpr float kReArmDelay = 0.2f;
constexpr float kLevelStartArmDelay = 0.3f;
constexpr float kFinishRun = 25;

// Null for a missing section or one with too few children. Callers use child 0 as the place to
// stand and child 2 as the point to aim at.
Transform* SectionChild(GameObject* section, int index) {
    if (!section || section->transform()->ChildCount() <= index) return nullptr;
    return section->transform()->GetChild(index);
}

// An index equal to the section count gives null, and OnSectionDone takes that as having passed
// the last section: with 5 sections, 0 to 4 are found and 5 is not.
GameObject* SectionAt(int index) {
    auto* spawner = LevelSectionSpawner::Instance();
    if (!spawner || index < 0 || index >= static_cast<int>(spawner->listSections.size())) return nullptr;
    return spawner->listSections[index].Get();
}
}  // namespace

// --- animator ---

void ThrowController::SetTrigger(std::string_view name) {
    if (animator) animator->SetTrigger(name);
}
void ThrowController::ResetTrigger(std::string_view name) {
    if (animator) animator->ResetTrigger(name);
}
void ThrowController::SetBool(std::string_view name, bool value) {
    if (animator) animator->SetBool(name, value);
}
void ThrowController::SetAnimatorEnabled(bool on) {
    if (animator) animator->SetEnabled(on);
}

void ThrowController::ShowArc(bool show) {
    if (projectileArc) projectileArc->gameObject()->SetActive(show);
}

// --- lifecycle ---

void ThrowController::InitializeFeedbacks() {
    for (FeedbackPlayer* fb : {ThrowStartFB.Get(), ThrowFB.Get(), CatchFB.Get(), FeverModus.Get()})
        if (fb) fb->Initialization(gameObject());
}

void ThrowController::OnEnable() {
    // Routines stop with the object; an opponent brought back keeps throwing.
    if (created_ && isAIController) {
        // The old loop is stopped first so that two never run side by side. Before Start has
        // finished, created_ is false and Start launches the loop itself.
        StopRoutine(aiRoutine_);
        aiRoutine_ = StartRoutine(AIThrowRoutine());
    }
}

// Creation runs at the first frame, once the pool, the weapon list and the cursor are awake, so the
// thrower's depth for the cursor's rest position wins over the cursor's own.
void ThrowController::Start() {
    animator = GetComponent<Animator>();
    rootTrans = transform();
    rootTranStartPos = newStartPos = transform()->Position();

    if (targetCursor) {
        targetCursorScr = targetCursor->gameObject()->GetComponent<MyCursor>();
        if (IsPlayer() && targetCursorScr) {
            // The cursor rests 10 units further along z than the thrower; ResetForLevelStart
            // restores the same distance.
            targetCursorScr->startPos.z = rootTranStartPos.z + 10;
            targetCursorScr->newZPos = targetCursorScr->newZPosInit;
        }
    }

    if (IsPlayer()) {
        weaponIdx = 0;
    } else {
        const auto* mgr = WeaponMgr::Instance();
        const int count = mgr ? static_cast<int>(mgr->weaponTemplates.size()) : 0;
        // Index 0 is left out of the draw: the player starts with it, and WeaponCatch asks for it
        // as the fever weapon.
        weaponIdx = Random::Range(1, count - 1);
    }
    InitWeapon(weaponIdx, true, false);
    InitializeFeedbacks();

    created_ = true;
    if (isAIController) aiRoutine_ = StartRoutine(AIThrowRoutine());
}

// --- per frame ---

void ThrowController::Update() {
    if (IsDead) return;
    // Comes before the checks below because computer throwers run between sections too, and a run
    // has to go on while input is ignored.
    RunStep();
    if (isAIController || runNow) return;
    // A press on a button (the pause button) is no aim and its release throws nothing; a paused
    // game takes no aim at all.
    if (Input::PointerDown()) pressOnControl_ = EventSystem::IsPointerOverControl();
    // The frame that clears the flag still returns, so the release of a press that began on a
    // button does not reach the throw below.
    if (pressOnControl_ || Time::TimeScale() <= 0) {
        if (!Input::PointerHeld()) pressOnControl_ = false;
        return;
    }

    if (hasWeapon) {
        if (notReady) return;
        if (Input::PointerUp()) {
            // Cleared at once, so a second release cannot trigger another throw before the hand is
            // filled again. The weapon itself leaves the hand later, in WeaponThrow, when the clip
            // fires its event.
            hasWeapon = false;
            returnTime = 0;
            SetTrigger(ThrowAnimID);
        }
    }

    // Not tied to hasWeapon: a press made while the hand is empty already starts the drag, and the
    // aiming below sets in as soon as InitWeapon sets hasWeapon.
    if (Input::PointerDown() && !isDragging) {
        SetTrigger(ChargeAnim);
        if (ThrowStartFB) ThrowStartFB->PlayFeedbacks();
        isDragging = true;
        ShowArc(true);
    } else if (Input::PointerUp()) {
        isDragging = false;
        ShowArc(false);
    }

    if (hasWeapon && isDragging && targetCursor && weaponScript)
        weaponScript->SetTargetWithAngle(targetCursor->Position(), defaultFireAngle);
}

void ThrowController::OnAnimationEvent(std::string_view name) {
    if (name == "WeaponThrow") WeaponThrow();
    else if (name == "WeaponCatch") WeaponCatch();
    else if (name == "WeaponStuck") WeaponStuck();
    else if (name == "WeaponNoHold") WeaponNoHold();
}

// --- the weapon cycle ---

void ThrowController::InitWeapon(int idx, bool createNew, bool isFever) {
    // The animator is off while the hand's child is set up; the last line turns it on again on
    // every path.
    SetAnimatorEnabled(false);
    // The empty hand is the guard against a second weapon: a delayed CreateNewWeapon may find that
    // one has been caught in the meantime, and then nothing is created.
    if (createNew && hand && hand->ChildCount() == 0) {
        if (isFever) {
            SetTrigger(FeverAnim);
            if (FeverModus) FeverModus->PlayFeedbacks(hand->Position(), 1);
        }
        const auto* mgr = WeaponMgr::Instance();
        const Prefab* tmpl = mgr ? mgr->GetWeaponIdx(idx) : nullptr;
        auto* pool = ObjectPooler::SharedInstance.Get();
        GameObject* copy = tmpl && pool ? pool->GetPooledObjectByName(tmpl->Name()) : nullptr;
        if (copy) {
            Transform* t = copy->transform();
            t->SetParent(hand.Get(), false);
            t->SetLocalPosition(Vector3::zero);
            t->SetLocalRotation(kIdentity);
            copy->SetActive(true);
            // weapon, weaponRb and weaponScript change together and describe the same object. The
            // last two are null when the copy lacks the component, so the other methods test them
            // one by one.
            weapon = t;
            weaponRb = copy->GetComponent<RigidBody>();
            weaponScript = copy->GetComponent<WeaponScript>();
            if (!weaponScript) {
                Debug::LogError("No Weaponscr");
            } else {
                weaponScript->throwCtrl = this;
                if (projectileArc) weaponScript->projectileArc = projectileArc;
                weaponScript->startPoint = dotStartPoit;
                // A held weapon must not collide with its own thrower or the surroundings.
                if (weaponRb) weaponRb->SetDetectCollisions(false);
            }
        } else {
            Debug::Log("NO WEAPON FOUND");
        }
    }
    returnTime = 0;
    hasWeapon = true;
    SetAnimatorEnabled(true);
}

void ThrowController::WeaponThrow() {
    if (ThrowFB) ThrowFB->PlayFeedbacks();
    // Marks the ready fever weapon as spent, so that the next WeaponCatch swaps it for the own
    // weapon. OnFeverUpdate has already set the count back to 0, which makes this the moment the
    // full bar drops to what was counted since.
    if (feverWeaponIsready) {
        feverWeaponUsed = true;
        if (m_RadialPrg) m_RadialPrg->UpdateBar(static_cast<float>(feverProgress), static_cast<float>(minFever),
                                                static_cast<float>(maxFever));
    }
    if (!weapon) return;

    // Detaching also empties the hand, without which the CreateNewWeapon started below would
    // create nothing.
    weapon->SetParent(nullptr, true);
    if (weaponScript && weaponScript->gameObject()->activeInHierarchy()) {
        weaponScript->activated = true;
        const Vec3 launchPos = dotStartPoit ? dotStartPoit->Position() : weapon->Position();
        if (weaponRb) weaponRb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
        // Transform and body are both moved to the launch point, so the body does not start its
        // flight from the hand's position.
        weapon->SetPosition(launchPos);
        if (weaponRb) weaponRb->SetPosition(launchPos);
        // The facing read as degrees: the weapon ends up within a degree of the world axes.
        weapon->SetEulerAngles(transform()->Forward());
        hasWeapon = false;
        pulling = false;
        // The player's aim was already given to the weapon by Update; a computer thrower works out
        // its direction now, from the section it stands at.
        if (IsPlayer()) weaponScript->ShootMe();
        else LaunchAtSection();
    }
    // Unforced, so a thrower that has become notReady by the end of the delay stays empty-handed
    // until a level start arms it.
    StartRoutine(CreateNewWeapon(false, kReArmDelay));
}

void ThrowController::LaunchAtSection() {
    // If the section has no aim point, targetPoint keeps its last position and the throw goes
    // there.
    if (Transform* aim = SectionChild(SectionAt(localSectionNum), 2)) {
        if (targetPoint) targetPoint->SetPosition(aim->Position());
    }
    const Vec3 from = dotStartPoit ? dotStartPoit->Position() : weapon->Position();
    // Without any target the throw goes one unit straight ahead.
    const Vec3 to = targetPoint ? targetPoint->Position() : from + transform()->Forward();
    weaponScript->SetForce(to - from, 0);
}

Routine ThrowController::CreateNewWeapon(bool force, float wait) {
    co_await Wait(wait);
    // Checked after the wait, not before it, because the level may have ended during the delay. A
    // forced call, made at level start, ignores notReady.
    if (!notReady || force) {
        InitWeapon(weaponIdx, true, false);
        hasWeapon = true;
    }
}

void ThrowController::WeaponStartPull(bool hideModel) {
    // Nothing to recall before the first weapon ever came into the hand.
    if (!weapon) return;
    returnTime = 0;
    // With collisions off and the body kinematic, physics no longer moves the weapon, so nothing
    // competes with the pull.
    if (weaponRb) {
        weaponRb->Sleep();
        weaponRb->SetDetectCollisions(false);
        weaponRb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
        weaponRb->SetKinematic(true);
    }
    if (weaponScript) {
        weaponScript->CancelCollisionSwitch();
        weaponScript->activated = true;
        if (hideModel) {
            if (weaponScript->model) weaponScript->model->gameObject()->SetActive(false);
            if (weaponScript->trail) weaponScript->trail->SetActive(false);
        }
    }
    pulling = true;
    SetBool(PullAnim, true);
}

void ThrowController::WeaponCatch() {
    if (!weapon) return;
    if (CatchFB) CatchFB->PlayFeedbacks(weapon->Position(), 1);
    returnTime = 0;
    pulling = false;
    // Parent first, then the zeroed local angles and position below: they are relative to the
    // hand, so the weapon ends exactly at its origin.
    if (hand) weapon->SetParent(hand.Get(), true);
    if (weaponScript) {
        weaponScript->CancelPending();
        weaponScript->activated = false;
        weaponScript->ResetModel();
    }
    weapon->SetLocalEulerAngles(Vector3::zero);
    weapon->SetLocalPosition(Vector3::zero);
    hasWeapon = true;
    SetBool(PullAnim, false);

    // With the gauge filled while the own weapon is away, the next catch takes the second branch
    // and puts weapon 0 in the hand. Throwing that sets feverWeaponUsed, and the catch after it
    // takes the first branch, which clears both flags and brings back weaponIdx.
    if (feverWeaponUsed) {
        feverWeaponIsready = false;
        feverWeaponUsed = false;
        ReturnHeldWeapon();
        InitWeapon(weaponIdx, true, false);
    } else if (feverWeaponIsready) {
        feverWeaponUsed = false;
        ReturnHeldWeapon();
        InitWeapon(0, true, true);
    }

    if (wonLevel && IsPlayer()) SetTrigger(VictoryAnim);
    // Takes any sideways shift out of the two points; their height and depth stay.
    for (Transform* t : {targetPoint.Get(), curvePoint.Get()}) {
        if (!t) continue;
        Vec3 p = t->Position();
        p.x = 0;
        t->SetPosition(p);
    }
}

// The fever weapon and the way back to the own weapon take the place of the caught one: it goes
// back to the pool first, so the hand is free for the new one.
void ThrowController::ReturnHeldWeapon() {
    // Applies just to a weapon that really hangs in the hand; one still in flight or lying about
    // is left alone.
    if (!weapon || !hand || weapon->Parent() != hand.Get()) return;
    if (weaponScript) {
        weaponScript->activated = false;
        weaponScript->stopIt = false;
    }
    if (weaponRb) {
        weaponRb->SetKinematic(true);
        weaponRb->SetUseGravity(false);
    }
    GameObject* held = weapon->gameObject();
    if (auto* pool = ObjectPooler::SharedInstance.Get()) {
        pool->ReturnToPool(held);
    } else {
        // Without a pool the weapon is detached as well as hidden, since an inactive child would
        // still count and keep InitWeapon from filling the hand.
        held->transform()->SetParent(nullptr, true);
        held->SetActive(false);
    }
}

void ThrowController::WeaponStuck() {
    if (!weapon) return;
    returnTime = 1;
    if (weaponScript) weaponScript->activated = false;
}

// Lets the weapon drop: setting notReady keeps an unforced re-arm from filling the hand again.
void ThrowController::WeaponNoHold() {
    notReady = true;
    if (!weapon || !weaponScript) return;
    weapon->SetParent(nullptr, true);
    weaponScript->activated = true;
    if (weaponRb) {
        weaponRb->SetDetectCollisions(false);
        // Has to come before the push, because a kinematic body does not respond to forces. With
        // collisions off, the weapon falls without hitting anything.
        weaponRb->SetKinematic(false);
        weaponRb->SetUseGravity(true);
        weaponRb->AddForce(Vector3::up * 2.f, ForceMode::Impulse);
    }
}

// --- events ---

void ThrowController::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionStart)) {
        ResetForLevelStart();
    } else if (e.Is(events::SectionCompleted)) {
        // A jump still waiting in the animator could otherwise play over the victory.
        ResetTrigger(JumpAnim);
        SetTrigger(VictoryAnim);
        notReady = true;
        // Remembered so that a weapon caught after the win plays the victory again from
        // WeaponCatch.
        wonLevel = true;
    } else if (e.Is(events::SectionPrepare)) {
        // The level card shows the level about to be played: a player who fell losing the last
        // one is back on its feet under it, not lying there until play starts.
        if (IsPlayer()) {
            ResetTrigger(LoseAnim);
            SetTrigger(IdleAnim);
        }
    } else if (e.Is(events::GameOver)) {
        ShowArc(false);
        // Stops throwing for player and computers alike; the losing animation is for the player
        // alone.
        notReady = true;
        if (IsPlayer()) {
            // A stand still asked for earlier and never taken would stand the beaten player up
            // again at once.
            ResetTrigger(IdleAnim);
            SetTrigger(LoseAnim);
        }
    } else if (e.Is(events::FEVERUPDATE)) {
        if (IsPlayer()) OnFeverUpdate();
    } else if (e.Is(events::SECTIONDONE)) {
        // The event carries the name of the thrower that finished, so the others ignore it.
        if (e.HasValue(gameObject()->name)) OnSectionDone();
    }
}

void ThrowController::ResetForLevelStart() {
    if (transform()->Parent()) {
        transform()->SetParent(nullptr, true);
        if (auto* pool = ObjectPooler::SharedInstance.Get()) pool->AddEnemy(gameObject());
    }
    // Together with runNow, this ends a run left over from the last level before the thrower is
    // put back at its start.
    returnTime = 1;
    runNow = false;
    hasJumped = false;
    SetTrigger(IdleAnim);
    transform()->SetPosition(rootTranStartPos);
    // This counter is shared through the spawner, and each thrower that gets the event sets it to
    // 0, so their order does not matter. localSectionNum is this thrower's own.
    if (auto* spawner = LevelSectionSpawner::Instance()) spawner->CurSectionNum = 0;
    localSectionNum = 0;
    if (IsPlayer() && targetCursorScr) {
        targetCursorScr->startPos.z = rootTranStartPos.z + 10;
        targetCursorScr->newZPos = targetCursorScr->newZPosInit;
    }
    notReady = false;
    wonLevel = false;
    hitScoreAI = 0;
    // Forced, so the weapon comes even if notReady is set again during the 0.3 delay. A hand that
    // still holds one keeps it.
    StartRoutine(CreateNewWeapon(true, kLevelStartArmDelay));
    ShowAIScore();
    // Called directly because UpdateProgressBar does nothing when the bar shows points, and that
    // bar has to be emptied too.
    if (auto* gui = GUIManager::Instance()) gui->UpdateHealthBar(0, 0, ProgressBarMax(), ProgressBarID());
}

// --- scores and fever ---

void ThrowController::IncreaseAIScore(int add) {
    hitScoreAI += add;
    ShowAIScore();
}

void ThrowController::ShowAIScore() {
    if (uiHitCnter) Tweens::Text(uiHitCnter.Get(), std::to_string(hitScoreAI), 0.5f, false, true);
}

// Counts one step per event, and none without a gauge. With maxFever at 5, the fifth event draws 5
// of 5, sets the count back to 0 and makes the fever weapon ready; the bar stays full until the
// next event or throw redraws it.
void ThrowController::OnFeverUpdate() {
    if (!m_RadialPrg) return;
    ++feverProgress;
    m_RadialPrg->UpdateBar(static_cast<float>(feverProgress), static_cast<float>(minFever),
                           static_cast<float>(maxFever));
    if (feverProgress >= maxFever) {
        Tweens::ShakeScale(m_RadialPrg->transform(), 0.5f, 1, 10, 90, true);
        feverProgress = 0;
        feverWeaponIsready = true;
    }
}

// --- section moves ---

Vec3 ThrowController::GetQuadraticCurvePoint(float t, Vec3 p0, Vec3 p1, Vec3 p2) {
    // A quadratic Bezier curve: p0 at t = 0, p2 at t = 1, and p1 pulls the path without being
    // touched. At t = 0.5 the weights are 0.25, 0.5 and 0.25.
    const float u = 1 - t;
    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

void ThrowController::StartMove(Vec3 p) {
    newStartPos = transform()->Position();
    nextPos = p;
    if (movingType == MovingTypePl::Teleport) {
        transform()->SetPosition(p);
    } else if (movingType == MovingTypePl::Run) {
        // Progress per second, so an undisturbed run takes 2 seconds; the value set by the
        // designer is replaced here.
        speedMove = 0.5f;
        returnTime = 0;
        runNow = true;
        // The control point lies 4 short of the target on z, which makes the run quick at first
        // and slow at the end. From z 0 to 25 it is at 21, and half the time brings the runner to
        // 0.5 * 21 + 0.25 * 25 = 16.75.
        newCurvePoint = {p.x, p.y, p.z - 4};
        SetTrigger(RunAnim);
    }
}

void ThrowController::UpdateProgressBar() {
    auto* gui = GUIManager::Instance();
    auto* spawner = LevelSectionSpawner::Instance();
    if (!gui || !spawner || barShowsPoints) return;
    // A computer thrower has its own count of sections, while the player's is the one kept by the
    // spawner.
    const int done = isAIController ? localSectionNum : spawner->CurSectionNum;
    gui->UpdateHealthBar(static_cast<float>(done), 0, ProgressBarMax(), ProgressBarID());
}

float ThrowController::ProgressBarMax() const {
    auto* spawner = LevelSectionSpawner::Instance();
    if (!spawner) return 0;
    const auto& level = spawner->CurrentLevelData;
    if (barShowsPoints) return static_cast<float>(level.PointsToSolve);
    // A random level builds its count of islands, not every island it may draw from: the bar's
    // full mark is the same from the level's start to its end.
    return static_cast<float>(level.randomCreation ? level.numOfSections
                                                   : static_cast<int>(level.sectionEnviroments.size()));
}

const std::string& ThrowController::ProgressBarID() const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string kPlayer = "Player1";
    if (auto* c = GetComponent<Character>()) return c->PlayerID;
    return IsPlayer() ? kPlayer : gameObject()->name;
}

void ThrowController::OnSectionDone() {
    auto* spawner = LevelSectionSpawner::Instance();
    const int index = isAIController ? localSectionNum : (spawner ? spawner->CurSectionNum : 0);
    const bool valueIsPlayer = gameObject()->name == "Player";
    GameObject* section = SectionAt(index);
    if (section) {
        Transform* stand = SectionChild(section, 0);
        Vec3 p = stand ? stand->Position() : section->transform()->Position();
        // Keeps the thrower's own x, so it moves along z in its lane and not to the middle of the
        // section.
        p.x = transform()->Position().x;
        StartMove(p);
        if (IsPlayer() && movingType == MovingTypePl::Run) {
            if (auto* cam = MyCameraMgr::Instance()) cam->MoveCamFollow(4);
        }
        if (isAIController) UpdateProgressBar();  // every competitor's bar follows its sections
        if (IsPlayer() && valueIsPlayer) {
            UpdateProgressBar();
            if (targetCursorScr) {
                targetCursorScr->startPos.z = p.z + 10;
                if (Transform* aim = SectionChild(section, 2)) targetCursorScr->newZPos = aim->Position().z + 2;
            }
        }
    } else if (!notReady) {
        if (valueIsPlayer || isAIController) UpdateProgressBar();
        // Makes the finish happen once: later events that find no section skip this branch until
        // ResetForLevelStart clears the flag.
        notReady = true;
        StartMove(transform()->Position() + Vec3{0, 0, kFinishRun});
        StartRoutine(WaitForReady(transform()->Position(), 1));
    }
    // Raised on every path, also when a run has only just begun; RunStep raises it again on
    // arrival.
    GameEvent::Trigger(events::CHECKPOS);
}

Routine ThrowController::WaitForReady(Vec3 /*newPos*/, float timeToWait) {
    co_await Wait(timeToWait);
    SetTrigger(VictoryAnim);
    // Sends the tag so that listeners can tell which kind of thrower has finished.
    GameEvent::Trigger(events::LASTHOLE, gameObject()->tag);
}

void ThrowController::RunStep() {
    if (!runNow || movingType != MovingTypePl::Run) return;
    // Position is set before progress is added, so the curve is not evaluated at 1 or beyond. The
    // frame after progress reaches 1 takes the other branch, which puts the thrower exactly on the
    // target's z and its starting height.
    if (returnTime < 1) {
        transform()->SetPosition(GetQuadraticCurvePoint(returnTime, newStartPos, newCurvePoint, nextPos));
        returnTime += speedMove * Time::DeltaTime();
    } else {
        runNow = false;
        hasJumped = false;
        SetTrigger(IdleAnim);
        const Vec3 p = transform()->Position();
        transform()->SetPosition({p.x, rootTranStartPos.y, nextPos.z});
        ResetTrigger(JumpAnim);
        GameEvent::Trigger(events::CHECKPOS);
    }
}

void ThrowController::OnTriggerEnter(Collider* other) {
    // One jump per run: hasJumped stays set until arrival or a level start, so a second "Jump"
    // trigger on the way changes nothing.
    if (!other || !other->gameObject()->CompareTag("Jump") || !runNow || hasJumped) return;
    hasJumped = true;
    speedMove = 2;
    // Starts a new curve from the trigger's z toward the same nextPos, at 2 per second, so it
    // lasts half a second. With the control height at 7 and a target at height 0, the middle of
    // the jump is 0.5 * 7 = 3.5 high.
    returnTime = 0;
    newStartPos = {transform()->Position().x, 0, other->transform()->Position().z};
    newCurvePoint.y = 7;
    SetTrigger(JumpAnim);
}

// --- the computer's rhythm ---

Routine ThrowController::AIThrowRoutine() {
    for (;;) {
        while (notReady) co_await NextFrame();
        float wait = Random::Range(0.5f, 2.5f);
        while (wait > 0) {
            co_await NextFrame();
            wait -= Time::DeltaTime();
        }
        // Going round again cannot spin within one frame, because the new wait is at least 0.5 and
        // gives up a frame before it is counted down.
        if (!gameObject()->activeInHierarchy() || runNow) continue;
        SetTrigger(ChargeAnim);
        const float charge = Random::Range(0.3f, 1.0f);
        co_await Wait(charge);
        // Tested again after the charge, since the level may have ended or the weapon gone
        // meanwhile; the charge then falls back to idle.
        if (hasWeapon && !notReady && weaponScript) {
            weaponScript->minVelocity = Random::Range(weaponScript->minVelocity, weaponScript->maxVelocity);
            hasWeapon = false;
            SetTrigger(ThrowAnimID);
            if (ThrowStartFB) ThrowStartFB->PlayFeedbacks();
        } else {
            SetTrigger(IdleAnim);
        }
    }
}

}  // namespace isle
