// Scene switches served by the game itself: a scene asks for another by name, the next world is
// prepared over several frames while the asking one goes on drawing, and then takes its place with
// nothing of the old one left. A small lobby scene stands in for a loading screen.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "content/SceneNames.h"
#include "content/SceneRegistry.h"
#include "content/autoplay/FrontDoor.h"
#include "content/autoplay/RunReport.h"
#include "engine/SceneLoading.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "framework/EventBus.h"
#include "framework/GameEvent.h"
#include "game/core/MyGameManager.h"
#include "game/core/ObjectPooler.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"
#include "support/TestWorld.h"
#include "tween/Tween.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator counts the bytes in use (gcc ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace isle {
namespace {

using ::testing::HasSubstr;

// What the lobby's things did, kept outside the worlds so it can be read after the lobby is gone.
struct LobbyLife {
    int routineTicks = 0;
    int tweenTicks = 0;
    int heard = 0;
    int framesWithForeignValues = 0;  // frames on which the lobby saw the next scene's level or pool
    std::shared_ptr<SceneLoadOperation> op;
};
LobbyLife g_life;

constexpr int kLobbyLevel = 7;
const Vec3 kBallSpot{500, 500, 500};  // far from anything the race builds

class LobbyThing : public Component, public EventListener<GameEvent> {
public:
    std::string loads;  // empty: asks for nothing
    bool allow = true;
    int askAtFrame = 3;

    void Start() override {
        MyGameManager::CurLevelNum = kLobbyLevel;  // as a mode sets its own level
        StartRoutine(Tick());
        world().GetSystem<TweenScheduler>().Add(this, 1000.f, [](float, float) { ++g_life.tweenTicks; });
    }
    void Update() override {
        if (MyGameManager::CurLevelNum != kLobbyLevel || ObjectPooler::SharedInstance) ++g_life.framesWithForeignValues;
        if (!loads.empty() && Time::FrameCount() == askAtFrame)
            g_life.op = world().GetSystem<SceneLoading>().LoadSceneAsync(loads, allow);
    }
    void OnEvent(const GameEvent&) override { ++g_life.heard; }
    Routine Tick() {
        for (;;) {
            ++g_life.routineTicks;
            co_await NextFrame();
        }
    }

private:
    EventSubscription<GameEvent> events_{this};
};

SceneEntry Lobby(std::string loads, bool allow = true, int askAtFrame = 3) {
    SceneEntry e;
    e.build = [loads, allow, askAtFrame](World& w) {
        w.CreateObject("LobbyThing")->AddComponent<LobbyThing>([&](LobbyThing& t) {
            t.loads = loads;
            t.allow = allow;
            t.askAtFrame = askAtFrame;
        });
        GameObject* ball = w.CreateObject("LobbyBall");
        ball->transform()->SetPosition(kBallSpot);
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<RigidBody>([](RigidBody& b) { b.SetUseGravity(false); });
    };
    e.autoplay = [](World&) {};  // the lobby plays itself by asking for its scene
    return e;
}

struct SessionRun {
    std::ostringstream out, err;
    std::unique_ptr<GameSession> session;
    test::TempDir dir;
    std::string data = (dir.path() / "data").string();
    int status = 0;

    SessionRun(std::vector<std::string_view> args, const ExtraScenes& extra) {
        g_life = {};
        args.push_back("--data-dir");
        args.push_back(data);
        session = GameSession::Start(args, out, err, status, extra);
    }
    // Frames until `done` holds or the run ends; false when the run ended first.
    template <class F> bool FramesUntil(F&& done, int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (!session->Frame()) return false;
        }
        return done();
    }
};

std::vector<std::string> LinesStartingWith(const std::string& text, std::initializer_list<const char*> prefixes) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        for (const char* p : prefixes)
            if (line.starts_with(p)) out.push_back(line);
    return out;
}

size_t AllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

TEST(SceneSwitch, TheNextSceneIsPreparedOverFramesThenTakesThePlaceOfTheOldWithNothingOfItLeft) {
    SessionRun run({"--headless", "--scene", "Lobby", "--log-events"}, [](SceneRegistry& r) { r.Add("Lobby", Lobby("ThrowRace")); });
    ASSERT_TRUE(run.session) << run.err.str();
    Settings::SetInt(MyGameManager::MaxPassedLevel_PPK, 2);
    Ref<GameObject> thing = run.session->CurrentWorld().Find("LobbyThing");
    Ref<RigidBody> ball = run.session->CurrentWorld().Find("LobbyBall")->GetComponent<RigidBody>();
    ASSERT_TRUE(run.FramesUntil([&] { return g_life.op != nullptr; }));

    std::vector<float> progress;
    int loadingFrames = 0;
    ASSERT_TRUE(run.FramesUntil([&] {
        if (run.session->Switches() > 0) return true;
        progress.push_back(g_life.op->progress);
        EXPECT_EQ(run.session->CurrentScene(), "Lobby");
        ++loadingFrames;
        return false;
    }));
    // Spread over frames (the one that took the request prepared its first share), the bar moving up to the ready share and never back.
    EXPECT_GT(loadingFrames, 2);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress.front(), 0.5f);
    EXPECT_TRUE(g_life.op->isDone);
    EXPECT_EQ(g_life.op->progress, 1.f);
    EXPECT_EQ(run.session->CurrentScene(), "ThrowRace");
    EXPECT_THAT(run.out.str(), HasSubstr("SCENE ThrowRace loaded frames=" + std::to_string(loadingFrames + 1) + "\n"));
    // The lobby ran on with its own level and no pool while the race came up beside it.
    EXPECT_EQ(g_life.framesWithForeignValues, 0);
    EXPECT_EQ(MyGameManager::CurLevelNum, 2);
    EXPECT_TRUE(ObjectPooler::SharedInstance);

    // Nothing of the lobby is left: its objects, routine, tween, body and listener.
    const LobbyLife atSwitch = g_life;
    World& race = run.session->CurrentWorld();
    GameEvent::Trigger(events::RESETCAM);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(run.session->Frame());
    EXPECT_FALSE(thing);
    EXPECT_FALSE(ball);
    EXPECT_EQ(g_life.routineTicks, atSwitch.routineTicks);
    EXPECT_EQ(g_life.tweenTicks, atSwitch.tweenTicks);
    EXPECT_EQ(g_life.heard, atSwitch.heard);
    Collider* found[4] = {};
    EXPECT_EQ(race.GetSystem<PhysicsWorld>().OverlapSphere(kBallSpot, 2, found, 4, Physics::AllLayers,
                                                           QueryTriggerInteraction::Collide),
              0);
    EXPECT_EQ(race.Find("LobbyThing"), nullptr);
    EXPECT_EQ(run.session->Finish(), 0);
}

TEST(SceneSwitch, AHeldLoadRestsAtTheReadyShareUntilItIsLetIn) {
    SessionRun run({"--headless", "--scene", "Lobby"}, [](SceneRegistry& r) { r.Add("Lobby", Lobby("TubeRun", false)); });
    ASSERT_TRUE(run.session) << run.err.str();
    ASSERT_TRUE(run.FramesUntil([&] { return g_life.op && g_life.op->progress >= SceneLoading::ReadyProgress; }));
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(run.session->Frame());
    EXPECT_EQ(g_life.op->progress, SceneLoading::ReadyProgress);
    EXPECT_FALSE(g_life.op->isDone);
    EXPECT_EQ(run.session->CurrentScene(), "Lobby");
    EXPECT_TRUE(run.session->LoadingScene());

    g_life.op->allowSceneActivation = true;
    ASSERT_TRUE(run.session->Frame());
    EXPECT_TRUE(g_life.op->isDone);
    EXPECT_EQ(run.session->CurrentScene(), "TubeRun");
    EXPECT_FALSE(run.session->LoadingScene());
}

TEST(SceneSwitch, AnUnknownSceneLogsOneErrorAndTheSceneStays) {
    SessionRun run({"--headless", "--scene", "Lobby"}, [](SceneRegistry& r) { r.Add("Lobby", Lobby("Nowhere")); });
    ASSERT_TRUE(run.session) << run.err.str();
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(run.session->Frame());
    ASSERT_TRUE(g_life.op);
    const std::string out = run.out.str();
    const std::string error = "error: No scene named 'Nowhere' to load; known scenes: BombDrive, CrowdRun, Demo, Lobby";
    EXPECT_THAT(out, HasSubstr(error));
    EXPECT_EQ(out.find("error:"), out.rfind("error:")) << out;
    EXPECT_EQ(run.session->CurrentScene(), "Lobby");
    EXPECT_FALSE(run.session->LoadingScene());
    EXPECT_FALSE(g_life.op->isDone);
    EXPECT_EQ(g_life.op->progress, 0.f);
    EXPECT_GT(g_life.routineTicks, 50);
}

// A switch both ways: into the race (the lobby asks for it by itself), and from the race, which the
// test asks a few frames in, back to the menu.
struct BothWays {
    const char* from;
    const char* to;
};
constexpr BothWays kBothWays[] = {{"Lobby", "ThrowRace"}, {"ThrowRace", kMenuSceneName}};

void AskForTheSwitch(SessionRun& run, const BothWays& c) {
    if (std::string_view(c.from) != "ThrowRace") return;
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(run.session->Frame());
    run.session->CurrentWorld().GetSystem<SceneLoading>().LoadSceneAsync(c.to);
}

// The preparation is spread so that the loading screen keeps its pace: headless, each frame of it
// does a share of the work, and so does each frame that gives the old scene's memory back. Both
// ways: into the race (the biggest build), and from the race back to the menu (the biggest world to
// let go of). What a frame's share costs in milliseconds, in a window and headless, is measured by
// the scene switch benchmark.
TEST(SceneSwitch, EveryFrameOfALoadDoesOnlyAShareOfTheWork) {
    for (const BothWays& c : kBothWays) {
        SessionRun run({"--headless", "--scene", c.from}, [](SceneRegistry& r) { r.Add("Lobby", Lobby("ThrowRace")); });
        ASSERT_TRUE(run.session) << run.err.str();
        ASSERT_NO_FATAL_FAILURE(AskForTheSwitch(run, c));
        // Objects made, or let go of, by each frame from the one that takes the request on.
        auto objectsMoved = [&](auto going, std::vector<size_t>& perFrame) {
            while (going()) {
                const size_t before = Object::LiveCount();
                if (!run.session->Frame()) return;
                const size_t after = Object::LiveCount();
                perFrame.push_back(after > before ? after - before : before - after);
            }
        };
        std::vector<size_t> making, freeing;
        objectsMoved([&] { return run.session->Switches() == 0; }, making);
        objectsMoved([&] { return run.session->FreeingOldScenes(); }, freeing);
        ASSERT_EQ(run.session->CurrentScene(), c.to);
        for (const auto* frames : {&making, &freeing}) {
            size_t total = 0, most = 0;
            for (size_t n : *frames) total += n, most = std::max(most, n);
            const char* what = frames == &making ? "making" : "freeing";
            std::printf("%s to %s, %s: %zu frames, %zu objects, at most %zu in a frame\n", c.from, c.to, what,
                        frames->size(), total, most);
            // The biggest single piece, a pooled island, is about 1200 objects; a big job is spread
            // over many frames.
            EXPECT_LE(most, 2000u) << c.from << " to " << c.to << ", " << what;
            if (total > 2000) {
                EXPECT_LE(most * 5, total) << c.from << " to " << c.to << ", " << what;
            }
        }
    }
}

// The new scene's first frame, which runs its Starts and is the one the player sees it appear in,
// leaves the old scene's memory alone; the giving back begins on the frame after it.
TEST(SceneSwitch, TheOldSceneIsFreedFromTheFrameAfterTheNewOnesFirst) {
    for (const BothWays& c : kBothWays) {
        SessionRun run({"--headless", "--scene", c.from}, [](SceneRegistry& r) { r.Add("Lobby", Lobby("ThrowRace")); });
        ASSERT_TRUE(run.session) << run.err.str();
        ASSERT_NO_FATAL_FAILURE(AskForTheSwitch(run, c));
        ASSERT_TRUE(run.FramesUntil([&] { return run.session->Switches() > 0; }));
        ASSERT_EQ(run.session->CurrentScene(), c.to);
        ASSERT_TRUE(run.session->FreeingOldScenes());
        ASSERT_TRUE(run.session->Frame());
        EXPECT_TRUE(run.session->FreeingOldScenes()) << c.from << " to " << c.to;
        EXPECT_TRUE(run.FramesUntil([&] { return !run.session->FreeingOldScenes(); }, 200)) << c.from << " to " << c.to;
    }
}

// Through the real menu: its player taps the race's card, waits through the loading screen, and the
// race plays as its own autoplay does.
TEST(FrontDoor, TheMenuTapsTheRaceAndItPlaysItsLevels) {
    SessionRun run({"--headless", "--autoplay", "--scene", kMenuSceneName, "--levels", "2", "--log-events"}, {});
    ASSERT_TRUE(run.session) << run.err.str();
    while (run.session->Frame()) {
    }
    EXPECT_EQ(run.session->Finish(), 0);
    const std::string out = run.out.str();
    std::vector<std::string> flow;
    for (const std::string& l : LinesStartingWith(out, {"SCENE ", "LEVEL "}))
        flow.push_back(std::regex_replace(l, std::regex(" (frames|seconds|score)=.*"), ""));
    EXPECT_EQ(flow, (std::vector<std::string>{"SCENE ThrowRace loaded", "LEVEL 1 won", "LEVEL 2 won"})) << out;
}

// Fifty switches between the lobby and the race leave as many objects and about as much memory as
// the first few did.
TEST(SceneSwitch, FiftySwitchesKeepMemoryFlat) {
    // The lobby waits for the race's memory to be given back before it asks for the race again.
    SessionRun run({"--headless", "--scene", "Lobby"}, [](SceneRegistry& r) { r.Add("Lobby", Lobby("ThrowRace", true, 240)); });
    ASSERT_TRUE(run.session) << run.err.str();
    std::vector<size_t> objects, bytes;
    while (run.session->Switches() < 50) {
        const int64_t before = run.session->Switches();
        ASSERT_TRUE(run.FramesUntil([&] { return run.session->Switches() > before; }));
        if (run.session->CurrentScene() == "ThrowRace") {
            for (int i = 0; i < 5; ++i) ASSERT_TRUE(run.session->Frame());
            run.session->CurrentWorld().GetSystem<SceneLoading>().LoadSceneAsync("Lobby");
        } else {
            ASSERT_TRUE(run.FramesUntil([&] { return !run.session->FreeingOldScenes(); }));
            ASSERT_FALSE(run.session->LoadingScene());
            objects.push_back(Object::LiveCount());
            bytes.push_back(AllocatedBytes());
        }
    }
    ASSERT_EQ(objects.size(), 25u);
    // The first arrivals warm the caches (names, the allocator's free lists); from then on, flat.
    EXPECT_EQ(objects.back(), objects[4]);
    EXPECT_LT(static_cast<double>(bytes.back()), static_cast<double>(bytes[4]) + 256.0 * 1024) << bytes[4] << " -> " << bytes.back();
}

// The same seed plays the same race whether it was started directly or reached by a switch.
TEST(SceneSwitch, ASwitchedRacePlaysAsARaceStartedDirectly) {
    auto eventLines = [](const std::string& out) {
        auto lines = LinesStartingWith(out, {"EVENT ", "LEVEL ", "SCENE "});
        auto scene = std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.starts_with("SCENE "); });
        if (scene != lines.end()) lines.erase(lines.begin(), scene + 1);
        return lines;
    };
    SessionRun direct({"--headless", "--autoplay", "--levels", "1", "--log-events", "--seed", "5", "--scene", "ThrowRace"}, {});
    ASSERT_TRUE(direct.session);
    while (direct.session->Frame()) {
    }
    ASSERT_EQ(direct.session->Finish(), 0);
    SessionRun switched({"--headless", "--autoplay", "--levels", "1", "--log-events", "--seed", "5", "--scene", "Lobby"},
                 [](SceneRegistry& r) { r.Add("Lobby", Lobby("ThrowRace")); });
    ASSERT_TRUE(switched.session);
    while (switched.session->Frame()) {
    }
    ASSERT_EQ(switched.session->Finish(), 0);
    auto a = eventLines(direct.out.str()), b = eventLines(switched.out.str());
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_THAT(switched.out.str(), HasSubstr("SCENE ThrowRace loaded frames="));
    EXPECT_EQ(direct.out.str().find("SCENE "), std::string::npos) << "the first scene prints no switch line";
}

// Pieces of a scene's preparation that take a while of the wall clock and change nothing, as a
// busy machine makes every piece take longer.
int g_pieceMillis = 0;
class Ballast : public Component {
public:
    void Awake() override {
        world().AddBuildWork(kPieces, [left = kPieces]() mutable {
            std::this_thread::sleep_for(std::chrono::milliseconds(g_pieceMillis));
            return --left == 0;
        });
    }
    static constexpr int kPieces = 40;
};

// A headless run is the same run on a quick machine and on a slow one: the load of the next scene
// lasts the same frames, and every line after it is the same, byte for byte, the wall time aside.
TEST(SceneSwitch, AHeadlessRunPrintsTheSameLogHoweverSlowlyItsLoadsArePrepared) {
    auto run = [](int pieceMillis) {
        g_pieceMillis = pieceMillis;
        SessionRun r({"--headless", "--autoplay", "--levels", "1", "--log-events", "--seed", "3", "--scene", "Lobby"},
                     [](SceneRegistry& reg) {
                         reg.Add("Lobby", Lobby("ThrowRace"));
                         SceneEntry race = *reg.Find("ThrowRace");
                         race.build = [build = race.build](World& w) {
                             build(w);
                             w.CreateObject("Ballast")->AddComponent<Ballast>();
                         };
                         reg.Add("ThrowRace", std::move(race));
                     });
        EXPECT_TRUE(r.session) << r.err.str();
        if (!r.session) return std::vector<std::string>{};
        while (r.session->Frame()) {
        }
        EXPECT_EQ(r.session->Finish(), 0);
        std::vector<std::string> lines;
        std::istringstream in(r.out.str());
        for (std::string line; std::getline(in, line);)
            if (!line.starts_with("WALL ")) lines.push_back(line);
        return lines;
    };
    const std::vector<std::string> quick = run(0);
    const std::vector<std::string> slow = run(4);  // each piece well over a loading frame's few milliseconds
    g_pieceMillis = 0;
    ASSERT_THAT(quick, testing::Contains(testing::StartsWith("SCENE ThrowRace loaded frames=")));
    ASSERT_THAT(quick, testing::Contains(testing::StartsWith("LEVEL 1 won")));
    EXPECT_EQ(quick, slow);
}

// A stand-in for the menu: its player taps the card the front door's plan names, a few frames in.
class CardTapper : public Component {
public:
    void Update() override {
        if (Time::FrameCount() != 5) return;
        const std::string& next = world().GetSystem<autoplay::FrontDoorPlan>().nextMode;
        if (!next.empty()) world().GetSystem<SceneLoading>().LoadSceneAsync(next);
    }
};

void AddStandInMenu(SceneRegistry& r, bool taps = true) {
    SceneEntry e;
    e.build = [](World& w) { w.CreateObject("Title"); };
    if (taps) e.autoplay = [](World& w) { w.CreateObject("MenuPlayer")->AddComponent<CardTapper>(); };
    else e.autoplay = [](World&) {};
    r.Add(kMenuSceneName, std::move(e));
}

TEST(FrontDoor, ModesArePlayedFromTheMenuOneAfterAnother) {
    SessionRun run({"--headless", "--autoplay", "--scene", kMenuSceneName, "--modes", "ThrowRace,TubeRun", "--log-events"},
            [](SceneRegistry& r) { AddStandInMenu(r); });
    ASSERT_TRUE(run.session) << run.err.str();
    while (run.session->Frame()) {
    }
    EXPECT_EQ(run.session->Finish(), 0);
    const std::string out = run.out.str();
    std::vector<std::string> flow;
    for (const std::string& l : LinesStartingWith(out, {"SCENE ", "LEVEL "}))
        flow.push_back(std::regex_replace(l, std::regex(" (frames|seconds|score)=.*"), ""));
    EXPECT_EQ(flow, (std::vector<std::string>{"SCENE ThrowRace loaded", "LEVEL 1 won", "SCENE Menu loaded",
                                              "SCENE TubeRun loaded", "LEVEL 1 won"}))
        << out;
    // The closing line names every scene the run played, the first one first.
    EXPECT_THAT(out, HasSubstr("frames of Menu, ThrowRace, TubeRun\n"));
}

TEST(FrontDoor, WithoutAListTheMenuPlaysTheRaceForTheAskedLevels) {
    SessionRun run({"--headless", "--autoplay", "--scene", kMenuSceneName, "--levels", "2"}, [](SceneRegistry& r) { AddStandInMenu(r); });
    ASSERT_TRUE(run.session) << run.err.str();
    while (run.session->Frame()) {
    }
    EXPECT_EQ(run.session->Finish(), 0);
    auto levels = LinesStartingWith(run.out.str(), {"LEVEL "});
    ASSERT_EQ(levels.size(), 2u) << run.out.str();
    EXPECT_THAT(levels[1], HasSubstr("LEVEL 2 won"));
    EXPECT_EQ(run.session->CurrentScene(), "ThrowRace");
}

TEST(FrontDoor, AMenuThatNeverLeavesStillStallsTheRun) {
    SessionRun run({"--headless", "--autoplay", "--scene", kMenuSceneName, "--modes", "all"},
            [](SceneRegistry& r) { AddStandInMenu(r, false); });
    ASSERT_TRUE(run.session) << run.err.str();
    run.session->CurrentWorld().FindObjectOfType<autoplay::RunReport>()->stallSeconds = 2;
    while (run.session->Frame()) {
    }
    EXPECT_EQ(run.session->Finish(), 1);
    EXPECT_THAT(run.out.str(), HasSubstr("RUN stalled"));
}

TEST(FrontDoor, BadModeListsExitWithStatusTwoAndSayWhy) {
    struct Case {
        std::vector<std::string_view> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--autoplay", "--modes", "ThrowRace,Chess"},
         "--modes: unknown mode 'Chess'; known modes: ThrowRace, TubeRun, BombDrive, CrowdRun (or all)"},
        {{"--autoplay", "--modes", "Demo"}, "unknown mode 'Demo'"},
        {{"--autoplay", "--modes", "ThrowRace,,TubeRun"}, "--modes needs all or mode names separated by commas"},
        {{"--autoplay", "--modes", "all,TubeRun"}, "--modes takes all on its own"},
        {{"--modes", "all", "--scene", "Menu"}, "--modes plays the modes through the Menu scene; run it with --autoplay"},
        {{"--autoplay", "--modes", "all", "--scene", "TubeRun"}, "run it with --autoplay and --scene Menu"},
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> args = c.args;
        args.push_back("--headless");
        SessionRun run(args, [](SceneRegistry& r) { AddStandInMenu(r); });
        EXPECT_FALSE(run.session);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_THAT(run.err.str(), HasSubstr(c.message));
    }
}

}  // namespace
}  // namespace isle
