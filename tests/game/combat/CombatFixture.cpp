/*
 * Builds the range the combat tests run in and drives it. The constructor fills the object pool,
 * then copies the pool's prefabs in order into the weapon list, so an index means the same prefab
 * in both. Throwers share one animator controller, whose clip events mark the release and the
 * catch. Tests then feed presses frame by frame and read back the hand and the pool.
 */
#include "CombatFixture.h"

namespace isle::test {

// Built on the first call and shared by the throwers that follow, across tests too, so a test must
// not change it.
AnimatorControllerRef ThrowerAnimatorController() {
    static AnimatorControllerRef ctrl = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "TestThrower";
        // Both events fall inside their clips: the weapon leaves 0.1 s into the 0.3 s throw and is
        // caught 0.3 s into the 0.4 s pull, before the clip end leads back to Idle.
        c->State("Idle", 1)
            .State("Charge", 1)
            .State("Throw", 0.3f, false, {{kThrowRelease, "WeaponThrow"}})
            .State("Pulling", 0.4f, false, {{kCatchAt, "WeaponCatch"}})
            .State("Fever", 0.3f, false)
            .State("Victory", 1)
            .State("Lose", 1)
            .State("Run", 1)
            .State("Jump", 1);
        for (const char* t : {"throw", "charge", "idle", "run", "jump", "victory", "lose", "fever"}) c->Trigger(t);
        c->Bool("pulling");
        // An empty source stands for any state. The bool can stay set for many frames, so the loop
        // below gives it no self-transition, which could restart the pull before its catch.
        c->OnBool("", "Pulling", "pulling", true)
            .OnTrigger("", "Throw", "throw")
            .OnTrigger("", "Charge", "charge")
            .OnTrigger("", "Idle", "idle")
            .OnTrigger("", "Victory", "victory")
            .OnTrigger("", "Lose", "lose")
            .OnTrigger("", "Run", "run")
            .OnTrigger("", "Jump", "jump")
            .OnTrigger("", "Fever", "fever")
            .OnClipEnd("Throw", "Idle")
            .OnClipEnd("Pulling", "Idle")
            .OnClipEnd("Fever", "Idle");
        // A trigger that asks for the state already playing is used up, not left waiting.
        for (auto& t : c->transitions) t.canTransitionToSelf = t.from.empty() && t.conditions.size() == 1 &&
                                                                t.conditions[0].kind == AnimatorConditionKind::Trigger;
        return AnimatorControllerRef(c);
    }();
    return ctrl;
}

// The builder captures destroyMe by value because it is handed to the prefab and can run after
// this function has returned.
PrefabRef MakeWeaponPrefab(std::string name, bool destroyMe) {
    return MakePrefab(
        name,
        [destroyMe](GameObject& root) {
            World& world = root.world();
            auto* model = world.CreateObject("Model", root.transform());
            model->transform()->SetLocalPosition({0, 0.1f, 0});
            auto* trail = world.CreateObject("Trail", root.transform());
            auto* hit = world.CreateObject("Hit", root.transform());
            hit->AddComponent<SphereCollider>([](SphereCollider& c) {
                c.radius = 0.08f;  // inside the body's box: the body touches first
                c.isTrigger = true;
            });
            hit->AddComponent<WeaponTrigger>();
            root.AddComponent<RigidBody>([](RigidBody& rb) { rb.mass = 1; });
            root.AddComponent<BoxCollider>([](BoxCollider& c) { c.size = {0.2f, 0.2f, 0.2f}; });
            root.AddComponent<WeaponScript>([&](WeaponScript& ws) {
                ws.model = model->transform();
                ws.trail = trail;
                ws.destroyMe = destroyMe;
            });
        },
        "Weapon");
}

CombatFixture::CombatFixture() {
    auto* poolObj = w.Create("Pool");
    pool = poolObj->AddComponent<ObjectPooler>([](ObjectPooler& p) {
        for (int i = 0; i < 4; ++i)
            p.itemsToPool.push_back({MakeWeaponPrefab("Weapon" + std::to_string(i)), 3, true, true});
    });
    mgr = w.Create("Weapons")->AddComponent<WeaponMgr>([&](WeaponMgr& m) {
        for (auto& item : pool->itemsToPool) m.weaponTemplates.push_back(item.objectToPool);
    });
}

// Hand and launch point are children, so they turn with the thrower. init runs after the defaults
// are set and can override them; an empty one is skipped, as calling it would throw an exception.
ThrowController* CombatFixture::MakeThrower(std::string name, std::string tag, Vec3 pos, bool ai,
                                            const std::function<void(ThrowController&)>& init) {
    World::BuildScope scope(w.world());
    auto* go = w.Create(std::move(name));
    go->tag = std::move(tag);
    go->transform()->SetPosition(pos);
    auto* hand = w.Create("Hand", go->transform());
    hand->transform()->SetLocalPosition({0.4f, 1.5f, 0});
    auto* launch = w.Create("Launch", go->transform());
    launch->transform()->SetLocalPosition({0, 1.5f, 0.6f});
    go->AddComponent<Animator>([](Animator& a) { a.controller = ThrowerAnimatorController(); });
    go->AddComponent<RigidBody>([](RigidBody& rb) {
        rb.SetKinematic(true);
        rb.SetUseGravity(false);
    });
    go->AddComponent<CapsuleCollider>([](CapsuleCollider& c) { c.isTrigger = true; });
    return go->AddComponent<ThrowController>([&](ThrowController& t) {
        t.isAIController = ai;
        t.hand = hand->transform();
        t.dotStartPoit = launch->transform();
        if (init) init(t);
    });
}

// The box is 1 thick and centred half a unit down, so its top face lies at y: for y = 0 it spans
// -1 to 0.
GameObject* CombatFixture::MakeGround(float y) {
    return MakeBox("Ground", "Ground", {0, y - 0.5f, 0}, {200, 1, 200}, false);
}

GameObject* CombatFixture::MakeBox(std::string name, std::string tag, Vec3 pos, Vec3 size, bool trigger) {
    auto* go = w.Create(std::move(name));
    go->tag = std::move(tag);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>([&](BoxCollider& c) {
        c.size = size;
        c.isTrigger = trigger;
    });
    return go;
}

// Looks at the first child of the hand; a missing or empty hand gives null.
WeaponScript* CombatFixture::Held(ThrowController* t) {
    if (!t->hand || t->hand->ChildCount() == 0) return nullptr;
    return t->hand->GetChild(0)->gameObject()->GetComponent<WeaponScript>();
}

// The last frame lets the thrower see the release. The clip lets go later, at kThrowRelease, so
// callers step on before they look for the weapon in flight.
void CombatFixture::Throw(Vec2 at, int holdFrames) {
    w.Press(at);
    w.Step(holdFrames);
    w.Release();
    w.Step();
}

// Skips empty entries; a weapon under an inactive parent counts as free too.
int CombatFixture::FreeWeapons() const {
    int n = 0;
    for (auto& o : pool->pooledObjects)
        if (o && !o->activeInHierarchy()) ++n;
    return n;
}

}  // namespace isle::test
