#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/LineRenderer.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefab.h"
#include "engine/RenderScene.h"
#include "engine/Screen.h"
#include "engine/TrailRenderer.h"
#include "support/EngineWorld.h"

using namespace isle;

namespace {

// Counts the visibility hooks of its object, as a look-at label would use them.
struct SeenLog : Component {
    std::vector<std::string> got;
    void OnBecameVisible() override { got.push_back("visible"); }
    void OnBecameInvisible() override { got.push_back("invisible"); }
};

}  // namespace

TEST(MeshRenderer, PropertyBlocksColourOneCopyAndLeaveTheSharedMaterialAlone) {
    test::EngineWorld w;
    auto sand = Material::Create("Sand", Color(0.9f, 0.8f, 0.5f));
    auto water = Material::TwoTone("Water", Color(0, 0.5f, 1), Color(0, 0, 0.4f));
    PrefabRef island = MakePrefab("Island", [&](GameObject& root) {
        root.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
            r.mesh = Mesh::Cube();
            r.sharedMaterials = {sand, water};
        });
    });
    auto* a = w->Instantiate(*island)->GetComponent<MeshRenderer>();
    auto* b = w->Instantiate(*island)->GetComponent<MeshRenderer>();

    MaterialPropertyBlock block;
    a->GetPropertyBlock(block, 0);
    EXPECT_TRUE(block.IsEmpty());
    block.SetColor(prop::BaseColor, Color::Red());
    a->SetPropertyBlock(block, 0);
    block.Clear();
    block.SetColor(prop::TopColor, Color(1, 1, 0));
    a->SetPropertyBlock(block, 1);

    EXPECT_EQ(a->GetEffectiveColor(0), Color::Red());
    EXPECT_EQ(a->GetEffectiveColor(0, prop::Color), Color::Red());  // either name of the main colour
    EXPECT_EQ(a->GetEffectiveColor(1, prop::TopColor), Color(1, 1, 0));
    EXPECT_EQ(a->GetEffectiveColor(1, prop::BottomColor), Color(0, 0, 0.4f));  // not overridden
    EXPECT_EQ(b->GetEffectiveColor(0), sand->color);
    EXPECT_EQ(sand->color, Color(0.9f, 0.8f, 0.5f));
    EXPECT_EQ(water->GetColor(prop::TopColor), Color(0, 0.5f, 1));
    EXPECT_EQ(a->sharedMaterials[0], b->sharedMaterials[0]);

    // Changing the shared material reaches every copy not overridden.
    sand->SetColor(prop::BaseColor, Color::Black());
    EXPECT_EQ(b->GetEffectiveColor(0), Color::Black());
    EXPECT_EQ(a->GetEffectiveColor(0), Color::Red());
    // An own material copy changes one renderer only; an empty block removes the overrides.
    b->material()->color = Color::White();
    EXPECT_EQ(sand->color, Color::Black());
    a->SetPropertyBlock(MaterialPropertyBlock(), 0);
    EXPECT_FALSE(a->HasPropertyBlock(0));
    EXPECT_EQ(a->GetEffectiveColor(0), Color::Black());
}

TEST(Mesh, PrimitivesHaveTheirUnitSizesAndFaceOutwards) {
    struct Case {
        MeshRef mesh;
        Vec3 size;
    };
    const Case cases[] = {{Mesh::Cube(), {1, 1, 1}},     {Mesh::Sphere(), {1, 1, 1}}, {Mesh::Capsule(), {1, 2, 1}},
                          {Mesh::Cylinder(), {1, 2, 1}}, {Mesh::Plane(), {10, 0, 10}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh->name);
        Vec3 s = c.mesh->bounds.size();
        EXPECT_NEAR(s.x, c.size.x, 1e-4f);
        EXPECT_NEAR(s.y, c.size.y, 1e-4f);
        EXPECT_NEAR(s.z, c.size.z, 1e-4f);
        EXPECT_EQ(c.mesh->normals.size(), c.mesh->vertices.size());
        ASSERT_EQ(c.mesh->subMeshCount(), 1);
        const auto& tri = c.mesh->subMeshes[0];
        ASSERT_FALSE(tri.empty());
        for (size_t i = 0; i < tri.size(); i += 3) {
            const Vec3 &a = c.mesh->vertices[tri[i]], &b = c.mesh->vertices[tri[i + 1]], &d = c.mesh->vertices[tri[i + 2]];
            Vec3 n = glm::cross(b - a, d - a);
            Vec3 centre = (a + b + d) / 3.f;
            Vec3 out = c.mesh == Mesh::Plane() ? Vec3(0, 1, 0) : centre;
            ASSERT_GT(glm::dot(n, out), 0) << "triangle " << i / 3;
        }
    }
    EXPECT_EQ(Mesh::Cube(), Mesh::Cube());  // shared
    // A custom mesh with a broken index keeps its good triangles.
    auto m = Mesh::Create("Ramp", {{0, 0, 0}, {0, 1, 1}, {1, 0, 0}}, {0, 1, 2, 0, 1, 7});
    EXPECT_EQ(m->TriangleCount(), 1u);
    EXPECT_NEAR(m->bounds.size().z, 1, 1e-6f);
}

TEST(Visibility, HooksFireWhenAnObjectLeavesAndEntersTheView) {
    test::EngineWorld w;
    auto* camGo = w.Create("Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    auto* label = w.Create("Label");
    auto* r = label->AddComponent<MeshRenderer>([](MeshRenderer& m) { m.mesh = Mesh::Cube(); });
    auto* seen = label->AddComponent<SeenLog>();

    w.Step();
    EXPECT_TRUE(r->isVisible());
    EXPECT_THAT(seen->got, ::testing::ElementsAre("visible"));
    w.Step(3);
    EXPECT_EQ(seen->got.size(), 1u);  // only on changes

    struct Move {
        Vec3 to;
        bool visible;
    };
    const Move moves[] = {
        {{0, 0, -20}, false},   // behind the camera
        {{0, 0, 5}, true},      // in front again
        {{40, 0, 5}, false},    // off to the side
        {{4.3f, 0, 5}, true},   // partly inside the edge of the view still counts
        {{5.2f, 0, 5}, false},  // just past the edge
        {{0, 0, 5}, true},
        {{0, 0, 1200}, false},  // past the far plane
    };
    for (const Move& m : moves) {
        label->transform()->SetPosition(m.to);
        w.Step();
        EXPECT_EQ(r->isVisible(), m.visible) << m.to.x << ", " << m.to.z;
    }
    EXPECT_THAT(seen->got, ::testing::ElementsAre("visible", "invisible", "visible", "invisible", "visible", "invisible",
                                                  "visible", "invisible"));

    // With the only camera off nothing is seen; a second camera looking its way sees it.
    seen->got.clear();
    label->transform()->SetPosition({0, 0, 5});
    w.Step();
    cam->SetEnabled(false);
    w.Step();
    auto* back = w.Create("Back");
    back->transform()->SetPosition({0, 0, 20});
    back->transform()->SetEulerAngles({0, 180, 0});
    back->AddComponent<Camera>();
    w.Step();
    EXPECT_THAT(seen->got, ::testing::ElementsAre("visible", "invisible", "visible"));

    // Switching the renderer off hides it at once; a deactivated object is just forgotten.
    seen->got.clear();
    r->SetEnabled(false);
    EXPECT_FALSE(r->isVisible());
    r->SetEnabled(true);
    w.Step();
    label->SetActive(false);
    label->SetActive(true);
    w.Step();
    EXPECT_THAT(seen->got, ::testing::ElementsAre("invisible", "visible", "visible"));
}

TEST(Visibility, CullingMaskAndViewportAspectCount) {
    test::EngineWorld w;
    auto* camGo = w.Create("Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    auto* go = w.Create("Wide");
    go->transform()->SetPosition({7, 0, 5});  // beyond a portrait screen's side, inside a wide one
    auto* r = go->AddComponent<MeshRenderer>([](MeshRenderer& m) { m.mesh = Mesh::Sphere(); });
    w.Step();
    EXPECT_FALSE(r->isVisible());
    w->GetSystem<DisplaySettings>().SetWindowSize(2340, 1080);
    w.Step();
    EXPECT_TRUE(r->isVisible());
    go->layer = 3;
    cam->cullingMask = ~(1 << 3);
    w.Step();
    EXPECT_FALSE(r->isVisible());
}

// A renderer's bounds are kept between passes; each change that moves or grows what it draws, from
// its own mesh to a parent above it, must reach the view test. Setting a value it already has keeps it.
TEST(Visibility, KeptBoundsFollowTheMeshAndEveryChangeAboveTheObject) {
    test::EngineWorld w;
    auto* camGo = w.Create("Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>();
    auto* holder = w.Create("Holder");
    auto* go = w.Create("Crate", holder->transform());
    go->transform()->SetLocalPosition({8, 0, 5});  // past the side of the view
    auto* r = go->AddComponent<MeshRenderer>([](MeshRenderer& m) { m.mesh = Mesh::Cube(); });
    MeshRef slab = Mesh::Create("Slab", {{-4, -0.5f, -0.5f}, {4, -0.5f, -0.5f}, {4, 0.5f, 0.5f}}, {0, 1, 2});

    struct Change {
        const char* what;
        std::function<void()> apply;
        float centerX, extentX;
        bool visible;
    };
    const Change changes[] = {
        {"a cube at rest", [] {}, 8, 0.5f, false},
        {"a wider mesh in its place", [&] { r->mesh = slab; }, 8, 4, true},
        {"the cube again", [&] { r->mesh = Mesh::Cube(); }, 8, 0.5f, false},
        {"the parent moved towards the view", [&] { holder->transform()->SetPosition({-4, 0, 0}); }, 4, 0.5f, true},
        {"the parent moved back", [&] { holder->transform()->SetPosition({0, 0, 0}); }, 8, 0.5f, false},
        {"stretched along x", [&] { go->transform()->SetLocalScale({8, 1, 1}); }, 8, 4, true},
        {"stretched the same again", [&] { go->transform()->SetLocalScale({8, 1, 1}); }, 8, 4, true},
        {"the parent turned half round", [&] { holder->transform()->SetEulerAngles({0, 180, 0}); }, -8, 4, false},
        {"turned back, scale undone", [&] {
             holder->transform()->SetEulerAngles({0, 0, 0});
             go->transform()->SetLocalScale({1, 1, 1});
         }, 8, 0.5f, false},
    };
    for (const Change& c : changes) {
        c.apply();
        w.Step();
        const Bounds b = r->WorldBounds();
        EXPECT_NEAR(b.center.x, c.centerX, 1e-4f) << c.what;
        EXPECT_NEAR(b.extents.x, c.extentX, 1e-4f) << c.what;
        EXPECT_EQ(r->isVisible(), c.visible) << c.what;
    }
}

TEST(LineRenderer, PointsInLocalOrWorldSpace) {
    test::EngineWorld w;
    auto* go = w.Create("Arc");
    go->transform()->SetPosition({0, 0, 5});
    auto* line = go->AddComponent<LineRenderer>();
    const Vec3 pts[] = {{0, 0, 0}, {0, 1, 1}, {0, 0, 2}};
    line->SetPositions(pts);
    EXPECT_EQ(line->positionCount(), 3);
    std::vector<Vec3> world;
    line->WorldPositions(world);
    EXPECT_EQ(world[1], Vec3(0, 1, 1));
    line->useWorldSpace = false;
    line->WorldPositions(world);
    EXPECT_EQ(world[1], Vec3(0, 1, 6));
    line->SetPositionCount(5);
    EXPECT_EQ(line->GetPosition(4), Vec3(0));
    EXPECT_EQ(line->GetPosition(1), Vec3(0, 1, 1));
    line->SetPosition(9, {1, 1, 1});  // ignored, reported once
    line->GetPosition(-1);
    EXPECT_EQ(line->positionCount(), 5);
    EXPECT_EQ(w.console().Count("LineRenderer: point 9 is outside its 5 points"), 1);
    EXPECT_EQ(w.console().Entries().size(), 1u);
}

TEST(TrailRenderer, RecordsWhileEmittingAndForgetsOldPoints) {
    test::EngineWorld w;
    auto* go = w.Create("Weapon");
    auto* trail = go->AddComponent<TrailRenderer>([](TrailRenderer& t) { t.time = 0.25f; });
    for (int i = 0; i < 30; ++i) {
        go->transform()->SetPosition({0, 0, i * 0.5f});
        w.Step();
    }
    // A quarter second at 60 frames a second: the last 15 points or so.
    EXPECT_NEAR(trail->positionCount(), 15, 1);
    EXPECT_FLOAT_EQ(trail->Points().back().position.z, 14.5f);
    trail->emitting = false;
    go->transform()->SetPosition({0, 0, 50});
    w.StepSeconds(0.3f);
    EXPECT_EQ(trail->positionCount(), 0);
    // Standing still adds no points; back to the pool clears the trail.
    trail->emitting = true;
    w.Step(10);
    EXPECT_EQ(trail->positionCount(), 1);
    go->SetActive(false);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST(ParticleSystem, PlaysStopsAndBurstsOnGameTime) {
    test::EngineWorld w;
    auto* go = w.Create("Coins");
    auto* ps = go->AddComponent<ParticleSystem>([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.loop = false;
        p.duration = 1;
        p.rateOverTime = 30;
        p.startLifetime = 0.5f;
        p.bursts = {{0.25f, 20}};
        p.gravityModifier = 1;
    });
    w.Step(10);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    w.StepSeconds(0.2f);
    EXPECT_NEAR(ps->particleCount(), 6, 1);  // 30 a second
    w.StepSeconds(0.1f);
    EXPECT_GE(ps->particleCount(), 26);  // the burst came
    // Gravity pulls the particles down from their start.
    float lowest = 0;
    for (auto& p : ps->Particles()) lowest = std::min(lowest, p.velocity.y);
    EXPECT_LT(lowest, -1);
    ps->Stop();
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());  // the sparks in the air finish their flight
    w.StepSeconds(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());

    // Emission off: neither the rate nor the bursts emit, only explicit emits do.
    ps->emissionEnabled = false;
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Play();
    w.StepSeconds(0.3f);
    EXPECT_EQ(ps->particleCount(), 5);
    w.StepSeconds(0.6f);
    EXPECT_TRUE(ps->IsPlaying());  // a one-shot plays to the end of its cycle, burst long gone
    EXPECT_EQ(ps->particleCount(), 0);
    w.StepSeconds(0.2f);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST(ParticleSystem, PlaysOnActivationAndStopsWithItsObject) {
    test::EngineWorld w;
    auto* go = w.Create("Sparks");
    auto* child = w.Create("Smoke", go->transform());
    auto* ps = go->AddComponent<ParticleSystem>([](ParticleSystem& p) { p.maxParticles = 12; p.rateOverTime = 600; });
    auto* smoke = child->AddComponent<ParticleSystem>([](ParticleSystem& p) { p.playOnAwake = false; });
    EXPECT_TRUE(ps->IsPlaying());
    w.StepSeconds(0.5f);
    EXPECT_EQ(ps->particleCount(), 12);  // capped
    go->SetActive(false);
    EXPECT_FALSE(ps->IsAlive());
    go->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_FALSE(smoke->IsPlaying());
    ps->Stop();
    ps->Play();  // reaches the child too
    EXPECT_TRUE(smoke->IsPlaying());
}

TEST(Visibility, DestroyedRenderersAndCamerasLeaveTheScene) {
    test::EngineWorld w;
    auto* cam = w.Create("Camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    std::vector<GameObject*> blocks;
    for (int i = 0; i < 4; ++i) {
        blocks.push_back(w.Create("Block"));
        blocks.back()->AddComponent<MeshRenderer>([](MeshRenderer& m) { m.mesh = Mesh::Cube(); });
        blocks.back()->AddComponent<SeenLog>();
    }
    blocks.back()->AddComponent<ParticleSystem>();
    blocks.back()->AddComponent<TrailRenderer>();
    w.Step();
    auto& scene = w->GetSystem<RenderScene>();
    EXPECT_EQ(scene.Renderers().size(), 6u);
    w->Destroy(blocks[0]);
    w->DestroyImmediate(blocks[3]);
    w->Destroy(cam);
    w.Step(2);
    EXPECT_EQ(scene.Renderers().size(), 2u);
    EXPECT_TRUE(scene.Cameras().empty());
    // With no camera left the survivors go out of view, once.
    EXPECT_THAT(blocks[1]->GetComponent<SeenLog>()->got, ::testing::ElementsAre("visible", "invisible"));
}
