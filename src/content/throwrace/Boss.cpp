// The boss levels: the boss's body, swings and look; the stage around it; the cycle's bindings on
// the HUD helpers; and the display's boss panel, mark rows, combo labels and fever row.

#include "content/throwrace/Boss.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/screens/ScreenKit.h"
#include "content/screens/WideWindowHud.h"
#include "content/throwrace/Islands.h"
#include "content/throwrace/Levels.h"
#include "content/throwrace/Palette.h"
#include "content/throwrace/Shapes.h"
#include "engine/Animator.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "framework/Character.h"
#include "framework/GameEvent.h"
#include "game/camera/LookAtCam.h"
#include "game/combat/SwingWeapon.h"
#include "game/combat/ThrowController.h"
#include "game/combat/WeaponScript.h"
#include "game/core/LevelSectionSpawner.h"
#include "game/core/MyGameManager.h"
#include "game/enemies/ExlpodeMe.h"
#include "game/enemies/RagdollScript.h"
#include "game/ui/BossHelper.h"
#include "game/ui/ChestHelper.h"
#include "game/ui/GUIManager.h"
#include "game/ui/GuiHelper.h"
#include "game/ui/MenuController.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/RigidBody.h"
#include "tween/Tween.h"

namespace isle::throwrace {

namespace {
const LevelPlan& PlanAt(int levelIndex) {
    const auto& table = LevelTable();
    return table[static_cast<size_t>(std::clamp(levelIndex, 0, static_cast<int>(table.size()) - 1))];
}
}  // namespace

// --- the boss's body ---------------------------------------------------------------------------

void BossBody::BeginFight(int lives) {
    if (!ragdoll) return;
    ragdoll->Lives = lives;
    seen_ = lives;
}

int BossBody::livesLeft() const { return ragdoll ? std::max(ragdoll->Lives, 0) : 0; }

void BossBody::FixedUpdate() {
    if (!ragdoll) return;
    if (!ragdoll->GotAimed) {
        for (const Ref<RigidBody>& bone : ragdoll->Bones())
            if (bone && !bone->IsKinematic()) bone->SetKinematic(true);
    }
    const int now = livesLeft();
    if (now < seen_) {
        if (MenuController* menu = MenuController::Instance()) menu->BossDecreaseCurLive(seen_ - now);
        seen_ = now;
    }
}

// --- the boss's swings -------------------------------------------------------------------------

float BossBrain::SwingLength() const { return weapon ? weapon->InitialDelay + weapon->ActiveDuration : 0.5f; }

void BossBrain::Enter(Phase p, float length) {
    phase_ = p;
    left_ = length_ = std::max(length, 1e-3f);
    if (p == Phase::Swing) {
        nextRest_ = Random::Range(restMin, restMax);
        if (weapon) weapon->Use();
    }
}

void BossBrain::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionStart)) {
        // A short first rest: the player sees the bat swing before the first throw lands.
        Enter(Phase::Rest, 1.0f);
    } else if (e.Is(events::SectionCompleted) || (e.Is(events::GameOver) && e.HasValue("Player"))) {
        phase_ = Phase::Idle;
    }
}

void BossBrain::OnDisable() { phase_ = Phase::Idle; }

void BossBrain::Update() {
    if (phase_ == Phase::Idle) return;
    if (ragdoll && ragdoll->GotAimed) {
        phase_ = Phase::Idle;
        return;
    }
    left_ -= Time::DeltaTime();
    if (left_ > 0) return;
    switch (phase_) {
    case Phase::Rest: Enter(Phase::WindUp, windUp); break;
    case Phase::WindUp: Enter(Phase::Swing, SwingLength()); break;
    case Phase::Swing: Enter(Phase::Recover, recover); break;
    case Phase::Recover: Enter(Phase::Rest, nextRest_); break;
    case Phase::Idle: break;
    }
}

bool BossBrain::LiveDuring(float from, float to) const {
    if (phase_ == Phase::Idle) return false;
    Phase p = phase_;
    float start = 0, end = left_;
    bool restKnown = p == Phase::Swing || p == Phase::Recover;
    for (int i = 0; i < 10 && start <= to; ++i) {
        if (p == Phase::Swing && start <= to && end >= from) return true;
        switch (p) {
        case Phase::Rest: p = Phase::WindUp; start = end; end += windUp; break;
        case Phase::WindUp: p = Phase::Swing; start = end; end += SwingLength(); break;
        case Phase::Swing: p = Phase::Recover; start = end; end += recover; break;
        case Phase::Recover:
            p = Phase::Rest;
            start = end;
            end += restKnown ? nextRest_ : restMin;
            restKnown = false;
            break;
        case Phase::Idle: return false;
        }
    }
    return false;
}

void BossBrain::LateUpdate() {
    if (!arm || (ragdoll && ragdoll->GotAimed)) return;
    // Over the animator's pose: the bat goes up and back, sweeps down across the front, comes back.
    const float t = 1.f - left_ / length_;
    float lift = 0;
    switch (phase_) {
    case Phase::WindUp: lift = 150.f * std::sin(t * 1.5708f); break;
    case Phase::Swing: lift = 150.f - 200.f * t; break;
    case Phase::Recover: lift = -50.f * (1.f - t); break;
    default: return;
    }
    arm->SetLocalEulerAngles({-lift, 0, 20.f + 25.f * std::sin(std::max(lift, 0.f) * kDeg2Rad)});
}

// --- a throw's flight ----------------------------------------------------------------------------

void ThrowWatch::Awake() { weapon_ = GetComponentInParent<WeaponScript>(); }

void ThrowWatch::Update() {
    WeaponScript* w = weapon_.Get();
    if (!w) return;
    if (!flying_) {
        // A flight starts at a launch, not while the weapon of a flight that ended rolls on.
        if (!w->activated) landed_ = false;
        if (!landed_ && w->activated && !w->stopIt && w->throwCtrl && w->throwCtrl->IsPlayer()) {
            flying_ = true;
            hit_ = false;
        }
        return;
    }
    if (w->stopIt) {
        hit_ = true;  // stuck in someone
        End();
    } else if (Recalled()) {
        // Pulled back to the hand in flight: the thrower's next hit recalls the weapon in the air,
        // which neither hit nor missed.
        flying_ = false;
    } else if (transform()->Position().y < -1.5f) {
        End();  // in the sea
    }
}

namespace {
bool Scores(const GameObject& o) { return o.CompareTag("Enemy") || o.CompareTag("Bomb") || o.CompareTag("RagDoll"); }
}  // namespace

// On its way back to the hand a weapon is kinematic (and still "activated"), or back in it.
bool ThrowWatch::Recalled() const {
    WeaponScript* w = weapon_.Get();
    return w && !w->stopIt && (!w->activated || (w->body() && w->body()->IsKinematic()));
}

void ThrowWatch::OnTriggerEnter(Collider* other) {
    if (!flying_ || !other) return;
    if (Recalled()) {
        flying_ = false;
        return;
    }
    const GameObject& o = *other->gameObject();
    if (Scores(o)) {
        hit_ = true;
    } else if (o.CompareTag("Ground") || o.CompareTag("Shield") || o.CompareTag("Obstacle")) {
        End();
    }
}

// Whatever the weapon itself runs into ends the flight. Another weapon is not the player's aim: one
// stuck in an enemy counts as the enemy (the throw went where it was meant to), and one in the air
// knocks the throw out of it, which neither hits nor misses.
void ThrowWatch::OnCollisionEnter(const Collision& collision) {
    if (!flying_ || !collision.collider) return;
    const GameObject& o = *collision.collider->gameObject();
    if (o.CompareTag("Weapon")) {
        if (auto* other = o.GetComponentInParent<WeaponScript>(); other && other->stopIt) hit_ = true;
        else flying_ = false;
        return;
    }
    if (Scores(o)) hit_ = true;
    End();
}

void ThrowWatch::OnDisable() {
    if (flying_) End();
    landed_ = false;
}

void ThrowWatch::End() {
    if (!flying_) return;
    flying_ = false;
    landed_ = true;
    if (hit_) return;
    if (BossCycle* cycle = BossCycle::Instance()) cycle->ThrowMissed();
}

// --- the cycle's bindings ------------------------------------------------------------------------

bool BossCycle::IsBossLevel(int levelIndex) { return PlanAt(levelIndex).bossLives > 0; }

std::string BossCycle::NextBossText(int levelIndex) {
    const int levels = static_cast<int>(LevelTable().size());
    const int from = std::clamp(levelIndex, 0, levels - 1);
    if (IsBossLevel(from)) return "boss: this level";
    for (int i = from + 1; i < levels; ++i)
        if (IsBossLevel(i)) return "boss: level " + std::to_string(i + 1);
    return {};
}

void BossCycle::Start() { ShowNextBoss(); }

void BossCycle::ShowNextBoss() {
    if (nextBoss) nextBoss->text = NextBossText(MyGameManager::CurLevelNum);
}

void BossCycle::RestoreMarks(int won) {
    GuiHelper* g = marks.Get();
    if (!g || !g->panelCounts) return;
    g->ResetBossCnt();
    for (int i = 0; i < won && i < static_cast<int>(g->panelCounts->ChildCount()); ++i)
        if (auto* img = g->panelCounts->GetChild(i)->gameObject()->GetComponent<Image>()) img->color = g->solvedLevelColor;
    g->bossIconIndexToChange = won;
}

void BossCycle::BeginBossFight() {
    const LevelPlan& plan = PlanAt(MyGameManager::CurLevelNum);
    BossBody* body = nullptr;
    if (LevelSectionSpawner* b = LevelSectionSpawner::Instance()) {
        const int s = b->CurSectionNum;
        if (s >= 0 && s < static_cast<int>(b->listSections.size()) && b->listSections[static_cast<size_t>(s)])
            body = b->listSections[static_cast<size_t>(s)]->GetComponentInChildren<BossBody>(false);
    }
    if (!body) {
        Debug::LogWarning("A boss level without its boss on the first island");
        return;
    }
    body->BeginFight(plan.bossLives);
    if (MenuController* m = menu.Get()) {
        m->BossSetName(plan.bossName);
        m->BossInitLives(plan.bossLives);
        m->BossCanvasShow(true);
        fightShown_ = true;
    }
}

void BossCycle::EndFight() {
    if (!fightShown_) return;
    fightShown_ = false;
    // The last life leaves the slider first.
    Ref<MenuController> m = menu;
    Tweens::DelayedCall(1.2f, [m] {
        if (m) m->BossCanvasShow(false);
    });
}

void BossCycle::ThrowMissed() {
    if (bossLevel_ && inPlay_ && marks) marks->DecrementDisplayedMissedCount();
}

void BossCycle::OnEvent(const GameEvent& e) {
    GUIManager* gui = GUIManager::Instance();
    if (e.Is(events::SectionPrepare)) {
        // The level card before a boss level says who waits there.
        // (Not at the call itself: it comes with the won screen, which has its own announcement.)
        if (gui && IsBossLevel(MyGameManager::CurLevelNum)) gui->SetBossScreen(true);
        ShowNextBoss();
    } else if (e.Is(events::SectionStart)) {
        ShowNextBoss();
        if (gui && bossScreenHint && bossScreenHint->activeSelf()) gui->SetBossScreen(false);
        inPlay_ = true;
        levelScore_ = combo_ = 0;
        bossLevel_ = IsBossLevel(MyGameManager::CurLevelNum);
        RestoreMarks(std::min(MyGameManager::CurLevelNum % kBossCycle, 3));
        if (marks) marks->ResetMissed();
        if (marks && marks->panelMissed) marks->panelMissed->gameObject()->SetActive(bossLevel_);
        if (menu) menu->StartRoutine(menu->DisableFever(0));
        if (bossLevel_) BeginBossFight();
    } else if (e.Is(events::SectionCompleted)) {
        if (e.HasValue("Player") && inPlay_) {
            if (!bossLevel_ && marks) marks->DecrementDisplayedBossCount();
            // The chest's coins, counted before the screens manager stores the count at this event.
            if (bossLevel_) PointsEvent::Trigger(PointsMethods::AddCoin, chestCoins);
        }
        inPlay_ = false;
        EndFight();
    } else if (e.Is(events::GameOver)) {
        if (e.HasValue("Player")) {
            inPlay_ = false;
            EndFight();
        } else if (!e.EventValue && bossLevel_ && inPlay_) {
            // The third miss: the boss level is lost.
            GameEvent::Trigger(events::GameOver, "Player");
        }
    } else if (e.Is(events::PointUser) && inPlay_) {
        ++levelScore_;
        const double now = Time::GameTime();
        combo_ = now - lastHit_ <= comboWindow ? combo_ + 1 : 1;
        lastHit_ = now;
        if (menu && menu->prebafComboTxt && combo_ >= 2) {
            comboText_ = "COMBO x" + std::to_string(combo_);
            menu->ShowCombo(comboText_, 1);
        }
        if (bossLevel_) {
            if (gui) gui->SetLevelScore(std::to_string(levelScore_));
            GameEvent::Trigger(events::BossScore);
        }
    } else if (e.Is(events::FEVERUPDATE)) {
        if (menu) menu->UpdateFever();
    }
}

void BossCycle::Update() {
    // The fever row empties when the fever is over.
    GameObject* player = world().FindWithTag("Player");
    ThrowController* t = player ? player->GetComponent<ThrowController>() : nullptr;
    const bool fever = t && t->feverWeaponIsready;
    if (feverSeen_ && !fever && menu) menu->StartRoutine(menu->DisableFever(0.2f));
    feverSeen_ = fever;
}

// --- the boss's look and kit ---------------------------------------------------------------------

void AddBossKit(GameObject& boss) {
    const Palette& p = Palette::Get();
    Transform* chest = boss.transform()->Find("Hips/Chest");
    Transform* armR = boss.transform()->Find("Hips/Chest/ArmR");
    auto* ragdoll = boss.GetComponent<RagdollScript>();
    if (!chest || !armR || !ragdoll) return;
    // The swinger: its own bones are never batted by its bat.
    boss.AddComponent<Character>([](Character& c) {
        c.CharacterType = CharacterTypes::AI;
        c.PlayerID = "Boss";
    });
    // One weapon or blast striking several bones at once takes one life.
    ragdoll->livesGrace = 0.4f;
    // The boss is the player's fight: the opponents' throws at its island take none of its lives.
    ragdoll->takesStrike = [](const RagdollScript& r) { return LevelSectionSpawner::StruckByThePlayer(r); };

    // The bat the player sees, in the right hand; and a crown that says who this is.
    GameObject* bat = Child(*armR->gameObject(), "Bat", {0, -0.55f, 0});
    Shape(*bat, "Grip", Mesh::Cylinder(), p.handle, {0, 0, 0}, {0.12f, 0.25f, 0.12f});
    Shape(*bat, "Club", Mesh::Capsule(), p.wood, {0, -0.75f, 0.f}, {0.3f, 0.6f, 0.3f});
    if (Transform* head = boss.transform()->Find("Hips/Chest/Head"))
        Shape(*head->gameObject(), "Crown", Mesh::Cylinder(), p.gold, {0, 0.3f, 0}, {0.42f, 0.14f, 0.42f});

    // The swing's area hangs from the chest, in front of the boss at the height throws come in,
    // clear of the ground (weapons lying at its feet stay there) and of its own front (weapons
    // stuck in it stay in). A ball's size is taken with the boss's scale; its offset is in world units.
    GameObject* mount = Child(*chest->gameObject(), "BatSwing");
    auto* swing = mount->AddComponent<SwingWeapon>([](SwingWeapon& s) {
        s.DamageAreaShape = MeleeDamageAreaShapes::Sphere;
        s.AreaSize = {2.f * 2.f / kBossScale, 0, 0};
        s.AreaOffset = {0, 0.3f, 2.9f};
        s.InitialDelay = 0;
        s.ActiveDuration = 0.4f;
        s.TargetLayerMask = 0;  // it hurts nobody; it bats
        s.DamageCaused = 0;
    });
    boss.AddComponent<BossBrain>([&](BossBrain& b) {
        b.weapon = Ref<SwingWeapon>(swing);
        b.arm = Ref<Transform>(armR);
        b.ragdoll = Ref<RagdollScript>(ragdoll);
    });
    boss.AddComponent<BossBody>([&](BossBody& b) { b.ragdoll = Ref<RagdollScript>(ragdoll); });
}

namespace {
const AnimatorControllerRef& ChestController() {
    static const AnimatorControllerRef controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "Chest";
        c->Trigger("open").Trigger("close").State("Closed", 1.f).State("Open", 0.5f, false);
        c->OnTrigger("", "Open", "open").OnTrigger("", "Closed", "close");
        return c;
    }();
    return controller;
}

void PoseChest(Animator& a, std::string_view state, float time) {
    Transform* lid = a.transform()->Find("Lid");
    if (!lid) return;
    const float open = state == "Open" ? std::min(time / 0.5f, 1.f) : 0.f;
    lid->SetLocalEulerAngles({-110.f * open, 0, 0});
}
}  // namespace

void AddBossStage(GameObject& island, GameObject& boss) {
    const Palette& p = Palette::Get();
    const Vec3 at = boss.transform()->LocalPosition();

    // The reward chest beside the boss: it opens with a burst of coins when the boss is beaten.
    GameObject* chest = Child(island, "RewardChest", {at.x + 3.4f, 0, at.z + 2.4f});
    chest->transform()->SetLocalEulerAngles({0, 200, 0});
    Shape(*chest, "Box", Mesh::Cube(), p.wood, {0, 0.45f, 0}, {1.5f, 0.9f, 1.0f});
    Shape(*chest, "Band", Mesh::Cube(), p.gold, {0, 0.45f, 0}, {1.56f, 0.14f, 1.06f});
    GameObject* lid = Child(*chest, "Lid", {0, 0.9f, 0.5f});  // hinged at the back
    Shape(*lid, "LidTop", Mesh::Cube(), p.wood, {0, 0.15f, -0.5f}, {1.5f, 0.3f, 1.0f});
    Shape(*lid, "Lock", Mesh::Cube(), p.gold, {0, 0.05f, -1.02f}, {0.25f, 0.25f, 0.06f});
    auto* anim = chest->AddComponent<Animator>([](Animator& a) {
        a.controller = ChestController();
        a.poseHook = PoseChest;
    });
    GameObject* coinsGo = Child(*chest, "Coins", {0, 1.0f, 0});
    coinsGo->transform()->SetLocalEulerAngles({-90, 0, 0});  // the cone opens upwards
    auto* coins = coinsGo->AddComponent<ParticleSystem>([&](ParticleSystem& ps) {
        ps.loop = false;
        ps.playOnAwake = false;
        ps.duration = 0.6f;
        ps.rateOverTime = 70;
        ps.startLifetime = MinMax(0.9f, 1.4f);
        ps.startSpeed = MinMax(4.f, 7.f);
        ps.startSize = MinMax(0.22f, 0.32f);
        ps.startColor = p.gold->color;
        ps.startColor2 = Color::FromBytes(255, 240, 150);
        ps.gravityModifier = 1.f;
        ps.shape = ParticleShape::Cone;
        ps.shapeAngle = 30;
        ps.shapeRadius = 0.4f;
        ps.maxParticles = 64;
        ps.sharedMaterials.assign(1, p.gold);
    });
    chest->AddComponent<ChestHelper>([&](ChestHelper& c) {
        c.chestAnim = Ref<Animator>(anim);
        c.coinParticle = Ref<ParticleSystem>(coins);
    });

    // The bomb behind the boss, set off when it falls; it only goes off then.
    GameObject* winBomb = BombPrefab()->Instantiate(island.transform());
    winBomb->transform()->SetLocalPosition({at.x + 0.6f, 0, at.z + 1.8f});
    auto* blast = winBomb->GetComponent<ExlpodeMe>();
    if (blast) blast->exlodeOnCollision = false;

    // The score over the boss's head.
    GameObject* labelGo = Child(island, "ScoreOverBoss", {at.x, 5.4f, at.z});
    labelGo->AddComponent<LookAtCam>();
    auto* label = labelGo->AddComponent<TextLabel>([&](TextLabel& t) {
        t.worldSpace = true;
        t.text = "0";
        t.fontSize = 60;
        t.color = p.gold->color;
        t.bold = true;
        t.outlineColor = Color(0, 0, 0, 0.7f);
        t.outlineWidth = 2;
    });
    island.AddComponent<BossHelper>([&](BossHelper& h) {
        h.expldScr = Ref<ExlpodeMe>(blast);
        h.BossScore = Ref<TextLabel>(label);
    });
}

// --- the display ---------------------------------------------------------------------------------

namespace {
using namespace screens;

// Combo labels are laid out on the canvas: the menu layer places them by their local position,
// which this carries over to the layout while the label rises and fades.
void PoseCombo(Animator& a, std::string_view, float time) {
    auto* rect = a.GetComponent<RectTransform>();
    auto* label = a.GetComponent<TextLabel>();
    if (!rect) return;
    const Vec3 lp = a.transform()->LocalPosition();
    const float t = std::min(time / 0.9f, 1.f);
    rect->anchoredPosition = {lp.x, lp.y + 70.f * t};
    const float s = t < 0.15f ? 0.6f + t / 0.15f * 0.5f : 1.1f - 0.1f * t;
    rect->sizeDelta = Vec2{300, 70} * s;
    if (label) label->color.a = t < 0.7f ? 1.f : 1.f - (t - 0.7f) / 0.3f;
}

const AnimatorControllerRef& ComboController() {
    static const AnimatorControllerRef controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "Combo";
        c->State("Pop", 0.9f, false);
        return c;
    }();
    return controller;
}

PrefabRef ComboPrefab() {
    static const PrefabRef prefab = MakePrefab("ComboText", [](GameObject& root) {
        root.AddComponent<RectTransform>([](RectTransform& r) {
            r.anchorMin = r.anchorMax = {0.5f, 0.5f};
            r.sizeDelta = {300, 70};
        });
        root.AddComponent<TextLabel>([](TextLabel& t) {
            t.text = "COMBO!";
            t.fontSize = 40;
            t.bold = true;
            t.outlineColor = Color(0, 0, 0, 0.8f);
            t.outlineWidth = 3;
        });
        root.AddComponent<Animator>([](Animator& a) {
            a.controller = ComboController();
            a.poseHook = PoseCombo;
        });
    });
    return prefab;
}

// A row of square marks, each with an image, under `parent`.
GameObject* MarkRow(GameObject& parent, std::string name, Vec2 anchor, Vec2 at, int count, float size, float gap,
                    Color color) {
    const float width = static_cast<float>(count) * size + static_cast<float>(count - 1) * gap;
    GameObject* row = Element(parent, std::move(name), anchor, at, {width, size});
    for (int i = 0; i < count; ++i) {
        GameObject* mark = Element(*row, "Mark" + std::to_string(i), {0, 0.5f},
                                   {size * 0.5f + static_cast<float>(i) * (size + gap), 0}, {size, size});
        Fill(*mark, color);
    }
    return row;
}
}  // namespace

BossHud BuildBossHud(GameObject& hud, GameObject& screensCanvas, GUIManager& gui) {
    const Color gold = Palette::Get().gold->color;
    const Color bossRed = Color::FromBytes(230, 60, 50);
    BossHud out;
    // The menu layer's fades are routines of its own object, which stays on while the display's
    // canvas is still hidden when play starts.
    GameObject* layer = World::Require().CreateObject("MenuLayer");

    // The boss cycle's marks, on the level strip left of the level's number: one per won level, the
    // third calls the boss.
    GameObject* cycle = Element(hud, "BossCycle", {0, 1}, {105, -100}, {170, 36});
    TextLabel* caption = Label(*cycle, "Caption", "BOSS", {0, 0.5f}, {30, 0}, {60, 30}, 20, bossRed);
    caption->bold = true;
    GameObject* counts = MarkRow(*cycle, "Marks", {0, 0.5f}, {112, 0}, 3, 24, 8, Color::White());
    // Under them, what they count toward, for a player who has not met a boss yet.
    out.nextBoss = Label(*cycle, "NextBoss", "", {0, 0.5f}, {85, -28}, {170, 22}, 18);
    out.nextBoss->alignment = TextAlignment::Left;
    out.nextBoss->wordWrap = false;
    out.nextBoss->outlineColor = Color(0, 0, 0, 0.6f);
    out.nextBoss->outlineWidth = 1.5f;

    // The boss panel: the name over the lives, and the misses under them.
    // Under the competitors' bars.
    GameObject* bossPanel = Element(hud, "BossPanel", {0.5f, 1}, {0, -330}, {330, 120});
    bossPanel->AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0; });
    bossPanel->SetActive(false);
    TextLabel* name = Label(*bossPanel, "BossName", "BOSS", {0.5f, 1}, {0, -18}, {330, 40}, 32, bossRed);
    name->bold = true;
    name->outlineColor = Color(0, 0, 0, 0.7f);
    name->outlineWidth = 2;
    GameObject* back = Element(*bossPanel, "Lives", {0.5f, 1}, {0, -56}, {300, 24});
    Fill(*back, ui::BarBack);
    GameObject* fillGo = Element(*back, "Fill", {0.5f, 0.5f}, {0, 0}, {300, 24});
    Image* fill = Fill(*fillGo, bossRed);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    auto* slider = back->AddComponent<Slider>([&](Slider& s) {
        s.interactable = false;
        s.wholeNumbers = true;
        s.fillImage = Ref<Image>(fill);
    });
    GameObject* misses = Element(*bossPanel, "Misses", {0.5f, 1}, {0, -98}, {240, 28});
    Label(*misses, "Caption", "MISSES", {0, 0.5f}, {40, 0}, {90, 26}, 18);
    GameObject* missed = MarkRow(*misses, "MissMarks", {0, 0.5f}, {160, 0}, 3, 22, 8, Color(1, 1, 1, 0.35f));

    // Combo labels float up from the middle of the screen; the fever row sits under the gauge.
    // They start low enough that one floated up and grown stays under the boss panel.
    GameObject* comboBox = Element(hud, "ComboBox", {0.5f, 0.5f}, {0, -50}, {10, 10});
    GameObject* feverRow = Element(hud, "FeverRow", {1, 1}, {-52, -290}, {90, 14});
    std::vector<Ref<GameObject>> feverMarks;
    for (int i = 0; i < 5; ++i) {
        GameObject* m = Element(*feverRow, "Fever" + std::to_string(i), {0, 0.5f}, {7.f + 19.f * static_cast<float>(i), 0},
                                {14, 14});
        Fill(*m, ui::Fever);
        m->SetActive(false);
        feverMarks.emplace_back(m);
    }

    out.menu = layer->AddComponent<MenuController>([&](MenuController& m) {
        m.BossCanvas = Ref<GameObject>(bossPanel);
        m.BossCanvasGrp = Ref<CanvasGroup>(bossPanel->GetComponent<CanvasGroup>());
        m.BossProgressBar = Ref<Slider>(slider);
        m.BossNameTxt = Ref<TextLabel>(name);
        m.BossFillimg = Ref<Image>(fill);
        m.ComboBoxPanel = Ref<GameObject>(comboBox);
        m.prebafComboTxt = ComboPrefab();
        m.comboSpreadY = 110;
        m.feverProgress = std::move(feverMarks);
    });
    out.marks = layer->AddComponent<GuiHelper>([&](GuiHelper& g) {
        g.panelCounts = Ref<Transform>(counts->transform());
        g.startColor = Color(1, 1, 1, 0.35f);
        g.solvedLevelColor = Color::FromBytes(90, 220, 90);
        g.panelMissed = Ref<Transform>(missed->transform());
        g.notMissed = Color(1, 1, 1, 0.35f);
        g.missedColor = bossRed;
    });
    for (Transform* mark : counts->transform()->Children())
        if (auto* img = mark->gameObject()->GetComponent<Image>()) img->color = out.marks->startColor;

    // The boss screen: a banner over the won screen and the level card before a boss level. It
    // catches no taps, so their buttons work through it.
    GameObject* banner = Element(screensCanvas, "BossFight", {0.5f, 0.5f}, {0, 390}, {540, 170});
    banner->AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0; });
    Fill(*banner, Color(0.35f, 0.02f, 0.02f, 0.75f));
    TextLabel* title = Label(*banner, "Title", "BOSS FIGHT!", {0.5f, 0.5f}, {0, 25}, {520, 90}, 64, gold);
    title->bold = true;
    title->outlineColor = Color(0, 0, 0, 0.8f);
    title->outlineWidth = 3;
    Label(*banner, "Hint", "Hit the boss between its swings", {0.5f, 0.5f}, {0, -45}, {520, 40}, 24);
    banner->SetActive(false);
    // A wide window's top band is the display's: there the banner goes under the screen's button.
    WideAt(*banner, {0, -295});
    gui.CanvasBossFight = Ref<GameObject>(banner);
    return out;
}

}  // namespace isle::throwrace
