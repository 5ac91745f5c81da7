// The scene, top to bottom: the managers, the clock and the elimination countdown, the pool with
// its tubes, sections and runners, the level builder with a track for each level, the runners'
// placer, the camera, then the screens.

#include "content/tuberun/TubeRunScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/LevelFlow.h"
#include "content/autoplay/RunReport.h"
#include "content/throwrace/Feedback.h"
#include "content/tuberun/Runners.h"
#include "content/tuberun/Screens.h"
#include "content/tuberun/Track.h"
#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "framework/LevelManager.h"
#include "framework/SoundNames.h"
#include "game/core/LevelSectionSpawner.h"
#include "game/core/MyGameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/runner/PlayerAddNewTube.h"
#include "game/runner/PlayerMove.h"
#include "game/runner/PlayerSpawnerControl.h"
#include "game/ui/EliminateScript.h"
#include "game/ui/GUIManager.h"
#include "game/ui/RankingManager.h"
#include "game/ui/TimerWithProgress.h"

namespace isle::tuberun {

// ---------------------------------------------------------------- director

int RaceDirector::LevelIndex() const {
    const int n = static_cast<int>(LevelTable().size());
    return std::clamp(MyGameManager::CurLevelNum, 0, n - 1);
}

void RaceDirector::Start() { ApplyLevel(); }

void RaceDirector::ApplyLevel() {
    const LevelPlan& plan = LevelTable()[static_cast<size_t>(LevelIndex())];
    if (PlayerSpawnerControl* spawner = PlayerSpawnerControl::Instance()) {
        for (const Ref<GameObject>& r : spawner->allPlayers) {
            if (!r) continue;
            // The rivals run a little slower: a runner who stacks just what each obstacle needs
            // outruns them; one who stacks too much, or falls, does not.
            if (auto* move = r->GetComponent<PlayerMove>()) move->SetStartSpeed(move->isAI ? plan.speed - 0.6f : plan.speed);
            if (auto* stack = r->GetComponent<PlayerAddNewTube>(); stack && stack->isAI) stack->maxTube = plan.botMaxTubes;
        }
    }
    if (timer) {
        const LevelClock clock = ClockFor(plan);
        timer->StartTime = clock.startTime;
        timer->partTile = clock.parts;
        if (timer->TimeTxtUI) timer->TimeTxtUI->SetText(TimeText(clock.startTime));
        if (timer->ProgressImg) timer->ProgressImg->SetFillAmount(0);
    }
    if (levelTitle) levelTitle->SetText("LEVEL " + std::to_string(LevelIndex() + 1));
}

void RaceDirector::EndRounds() {
    if (timer) timer->StopAllRoutines();
    if (eliminate) {
        eliminate->StopAllRoutines();
        if (eliminate->UIPanelGO) eliminate->UIPanelGO->SetActive(false);
    }
}

void RaceDirector::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionPrepare)) {
        playing_ = decided_ = false;
        cause_ = Cause::None;
        EndRounds();
        ApplyLevel();
    } else if (e.Is(events::SectionStart)) {
        ApplyLevel();
        playing_ = true;
        decided_ = false;
        cause_ = Cause::None;
        sinceRank_ = 0;
        if (hint) hint->SetActive(MyGameManager::CurLevelNum == 0);
    } else if (e.Is(events::ADDTUBE) && e.HasValue("Player")) {
        if (hint) hint->SetActive(false);
    } else if (e.Is(events::ELEMINATE) && e.HasValue("Player1")) {
        if (cause_ == Cause::None) cause_ = Cause::Eliminated;
    } else if (e.Is(events::LASTHOLE) && !e.HasValue("Player")) {
        if (cause_ == Cause::None && !decided_) cause_ = Cause::Beaten;
    } else if (e.Is(events::GameOver) && e.EventValue && !e.EventValue->view().empty()) {
        // The ranking's row of the runner that fell: the player's runner is "Player", its row "Player1".
        if (RankingManager* ranking = RankingManager::Instance())
            // The player's fall ends the level, so its ranking runs now; a rival's waits for the next round.
            ranking->KnockOut(e.HasValue("Player") ? std::string_view("Player1") : e.EventValue->view(), e.HasValue("Player"));
    }
    if (e.Is(events::GameOver) && e.HasValue("Player")) {
        if (cause_ == Cause::None) cause_ = Cause::Knocked;
        if (hint) hint->SetActive(false);  // it would show through the lost screen
        if (deathTitle)
            deathTitle->SetText(cause_ == Cause::Eliminated ? "ELIMINATED!" : cause_ == Cause::Beaten ? "BEATEN TO THE LINE!" : "KNOCKED OUT!");
        if (deathReason)
            deathReason->SetText(cause_ == Cause::Eliminated ? "last in the ranking when the round ended"
                                 : cause_ == Cause::Beaten  ? "a rival crossed the line first"
                                                            : "too few tubes under you for a wall or a gap");
        // The level is lost: the rounds and the rivals stop, so nothing raises a second end.
        if (!decided_) {
            decided_ = true;
            playing_ = false;
            EndRounds();
            if (PlayerSpawnerControl* spawner = PlayerSpawnerControl::Instance())
                for (const Ref<GameObject>& r : spawner->allPlayers)
                    if (r)
                        if (auto* move = r->GetComponent<PlayerMove>()) move->Stop = true;
        }
    } else if (e.Is(events::SectionCompleted)) {
        decided_ = true;
        playing_ = false;
        EndRounds();
    }
}

void RaceDirector::Update() {
    if (!playing_) return;
    sinceRank_ += Time::DeltaTime();
    if (sinceRank_ < rankEvery) return;
    sinceRank_ = 0;
    GameEvent::Trigger(events::CHECKPOS);
}

// ---------------------------------------------------------------- camera

void RunnerCamera::LateUpdate() {
    // The player's runner comes out of the pool once the scene has started.
    if (!target)
        if (GameObject* runner = world().Find("Player")) target = Ref<Transform>(runner->transform());
    if (!target) return;
    Transform* t = transform();
    const Vec3 p = target->Position();
    // Rise with the character riding the stack, so a tall stack and the wall ahead both show.
    float ride = 0;
    if (Transform* c = target->Find("Character")) ride = std::fmax(0.f, c->Position().y - p.y) * 0.6f;
    const float reach = std::hypot(offset.y, offset.z);
    float back = 0;
    if (Camera* cam = GetComponent<Camera>()) {
        const float aspect = cam->aspect();
        const float halfTan = std::fmin(std::fmax(std::tan(kDeg2Rad * fieldOfView / 2), laneHalfWidth / (reach * aspect)),
                                        std::tan(kDeg2Rad * maxFieldOfView / 2));
        cam->fieldOfView = 2 * std::atan(halfTan) * kRad2Deg;
        back = std::fmax(0.f, laneHalfWidth / (halfTan * aspect) - reach) / reach;
    }
    const Vec3 want{0, p.y + (offset.y + ride) + offset.y * back, p.z + offset.z * (1 + back)};
    const float k = 1 - std::exp(-smooth * Time::DeltaTime());
    const Vec3 now = t->Position();
    // Along the track the camera keeps up at once; it only eases its height.
    t->SetPosition({want.x, now.y + (want.y - now.y) * k, want.z});
    const Vec3 at{0, p.y + look.y + ride * 0.7f, p.z + look.z};
    t->SetRotation(math::LookRotation(at - t->Position(), Vector3::up));
}

// ---------------------------------------------------------------- scene

int PlayerPlace() {
    // As the ranking shows it: an eliminated player has left it and comes after every runner in it,
    // a knocked-out one after every runner still going.
    const RankingManager* ranking = RankingManager::Instance();
    return ranking ? ranking->PlaceOf("Player1") : 0;
}

void BuildTubeRunScene(World& world) {
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color::FromBytes(190, 225, 250));
    RenderSettings::SetFogDensity(0.012f);

    // --- managers ---
    GameObject* managers = world.CreateObject("GameManager");
    // The finish always ends the level with a value, won or lost: no jingle for reaching it first.
    AddLevelFlowManagers(
        *managers,
        [](MyGameManager& m) {
            m.levelKey = kLevelKey;
            m.finishWinsLevel = true;
            m.levelCount = static_cast<int>(LevelTable().size());
        },
        false);

    // The director first: a level start sets the clock's length before the clock starts.
    auto* director = managers->AddComponent<RaceDirector>();
    auto* eliminate = managers->AddComponent<EliminateScript>();
    GameObject* clockGo = world.CreateObject("LevelClock");
    auto* timer = clockGo->AddComponent<TimerWithProgress>([](TimerWithProgress& t) { t.OptionTimer = TimerOption::FROM; });
    director->timer = Ref<TimerWithProgress>(timer);
    director->eliminate = Ref<EliminateScript>(eliminate);

    // --- the pool ---
    GameObject* poolRoot = world.CreateObject("Pool");
    poolRoot->AddComponent<ObjectPooler>([&](ObjectPooler& pool) {
        pool.parentPooledObj = Ref<Transform>(poolRoot->transform());
        // Four stacks of up to ten and the knocked-out tubes still tumbling: steady play never grows it.
        pool.itemsToPool.push_back({TubePrefab(), 72, true, true});
        for (int k = 0; k < static_cast<int>(SectionKind::Count); ++k) {
            auto kind = static_cast<SectionKind>(k);
            pool.itemsToPool.push_back({SectionTemplate(kind), std::max(1, MostOfKind(kind)), true, true});
        }
        // The lanes from left to right: a rival, the player, two rivals.
        pool.itemsToPool.push_back({RunnerPrefab({"Bot1", "Bot1", 1, true}), 1, false, true});
        pool.itemsToPool.push_back({RunnerPrefab({"Player", "Player1", 0, false}), 1, false, true});
        pool.itemsToPool.push_back({RunnerPrefab({"Bot2", "Bot2", 2, true}), 1, false, true});
        pool.itemsToPool.push_back({RunnerPrefab({"Bot3", "Bot3", 3, true}), 1, false, true});
    });

    // --- the level table and each level's track ---
    GameObject* builderGo = world.CreateObject("LevelBuilder");
    builderGo->AddComponent<LevelSectionSpawner>([&](LevelSectionSpawner& b) {
        b.minSpaceIsland = kSectionLength;
        b.poolSearchSetting = SearchPoolTag::Name;
        const auto& plans = LevelTable();
        for (size_t i = 0; i < plans.size(); ++i) {
            GameObject* env = BuildEnvironment(world, static_cast<int>(i), plans[i]);
            b.AllEnviroments.push_back(Ref<GameObject>(env));
            LevelData level;
            level.Enviroment = Ref<Transform>(env->transform());
            level.numOfSections = static_cast<int>(plans[i].sections.size());
            for (SectionKind kind : plans[i].sections) level.sectionEnviroments.push_back({SectionTemplate(kind)});
            b.levelsData.push_back(std::move(level));
        }
        b.SectionColors = {
            {Color::FromBytes(190, 225, 250), Color::White(), Color::FromBytes(120, 190, 235)},
            {Color::FromBytes(250, 220, 200), Color::White(), Color::FromBytes(240, 170, 120)},
            {Color::FromBytes(210, 245, 210), Color::White(), Color::FromBytes(130, 210, 140)},
            {Color::FromBytes(235, 215, 250), Color::White(), Color::FromBytes(190, 150, 235)},
            {Color::FromBytes(250, 245, 200), Color::White(), Color::FromBytes(235, 205, 100)},
        };
    });

    // The runners go on the line before the level manager starts the first level.
    world.CreateObject("RunnerPlacer")->AddComponent<PlayerSpawnerControl>([](PlayerSpawnerControl& s) {
        s.NumOfPlayers = 4;
        s.XStart = -3;
        s.XOffset = 2;
    });
    managers->AddComponent<LevelManager>();
    managers->AddComponent<RankingManager>([](RankingManager& r) { r.refillEachLevel = true; });
    // The race keeps no score: a run's level line gives the player's place, as the ranking shows it.
    world.GetSystem<autoplay::LevelScore>().read = [] { return PlayerPlace(); };

    // --- camera ---
    GameObject* camGo = world.CreateObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 62;
        c.farClipPlane = 300;
        c.backgroundColor = Color::FromBytes(190, 225, 250);
    });
    camGo->transform()->SetPosition({0, 6.2f, kStartZ - 8.5f});
    camGo->AddComponent<RunnerCamera>();

    // --- screens ---
    GameObject* guiGo = world.CreateObject("GUIManager");
    auto* gui = guiGo->AddComponent<GUIManager>();
    Screens screens = BuildScreens(*gui, *timer, *eliminate);
    director->deathTitle = Ref<TextLabel>(screens.deathTitle);
    director->deathReason = Ref<TextLabel>(screens.deathReason);
    director->levelTitle = Ref<TextLabel>(screens.levelTitle);
    director->hint = Ref<GameObject>(screens.hint->gameObject());
    screens.hint->gameObject()->SetActive(false);
}

}  // namespace isle::tuberun
