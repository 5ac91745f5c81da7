#pragma once
// The track of the tube race: sections of a fixed length, each with its floor and its obstacles
// (walls a stack must clear, bars that knock tubes out of the middle of a stack, gaps in the
// floor), boost pads, and the level table that strings them together into ever longer, harder and
// faster levels.

#include <string>
#include <vector>

#include "engine/Prefab.h"
#include "framework/GameEvent.h"

namespace isle::tuberun {

inline constexpr float kSectionLength = 14;
inline constexpr float kTrackHalfWidth = 4.5f;
inline constexpr float kStartZ = -10;

// What a runner must carry to pass one obstacle. Read by the autoplay, which looks ahead as a
// player would: the obstacle is in plain sight.
class TrackObstacle : public Component {
public:
    enum class Kind { Wall, Bar, Gap };
    Kind kind = Kind::Wall;
    float bottom = 0;  // the band it fills, in track heights
    float top = 0;
    float depth = 0.5f;  // along the track, centred on the object

    TrackObstacle() { receivesFrameHooks_ = false; }
    // Tubes a stack needs under the character to pass: the character's feet must be over the top.
    int TubesNeeded() const;
    float Front() const;  // the first z a runner meets
    float Back() const;
};

enum class SectionKind { Runway, Wall1, Wall2, Wall3, Wall4, Gap, Bar, BarHigh, BoostWall, StepUp, GapWall, DoubleWall, Count };

struct LevelPlan {
    std::vector<SectionKind> sections;
    float speed = 6;        // every runner's starting speed
    int botMaxTubes = 6;    // how high the rivals stack
    float FinishZ() const { return kSectionLength * static_cast<float>(sections.size()) + 3.f; }
};

const std::vector<LevelPlan>& LevelTable();
const PrefabRef& SectionTemplate(SectionKind kind);
// The most copies of one section any level uses.
int MostOfKind(SectionKind kind);

// The level clock: five equal parts of whole seconds, so the last three rivals can go in the
// rounds, and a runner still on the track when the clock runs out is the last one.
struct LevelClock {
    float startTime;
    int parts;
};
LevelClock ClockFor(const LevelPlan& plan);

// On a level's environment: tells the runners where the finish is when the level starts.
class FinishLine : public Component, public EventListener<GameEvent> {
public:
    float finishZ = 0;
    // Runs inside the bus's delivery; raises "TargetPos".
    void OnEvent(const GameEvent& e) override;

private:
    EventSubscription<GameEvent> events_{this};
};

// A level's environment: the start and finish floors, the rails and the finish gate.
GameObject* BuildEnvironment(World& world, int index, const LevelPlan& plan);

}  // namespace isle::tuberun
