/*
 * Builds ready-wired objects in a TestWorld and returns raw pointers to them, which are good only
 * while that world lives. MakeCar puts the driven body and the sphere that rolls it side by side
 * under one root and joins them through the vehicle's fields, then lets the caller's init change
 * the settings. A car with a release brings no bombs: the test also calls MakeBombPool, and does
 * so before making the car. Pool and release both take their prefab from TestBombPrefab.
 */
#pragma once
// Small scenes for the vehicle tests: a flat ground, a car on its rolling sphere (with a bomb rack
// and a pool of bombs when asked) and a zone.

#include <string>

#include "engine/Prefab.h"
#include "game/core/ObjectPooler.h"
#include "game/vehicles/BombRelease.h"
#include "game/vehicles/Vehicle.h"
#include "physics/Physics.h"
#include "support/TestWorld.h"

namespace isle::test {

// A static box whose top is at y = 0.
inline GameObject* MakeGround(TestWorld& w, Vec3 centre = {0, 0, 0}, Vec3 size = {200, 1, 200}, const char* tag = "Ground") {
    GameObject* g = w.Create("Ground");
    g->tag = tag;
    // centre is the middle of the top face, so the box goes down by half its height: with a height
    // of 1 its middle is at y = -0.5 and its top at 0.
    g->transform()->SetPosition(centre + Vec3(0, -size.y * 0.5f, 0));
    g->AddComponent<BoxCollider>([&](BoxCollider& b) { b.size = size; });
    return g;
}

// The static makes every call return the same prefab, so the bombs in the pool and the template of
// a release are one and the same.
inline PrefabRef TestBombPrefab() {
    static const PrefabRef p = MakePrefab(
        "Bomb",
        [](GameObject& r) {
            r.AddComponent<RigidBody>([](RigidBody& rb) { rb.mass = 2; });
            // Gravity and contacts do not move a kinematic body, so a bomb can rest on the holder
            // until it is thrown.
            r.GetComponent<RigidBody>()->SetKinematic(true);
            r.AddComponent<SphereCollider>([](SphereCollider& c) { c.radius = 0.3f; });
        },
        "Bomb");
    return p;
}

inline ObjectPooler* MakeBombPool(TestWorld& w, int bombs = 4) {
    GameObject* root = w.Create("Pool");
    return root->AddComponent<ObjectPooler>([&](ObjectPooler& p) {
        p.parentPooledObj = Ref<Transform>(root->transform());
        p.itemsToPool.push_back({TestBombPrefab(), bombs, false, true});
    });
}

// root is only the common parent; the Vehicle sits on a child of it, beside the sphere. release
// stays null unless the options ask for one.
struct TestCar {
    GameObject* root = nullptr;
    Vehicle* vehicle = nullptr;
    RigidBody* sphere = nullptr;
    BombRelease* release = nullptr;
    Transform* holder = nullptr;
};

struct CarOptions {
    std::string name = "Car";
    Vec3 at{0, 0, 0};  // on the ground
    float radius = 0.5f;
    bool touch = false;
    bool withRelease = false;
    bool nameEvents = true;  // the release answers only its own vehicle
};

// With the default options the sphere and the body both have their centre at (0, 0.5, 0), so the
// sphere just touches a ground at y = 0. V may be any class derived from Vehicle.
template <class V = Vehicle, class Init>
inline TestCar MakeCar(TestWorld& w, const CarOptions& o, Init&& init) {
    TestCar c;
    c.root = w.Create(o.name + "Root");
    c.root->tag = "Player";
    const Vec3 centre = o.at + Vec3(0, o.radius, 0);
    GameObject* s = w.Create(o.name + "Sphere", c.root->transform());
    // Rays cast down from the car start inside or above this sphere; on this layer it does not
    // stop them before the ground.
    s->layer = Physics::IgnoreRaycastLayer;
    s->transform()->SetPosition(centre);
    c.sphere = s->AddComponent<RigidBody>([](RigidBody& rb) {
        rb.mass = 10;
        // Takes a little speed off in every physics step, so tests that compare speeds from one
        // step to the next set it to 0 first.
        rb.drag = 1;
    });
    s->AddComponent<SphereCollider>([&](SphereCollider& sc) { sc.radius = o.radius; });
    GameObject* v = w.Create(o.name, c.root->transform());
    v->transform()->SetPosition(centre);
    GameObject* model = w.Create("Model", v->transform());
    GameObject* container = w.Create("Container", model->transform());
    // No field points at these three, so their names and their place under the container are all
    // there is to find them by.
    w.Create("body", container->transform());
    w.Create("wheelFrontLeft", container->transform());
    w.Create("wheelFrontRight", container->transform());
    GameObject* holder = w.Create("Holder", v->transform());
    // Measured from the sphere's centre, so a carried bomb sits half a unit above the top of the
    // sphere whatever the radius.
    holder->transform()->SetLocalPosition({0, o.radius + 0.5f, 0});
    c.holder = holder->transform();
    c.vehicle = v->AddComponent<V>([&](V& vh) {
        vh.vehicleModel = Ref<Transform>(model->transform());
        vh.sphere = Ref<RigidBody>(c.sphere);
        vh.MobileTouchCtr = o.touch;
        // Runs after the wiring above, so a test can override any of it.
        init(vh);
    });
    // Comes after the vehicle because the release may refer to it. With nameEvents off that
    // reference stays empty.
    if (o.withRelease)
        c.release = v->AddComponent<BombRelease>([&](BombRelease& b) {
            b.bombTemplate = TestBombPrefab();
            b.bombHolder = Ref<Transform>(holder->transform());
            if (o.nameEvents) b.vehicle = Ref<Vehicle>(c.vehicle);
        });
    return c;
}

template <class V = Vehicle>
inline TestCar MakeCar(TestWorld& w, const CarOptions& o = {}) {
    return MakeCar<V>(w, o, [](V&) {});
}

}  // namespace isle::test
