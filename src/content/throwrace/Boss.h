#pragma once
// The boss levels of the race. Every fourth level of the table is one: its first island holds the
// boss, a big enemy with several lives who swings a bat now and then, batting thrown weapons and
// bombs back over the throwers' heads. The HUD shows how far the cycle has come (a mark per won
// level; the third calls the boss), and in the boss level the boss's name and lives and the
// player's misses: three throws that hit nothing lose it. Beating the boss opens a chest of coins.

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "framework/GameEvent.h"
#include "framework/SceneSingleton.h"

namespace isle {
class GameObject;
class GUIManager;
class GuiHelper;
class MenuController;
class RagdollScript;
class TextLabel;
class SwingWeapon;
class WeaponScript;
}  // namespace isle

namespace isle::throwrace {

inline constexpr float kBossScale = 1.7f;
// Levels of a cycle: three to win, then the boss.
inline constexpr int kBossCycle = 4;

// Keeps the boss on its feet between strikes (a strike that leaves it lives frees its bones for a
// moment, and the bat would fly off), and tells the boss panel of each life it loses.
class BossBody : public Component {
public:
    Ref<RagdollScript> ragdoll;

    // Lives for this fight; the panel starts full.
    void BeginFight(int lives);
    int livesLeft() const;
    void FixedUpdate() override;

private:
    int seen_ = 0;
};

// The boss's swings: a rest, a wind-up with the bat raised (the player can see it coming), then the
// swing, whose area is live while the bat goes through.
class BossBrain : public Component, public GameEventListener {
public:
    Ref<SwingWeapon> weapon;
    Ref<Transform> arm;  // the arm holding the visible bat, posed over the animator's pose
    Ref<RagdollScript> ragdoll;
    float restMin = 1.3f;
    float restMax = 2.4f;
    float windUp = 0.45f;
    float recover = 0.25f;

    // Whether the swing's area is live at any moment from `from` to `to` seconds from now, as far
    // as the boss has decided; rests not yet drawn count as the shortest.
    bool LiveDuring(float from, float to) const;
    bool fighting() const { return phase_ != Phase::Idle; }

    // Runs inside the bus's delivery: starts the swings at the level's start, stops them at its end.
    void OnEvent(const GameEvent& e) override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    enum class Phase { Idle, Rest, WindUp, Swing, Recover };
    void Enter(Phase p, float length);
    float SwingLength() const;

    Phase phase_ = Phase::Idle;
    float left_ = 0;      // seconds left in this phase
    float length_ = 1;    // of this phase
    float nextRest_ = 0;  // drawn at each swing, for the rest after it
    EventSubscription<GameEvent> events_{this};
};

// Notes each flight of the player's weapon and reports one that ends having hit nothing. On the
// weapon itself: it hears its own collisions and its hit zone's touches.
class ThrowWatch : public Component {
public:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnDisable() override;

private:
    void End();
    bool Recalled() const;
    Ref<WeaponScript> weapon_;
    bool flying_ = false;
    bool landed_ = false;  // the flight is over; the weapon has not come back yet
    bool hit_ = false;
};

// The scene's bindings of the boss cycle, the combo labels and the fever row: what a designer
// would wire to the HUD helpers' operations.
class BossCycle : public SceneSingleton<BossCycle>, public GameEventListener {
public:
    Ref<GuiHelper> marks;
    Ref<MenuController> menu;
    Ref<GameObject> bossScreenHint;
    // Beside the cycle's marks, what they count toward: the level the next boss waits on.
    Ref<TextLabel> nextBoss;
    int chestCoins = 25;
    // Hits within this many seconds of each other make a combo.
    float comboWindow = 2.f;

    static bool IsBossLevel(int levelIndex);
    // "boss: level 4", or "boss: this level" on a boss level; empty when no boss is ahead.
    static std::string NextBossText(int levelIndex);
    bool bossLevel() const { return bossLevel_; }
    bool inPlay() const { return inPlay_; }
    // A throw of the player's that hit nothing.
    void ThrowMissed();

    void Start() override;
    // Runs inside the bus's delivery; may raise "GameOver", "BossScore" and the coin notification.
    void OnEvent(const GameEvent& e) override;
    void Update() override;

private:
    void RestoreMarks(int won);
    void ShowNextBoss();
    void BeginBossFight();
    void EndFight();

    bool bossLevel_ = false;
    bool inPlay_ = false;
    bool fightShown_ = false;
    bool feverSeen_ = false;
    int levelScore_ = 0;
    int combo_ = 0;
    double lastHit_ = -100;
    std::string comboText_;
    EventSubscription<GameEvent> events_{this};
};

// The boss's bat, its swing, its brain and its body, on a boss built like an enemy.
void AddBossKit(GameObject& boss);
// Around the boss on its island: the reward chest, the bomb set off at the win and the score label.
void AddBossStage(GameObject& island, GameObject& boss);

struct BossHud {
    MenuController* menu = nullptr;
    GuiHelper* marks = nullptr;
    TextLabel* nextBoss = nullptr;
};
// The boss panel, the two mark rows, the combo labels and the fever row on the race's display, and
// the boss screen's banner on the screens' canvas; fills `gui`'s boss screen.
BossHud BuildBossHud(GameObject& hud, GameObject& screensCanvas, GUIManager& gui);

}  // namespace isle::throwrace
