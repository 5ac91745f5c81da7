/*
 * Builds the tube race's track out of cubes and says what each level is made of. Each section kind
 * is built once as a prefab in local z from 0 to the section length, and a level is a list of
 * those kinds with a runway put in front. Walls, bars and gaps carry a TrackObstacle with their
 * size, from which the tube count and the front and back edges are worked out. The parts that
 * depend on a level's length, such as the end floors, rails and finish gate, are built separately
 * around z = 0 and the finish. Section length, finish and clock all follow from the number of
 * sections, so changing a level's list moves all three.
 */
#include "content/tuberun/Track.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/throwrace/Palette.h"
#include "content/throwrace/Shapes.h"
#include "content/tuberun/Runners.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"
#include "game/camera/SetColor.h"
#include "game/runner/Boost.h"

namespace isle::tuberun {

using throwrace::AddBox;
using throwrace::Child;
using throwrace::Shape;

namespace {

struct Look {
    MaterialRef floor, floorEdge, wall, wallStripe, bar, pit, boost, arrow, rail, finish, finishPost;
};
// Filled on the first call and kept, so the pieces share one set of materials instead of creating
// them again by name.
const Look& Mat() {
    static const Look l = [] {
        Look m;
        m.floor = Material::Create("TrackFloor", Color::FromBytes(120, 190, 235));
        m.floorEdge = Material::Create("TrackEdge", Color::FromBytes(235, 245, 255));
        m.wall = Material::Create("TrackWall", Color::FromBytes(235, 70, 90));
        m.wallStripe = Material::Create("TrackWallStripe", Color::FromBytes(255, 235, 235));
        m.bar = Material::Create("TrackBar", Color::FromBytes(150, 80, 220));
        m.pit = Material::Create("TrackPit", Color::FromBytes(25, 30, 60));
        m.boost = Material::Create("BoostPad", Color::FromBytes(40, 230, 200), ShaderKind::Unlit);
        m.arrow = Material::Create("BoostArrow", Color::FromBytes(255, 255, 255), ShaderKind::Unlit);
        m.rail = Material::Create("TrackRail", Color::FromBytes(250, 250, 250));
        m.finish = Material::Create("FinishBand", Color::FromBytes(255, 210, 40), ShaderKind::Unlit);
        m.finishPost = Material::Create("FinishPost", Color::FromBytes(60, 60, 70));
        return m;
    }();
    return l;
}

// A floor slab from z0 to z1 (local), its top at y = 0, tinted with the level.
void Floor(GameObject& parent, float z0, float z1) {
    const float len = z1 - z0;
    // The slab carries its size as its own scale, which is why its box below is a unit cube. Walls
    // and bars sit on an unscaled object and give their box the full size.
    GameObject* slab = Shape(parent, "Floor", Mesh::Cube(), Mat().floor, {0, -0.5f, (z0 + z1) * 0.5f},
                             {kTrackHalfWidth * 2, 1, len});
    slab->tag = "Ground";
    AddBox(*slab, {1, 1, 1});
    // Only the slab takes the tint, starting from the floor material's colour; the edges have no
    // SetColor.
    slab->AddComponent<SetColor>([](SetColor& s) { s.Color1 = Mat().floor->color; });
    // Each edge starts flush with the slab's side (4.65 - 0.15 = 4.5) and stands 0.3 above the
    // floor.
    for (float x : {-kTrackHalfWidth - 0.15f, kTrackHalfWidth + 0.15f})
        Shape(parent, "Edge", Mesh::Cube(), Mat().floorEdge, {x, -0.35f, (z0 + z1) * 0.5f}, {0.3f, 1.3f, len});
}

// The object sits at half the height, so the base rests on the floor and child positions count
// from the middle. Bands stop 0.01 short of the top: a 1.5 wall gets them at 0.5 and 1.0, at half
// a unit a tube. They are slightly larger than the face so they don't flicker against it.
void Wall(GameObject& parent, float z, float height) {
    GameObject* wall = Child(parent, "Wall", {0, height * 0.5f, z});
    wall->tag = "Obstacle";
    AddBox(*wall, {kTrackHalfWidth * 2, height, 0.5f});
    Shape(*wall, "Face", Mesh::Cube(), Mat().wall, {0, 0, 0}, {kTrackHalfWidth * 2, height, 0.5f});
    // White bands every tube's height, so a player can count what the wall will cost.
    for (float y = kTubeHeight; y < height - 0.01f; y += kTubeHeight)
        Shape(*wall, "Band", Mesh::Cube(), Mat().wallStripe, {0, y - height * 0.5f, 0}, {kTrackHalfWidth * 2 + 0.02f, 0.06f, 0.52f});
    // Depth is left at its default of 0.5, the same as the box's thickness. Change one and the
    // other must follow, or Front and Back no longer match the box.
    wall->AddComponent<TrackObstacle>([&](TrackObstacle& o) {
        o.kind = TrackObstacle::Kind::Wall;
        o.top = height;
    });
}

// Bottom and top are heights above the floor: 0.5 and 1.0 give a beam centred at 0.75 with room
// for one tube below. The posts belong to the section, not to the tagged bar, and run from the
// floor to 0.4 above the beam's top.
void Bar(GameObject& parent, float z, float bottom, float top) {
    GameObject* bar = Child(parent, "Bar", {0, (bottom + top) * 0.5f, z});
    bar->tag = "Obstacle";
    AddBox(*bar, {kTrackHalfWidth * 2, top - bottom, 0.4f});
    Shape(*bar, "Beam", Mesh::Cube(), Mat().bar, {0, 0, 0}, {kTrackHalfWidth * 2, top - bottom, 0.4f});
    for (float x : {-kTrackHalfWidth - 0.2f, kTrackHalfWidth + 0.2f})
        Shape(parent, "Post", Mesh::Cube(), Mat().bar, {x, top * 0.5f + 0.2f, z}, {0.3f, top + 0.4f, 0.3f});
    bar->AddComponent<TrackObstacle>([&](TrackObstacle& o) {
        o.kind = TrackObstacle::Kind::Bar;
        o.bottom = bottom;
        o.top = top;
        o.depth = 0.4f;
    });
}

// A hole in the floor: a runner with no tube under it drops in and is out.
void Pit(GameObject& parent, float z0, float z1) {
    GameObject* pit = Child(parent, "Gap", {0, -2.5f, (z0 + z1) * 0.5f});
    pit->tag = "Obstacle";
    // The box spans y -3.7 to -1.7, so a runner has to fall well below the floor before touching
    // it.
    AddBox(*pit, {kTrackHalfWidth * 2, 2.f, z1 - z0}, {0, -0.2f, 0}, true);
    Shape(*pit, "Dark", Mesh::Cube(), Mat().pit, {0, -1.5f, 0}, {kTrackHalfWidth * 2, 0.2f, z1 - z0});
    // Bottom and top stay 0, as a gap's tube count doesn't use them. The depth is the whole hole:
    // from 5 to 8.5 it is 3.5, centred at 6.75, so Front and Back land on its edges.
    pit->AddComponent<TrackObstacle>([&](TrackObstacle& o) {
        o.kind = TrackObstacle::Kind::Gap;
        o.depth = z1 - z0;
    });
}

void BoostPad(GameObject& parent, float z) {
    GameObject* pad = Child(parent, "BoostPad", {0, 0, z});
    // Just under the track, where only the runners' probes reach it.
    AddBox(*pad, {kTrackHalfWidth * 2, 0.2f, 2.f}, {0, -0.22f, 0}, true);
    // The glow fills y 0 to 0.01 and the arrows 0.01 to 0.02, so the layers stack without sharing
    // a surface.
    Shape(*pad, "Glow", Mesh::Cube(), Mat().boost, {0, 0.005f, 0}, {kTrackHalfWidth * 2 - 0.4f, 0.01f, 2.f});
    for (float x : {-3.f, -1.f, 1.f, 3.f})
        for (float dz : {-0.45f, 0.35f}) {
            GameObject* a = Shape(*pad, "Arrow", Mesh::Cube(), Mat().arrow, {x, 0.015f, dz}, {0.7f, 0.01f, 0.18f});
            a->transform()->SetLocalEulerAngles({0, 0, 0});
            GameObject* l = Shape(*pad, "ArrowL", Mesh::Cube(), Mat().arrow, {x - 0.18f, 0.015f, dz + 0.12f}, {0.45f, 0.01f, 0.12f});
            l->transform()->SetLocalEulerAngles({0, -40, 0});
            GameObject* r = Shape(*pad, "ArrowR", Mesh::Cube(), Mat().arrow, {x + 0.18f, 0.015f, dz + 0.12f}, {0.45f, 0.01f, 0.12f});
            r->transform()->SetLocalEulerAngles({0, 40, 0});
        }
    pad->AddComponent<Boost>();
}

// Indexed by the value of SectionKind, so the order must match the enum and a new kind needs its
// name at the same place. The level builder searches the pool by name, so names must differ.
const char* kSectionNames[] = {"SecRunway", "SecWall1", "SecWall2", "SecWall3", "SecWall4", "SecGap", "SecBar",
                               "SecBarHigh", "SecBoostWall", "SecStepUp", "SecGapWall", "SecDoubleWall"};

void BuildSection(GameObject& root, SectionKind kind) {
    const float L = kSectionLength;
    // The floor is laid in two pieces, leaving a real hole between g0 and g1 with nothing to stand
    // on.
    auto floorWithGap = [&](float g0, float g1) {
        Floor(root, 0, g0);
        Floor(root, g1, L);
        Pit(root, g0, g1);
    };
    switch (kind) {
    case SectionKind::Runway: Floor(root, 0, L); BoostPad(root, 9); break;
    case SectionKind::Wall1: Floor(root, 0, L); Wall(root, 8, 0.5f); break;
    case SectionKind::Wall2: Floor(root, 0, L); Wall(root, 8, 1.0f); break;
    case SectionKind::Wall3: Floor(root, 0, L); Wall(root, 8, 1.5f); break;
    case SectionKind::Wall4: Floor(root, 0, L); Wall(root, 9, 2.0f); break;
    case SectionKind::Gap: floorWithGap(5, 8.5f); break;
    case SectionKind::Bar: Floor(root, 0, L); Bar(root, 8, 0.5f, 1.0f); break;
    case SectionKind::BarHigh: Floor(root, 0, L); Bar(root, 8, 1.0f, 1.5f); break;
    case SectionKind::BoostWall: Floor(root, 0, L); BoostPad(root, 3); Wall(root, 11, 1.0f); break;
    case SectionKind::StepUp: Floor(root, 0, L); Wall(root, 4, 0.5f); Wall(root, 11, 1.0f); break;
    case SectionKind::GapWall: floorWithGap(2, 5); Wall(root, 11, 1.0f); break;
    // The autoplay treats obstacles whose fronts lie within 3 units as one. The tightest pair is
    // this second wall, front at 11.25, and a GapWall right after it, front at 14 + 2 = 16: 4.75
    // apart, so they are still read separately.
    case SectionKind::DoubleWall: Floor(root, 0, L); Wall(root, 5, 1.0f); Wall(root, 11.5f, 1.0f); break;
    case SectionKind::Count: break;
    }
}

}  // namespace

// Bars count by their top, just like walls. A top of 1.5 gives ceil(3 - 0.001) + 1 = 4 tubes. The
// small subtraction keeps a quotient a hair over 3 from rounding up to 4 and asking for one tube
// too many.
int TrackObstacle::TubesNeeded() const {
    if (kind == Kind::Gap) return 1;
    // Feet over the top: the stack's height (half a unit a tube) must reach it.
    return static_cast<int>(std::ceil(top / kTubeHeight - 1e-3f)) + 1;
}
// World z, so it moves with the spawned section: a wall at local 8 in a section starting at 14 has
// its front at 21.75.
float TrackObstacle::Front() const { return transform()->Position().z - depth * 0.5f; }
float TrackObstacle::Back() const { return transform()->Position().z + depth * 0.5f; }

// The first call makes the prefabs for all kinds, and the returned reference stays valid
// afterwards. Count is not a valid argument, since it indexes past the end.
const PrefabRef& SectionTemplate(SectionKind kind) {
    static const std::vector<PrefabRef> all = [] {
        std::vector<PrefabRef> v;
        for (int k = 0; k < static_cast<int>(SectionKind::Count); ++k) {
            auto each = static_cast<SectionKind>(k);
            // The kind is captured by value, so a builder that runs after the loop still has its
            // own.
            v.push_back(MakePrefab(kSectionNames[k], [each](GameObject& root) { BuildSection(root, each); }, "Section"));
        }
        return v;
    }();
    return all[static_cast<size_t>(kind)];
}

const std::vector<LevelPlan>& LevelTable() {
    using S = SectionKind;
    static const std::vector<LevelPlan> table = {
        {{S::Wall1, S::Gap, S::Wall1, S::BoostWall, S::Wall2, S::Gap}, 6.0f, 5},
        {{S::Wall1, S::Wall2, S::Gap, S::Bar, S::BoostWall, S::Wall2}, 6.3f, 5},
        {{S::Wall2, S::Gap, S::Bar, S::StepUp, S::Wall2, S::BoostWall, S::Wall1}, 6.6f, 6},
        {{S::StepUp, S::Wall3, S::Gap, S::Bar, S::GapWall, S::Wall2, S::BoostWall}, 6.8f, 6},
        {{S::Wall2, S::BarHigh, S::GapWall, S::Wall3, S::BoostWall, S::StepUp, S::Gap, S::Wall2}, 6.9f, 6},
        {{S::Wall3, S::Gap, S::BarHigh, S::DoubleWall, S::Wall2, S::BoostWall, S::GapWall, S::Wall3}, 7.0f, 7},
        {{S::Wall3, S::GapWall, S::DoubleWall, S::Wall3, S::BarHigh, S::DoubleWall, S::Gap, S::BoostWall, S::Wall2, S::Wall4}, 7.1f, 7},
        {{S::Wall3, S::GapWall, S::DoubleWall, S::Wall3, S::BarHigh, S::DoubleWall, S::Gap, S::BoostWall, S::Wall2, S::Wall4, S::DoubleWall}, 7.25f, 7},
        {{S::Wall4, S::Gap, S::DoubleWall, S::BarHigh, S::DoubleWall, S::GapWall, S::Wall3, S::BoostWall, S::DoubleWall, S::Wall4, S::Wall3, S::StepUp, S::DoubleWall}, 7.35f, 8},
        {{S::DoubleWall, S::Wall3, S::Wall4, S::DoubleWall, S::BarHigh, S::Wall4, S::Gap, S::DoubleWall, S::BoostWall, S::Wall3, S::DoubleWall, S::Wall4, S::Wall3, S::StepUp, S::DoubleWall}, 7.42f, 8},
    };
    // Every level opens with a clear run-up, time to stack before the first obstacle.
    static const std::vector<LevelPlan> withRunway = [] {
        // The runway counts as a section, so it lengthens the finish and the clock too: the first
        // level's six become seven, with the finish at 7 * 14 + 3 = 101.
        std::vector<LevelPlan> v = table;
        for (LevelPlan& p : v) p.sections.insert(p.sections.begin(), S::Runway);
        return v;
    }();
    return withRunway;
}

// Takes the highest count within a single level, not the sum over levels, because the pool is
// sized from it. DoubleWall gives 5, from the last level. A kind no level uses gives 0, which the
// pool's set-up raises to 1.
int MostOfKind(SectionKind kind) {
    int most = 0;
    for (const LevelPlan& plan : LevelTable())
        most = std::max(most, static_cast<int>(std::count(plan.sections.begin(), plan.sections.end(), kind)));
    return most;
}

LevelClock ClockFor(const LevelPlan& plan) {
    // A good run carries a tube or two on average and finishes inside the fifth part: the three
    // rounds before it have thinned the field, the clock's end is the time limit of the last runner.
    const float distance = plan.FinishZ() + 1 - kStartZ;
    // The plan's speed must stay above 0.2, or this divides by zero or turns negative.
    const float seconds = distance / (plan.speed - 0.2f);
    // Dividing by four puts the expected finish near the end of the fourth part. First level: 112
    // units at 5.8 take about 19.3 s, a quarter rounds to 5, and the clock gets 25 s. The minimum
    // of 3 keeps any clock at 15 s or more.
    const float part = std::max(3.f, std::round(seconds / 4.f));
    return {part * 5, 5};
}

// The target lies 3 units past the line, so runners heading for it cross the finish; the floor
// there runs on to 14 past it.
void FinishLine::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionStart)) GameEvent::Trigger(events::TargetPos, Vec3{0, 0, finishZ + 3});
}

GameObject* BuildEnvironment(World& world, int index, const LevelPlan& plan) {
    GameObject* env = world.CreateObject("Track" + std::to_string(index + 1));
    const float finishZ = plan.FinishZ();
    const float end = kSectionLength * static_cast<float>(plan.sections.size());
    Floor(*env, -16, 0);
    // The sections fill 0 to end, and this floor joins on without a break. In the first level it
    // runs from 98 to 115, with the line at 101.
    Floor(*env, end, finishZ + 14);

    // The start line.
    Shape(*env, "StartLine", Mesh::Cube(), Mat().floorEdge, {0, 0.005f, kStartZ + 0.6f}, {kTrackHalfWidth * 2, 0.01f, 0.15f});

    // The finish gate: two posts, a chequered band across the floor and a banner over the track.
    GameObject* gate = Child(*env, "FinishGate", {0, 0, finishZ});
    gate->tag = "Finish";
    AddBox(*gate, {kTrackHalfWidth * 2 + 2, 8, 0.5f}, {0, 4, 0}, true);
    // Nine one-unit tiles exactly span the track's width of 9; a change to kTrackHalfWidth needs a
    // new count here.
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 2; ++j)
            Shape(*gate, "Check", Mesh::Cube(), (i + j) % 2 ? Mat().finish : Mat().finishPost,
                  {-kTrackHalfWidth + 0.5f + static_cast<float>(i), 0.006f, -0.25f + 0.5f * static_cast<float>(j)}, {1, 0.01f, 0.5f});
    for (float x : {-kTrackHalfWidth - 0.4f, kTrackHalfWidth + 0.4f})
        Shape(*gate, "Post", Mesh::Cube(), Mat().finishPost, {x, 2.6f, 0}, {0.35f, 5.2f, 0.35f});
    Shape(*gate, "Banner", Mesh::Cube(), Mat().finish, {0, 5.0f, 0}, {kTrackHalfWidth * 2 + 1.2f, 0.8f, 0.2f});
    gate->AddComponent<FinishLine>([&](FinishLine& f) { f.finishZ = finishZ; });

    // Rails along the whole run.
    const float railLen = finishZ + 30;
    // The 30 extra units are the 16 before z = 0 and the 14 past the finish, so the rails end
    // where the floors do.
    for (float x : {-kTrackHalfWidth - 0.35f, kTrackHalfWidth + 0.35f})
        Shape(*env, "Rail", Mesh::Cube(), Mat().rail, {x, 0.45f, railLen * 0.5f - 16}, {0.12f, 0.12f, railLen});
    // Every level's environment is made at scene set-up around the same start, so each stays off
    // until its level needs it; otherwise they would overlap.
    env->SetActive(false);
    return env;
}

}  // namespace isle::tuberun
