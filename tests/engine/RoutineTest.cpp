/*
 * Steps a small test world frame by frame and checks the frame and order in which coroutine waits
 * hand back control. Runner's routines write to a log that prefixes each note with the current
 * frame, so a single comparison of the log covers both timing and order. The tests start a
 * routine, step the world, then read the log or the count of live routines. The last test counts
 * FixedUpdate calls instead, tying physics steps to scaled game time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/EngineWorld.h"

namespace isle {
namespace {

using ::testing::ElementsAre;

class Runner : public Component {
public:
    std::vector<std::string> log;
    void Note(std::string s) { log.push_back(std::to_string(Time::FrameCount()) + ":" + s); }

    Routine Seconds(float s) {
        co_await Wait(s);
        Note("waited");
    }
    Routine Frames() {
        Note("start");
        co_await NextFrame();
        Note("next");
        co_await WaitFrames(3);
        Note("three");
        co_await EndOfFrame();
        Note("end");
        co_await NextPhysicsStep();
        Note("physics");
    }
    Routine Inner(int n) {
        co_await WaitFrames(n);
        Note("inner" + std::to_string(n));
    }
    Routine Outer() {
        // Each inner routine must finish before the next line runs, and its end costs no extra
        // frame: started at frame 0, Inner(2) notes at 2, Inner(1) begins in that same frame and
        // notes at 3, and "outer" follows still in 3.
        co_await Inner(2);
        co_await Inner(1);
        Note("outer");
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            Note("tick");
        }
    }
    Routine DestroySelf() {
        co_await NextFrame();
        // The next line still reads gameObject(), so this relies on destruction being put off
        // until after the routine's current run.
        Destroy(gameObject());
        gameObject()->SetActive(false);  // stops this very routine; it must finish cleanly
        Note("after");
    }
};

TEST(Routines, EachWaitResumesAtItsMoment) {
    test::EngineWorld w;
    auto* r = w.Create("R")->AddComponent<Runner>();
    w.Step();  // frame 1
    r->StartRoutine(r->Frames());
    w.Step(6);
    // Started outside a frame at frame 1: next frame 2, three frames later 5, end of that frame, and the
    // first physics step after it (frame 6 at 60 fps holds one).
    EXPECT_THAT(r->log, ElementsAre("1:start", "2:next", "5:three", "5:end", "6:physics"));
}

TEST(Routines, SecondsCountGameTimeInWholeFrames) {
    test::EngineWorld w;
    auto* r = w.Create("R")->AddComponent<Runner>();
    r->StartRoutine(r->Seconds(0.2f));
    w.Step(11);
    // At 60 frames a second 0.2 s is 12 frames; 11 frames give only about 0.183 s.
    EXPECT_TRUE(r->log.empty());
    w.Step();
    EXPECT_THAT(r->log, ElementsAre("12:waited"));
}

TEST(Routines, NestedRoutinesRunToTheirEndFirst) {
    test::EngineWorld w;
    auto* r = w.Create("R")->AddComponent<Runner>();
    r->StartRoutine(r->Outer());
    w.Step(4);
    EXPECT_THAT(r->log, ElementsAre("2:inner2", "3:inner1", "3:outer"));
}

TEST(Routines, DeactivationAndDestructionStopThemButDisablingTheComponentDoesNot) {
    test::EngineWorld w;
    auto* go = w.Create("R");
    auto* r = go->AddComponent<Runner>();
    r->StartRoutine(r->Forever());
    w.Step(2);
    r->SetEnabled(false);
    w.Step(2);
    EXPECT_EQ(r->log.size(), 4u);
    go->SetActive(false);
    // Reactivating does not revive routines stopped by the deactivation: the log stays at 4.
    go->SetActive(true);
    w.Step(2);
    EXPECT_EQ(r->log.size(), 4u);
    EXPECT_EQ(w->routines().Count(), 0u);

    RoutineId id = r->StartRoutine(r->Forever());
    w.Step();
    r->StopRoutine(id);
    w.Step();
    EXPECT_EQ(r->log.size(), 5u);

    // An inactive object cannot start one, and says so.
    go->SetActive(false);
    EXPECT_EQ(r->StartRoutine(r->Forever()), 0u);
    EXPECT_EQ(w.console().Entries().back().level, LogLevel::Warning);
}

TEST(Routines, ARoutineThatStopsItselfFinishesCleanly) {
    test::EngineWorld w;
    auto* r = w.Create("R")->AddComponent<Runner>();
    r->StartRoutine(r->DestroySelf());
    // The raw pointer would dangle after the destruction; Ref tests false instead.
    Ref<Runner> ref = r;
    w.Step(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(w->routines().Count(), 0u);
}

TEST(Time, FixedStepsFollowGameTimeAndTheTimeScale) {
    test::EngineWorld w;
    struct Counter : Component {
        int fixed = 0;
        float seen = 0;
        void FixedUpdate() override {
            ++fixed;
            seen = Time::DeltaTime();
        }
    };
    auto* c = w.Create("C")->AddComponent<Counter>();
    w.Step(60);
    EXPECT_EQ(c->fixed, 50);  // one second of 0.02 s steps
    EXPECT_FLOAT_EQ(c->seen, 0.02f);
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-9);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.f / 60.f);
    Time::SetTimeScale(0.5f);
    w.Step(60);
    // At half speed 60 frames add 0.5 s of game time, so 25 more steps to the 50.
    EXPECT_EQ(c->fixed, 75);
    EXPECT_NEAR(Time::GameTime(), 1.5, 1e-6);
    EXPECT_NEAR(Time::RealTime(), 2.0, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 120);
}

}  // namespace
}  // namespace isle
