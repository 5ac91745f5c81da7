/*
 * MakeBox and MakeBall build one object in the caller's world, with a shape, a body unless it is
 * static, and a ContactLog. A test then steps that world and reads through Log what each object
 * heard. Log and Body dereference what they look up without a check, so Body is only for objects
 * made Kinematic or Dynamic.
 */
#pragma once
// Small scenes for the physics tests: boxes and balls that are static, kinematic or dynamic, and a
// component that writes down every contact hook it hears.

#include <functional>
#include <string>
#include <vector>

#include "physics/Physics.h"
#include "physics/PhysicsWorld.h"
#include "support/EngineWorld.h"

namespace isle::test {

// Static means no RigidBody at all; the other two both get one and differ only in its kinematic
// flag.
enum class Kind { Static, Kinematic, Dynamic };

// Writes "CollisionEnter:Other", "TriggerExit:Other"... for each hook, in order.
class ContactLog : public Component {
public:
    std::vector<std::string> lines;
    std::vector<Collision> enters;
    // Runs after the line is written; may change the scene.
    std::function<void(ContactLog&, const std::string&)> react;

    void OnCollisionEnter(const Collision& c) override {
        // Stored before Note runs, so react already finds this collision in enters.
        enters.push_back(c);
        Note("CollisionEnter:" + c.gameObject->name);
    }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit:" + c.gameObject->name); }
    void OnTriggerEnter(Collider* c) override { Note("TriggerEnter:" + c->gameObject()->name); }
    void OnTriggerExit(Collider* c) override { Note("TriggerExit:" + c->gameObject()->name); }

    // Counts whole lines only: "TriggerEnter:Box" does not match "TriggerEnter:Box2".
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }

private:
    // The line is taken by value, so react gets this copy and not a reference into lines, which
    // would dangle if react cleared or grew the vector.
    void Note(std::string line) {
        lines.push_back(line);
        if (react) react(*this, line);
    }
};

inline GameObject* MakeBox(EngineWorld& w, const std::string& name, Vec3 pos, Vec3 size, Kind kind,
                           bool trigger = false, Transform* parent = nullptr) {
    GameObject* go = w.Create(name, parent);
    go->transform()->SetPosition(pos);
    if (kind != Kind::Static) go->AddComponent<RigidBody>([&](RigidBody& rb) { rb.SetKinematic(kind == Kind::Kinematic); });
    go->AddComponent<BoxCollider>([&](BoxCollider& b) {
        b.size = size;
        b.isTrigger = trigger;
    });
    go->AddComponent<ContactLog>();
    return go;
}

inline GameObject* MakeBall(EngineWorld& w, const std::string& name, Vec3 pos, float radius, Kind kind,
                            bool trigger = false) {
    GameObject* go = w.Create(name);
    go->transform()->SetPosition(pos);
    if (kind != Kind::Static) go->AddComponent<RigidBody>([&](RigidBody& rb) { rb.SetKinematic(kind == Kind::Kinematic); });
    go->AddComponent<SphereCollider>([&](SphereCollider& s) {
        s.radius = radius;
        s.isTrigger = trigger;
    });
    go->AddComponent<ContactLog>();
    return go;
}

inline ContactLog& Log(GameObject* go) { return *go->GetComponent<ContactLog>(); }
inline RigidBody& Body(GameObject* go) { return *go->GetComponent<RigidBody>(); }
// Simulated time from whole fixed steps: 50 steps of 0.02 give 1.
inline float PhysicsTime(EngineWorld& w) { return static_cast<float>(w->time().physicsStepCount) * w->time().fixedDeltaTime; }

}  // namespace isle::test
