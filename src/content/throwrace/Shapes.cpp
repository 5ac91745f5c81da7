/*
 * Shape builds on Child, adding scale and a renderer but no collider, while AddBox puts a collider
 * on an object that already exists. The layer matrix is separate and changes the given world's
 * PhysicsWorld.
 */
#include "content/throwrace/Shapes.h"

#include "engine/MeshRenderer.h"
#include "engine/World.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"

namespace isle::throwrace {

GameObject* Child(GameObject& parent, std::string name, Vec3 localPos) {
    GameObject* go = World::Require().CreateObject(std::move(name), parent.transform());
    go->transform()->SetLocalPosition(localPos);
    return go;
}

GameObject* Shape(GameObject& parent, std::string name, MeshRef mesh, MaterialRef material, Vec3 localPos, Vec3 size) {
    GameObject* go = Child(parent, std::move(name), localPos);
    go->transform()->SetLocalScale(size);
    go->AddComponent<MeshRenderer>([&](MeshRenderer& r) { r.Set(std::move(mesh), std::move(material)); });
    return go;
}

void AddBox(GameObject& go, Vec3 size, Vec3 center, bool trigger) {
    go.AddComponent<BoxCollider>([&](BoxCollider& c) {
        c.size = size;
        c.center = center;
        c.isTrigger = trigger;
    });
}

void SetRaceLayerMatrix(World& world) {
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    // The loop covers layer 8 itself, so two aim surfaces would ignore each other too.
    for (int layer = 0; layer < 32; ++layer) physics.IgnoreLayerCollision(layers::AimSurface, layer);
    // Coins also ignore their own layer 11 and so pass through one another; the pair with layer 0
    // is left as it was.
    for (int layer = 0; layer < 32; ++layer)
        if (layer != layers::Default) physics.IgnoreLayerCollision(layers::Coin, layer);
}

}  // namespace isle::throwrace
