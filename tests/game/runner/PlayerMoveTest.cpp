// Carrying a runner to its end: the level start and reset, the end point, arrival, the speed that
// tubes and boosts change, and the progress the display shows.

#include <gtest/gtest.h>

#include "RunnerScene.h"
#include "framework/ProgressBarWidget.h"

namespace isle::test {
namespace {

// Builds a runner named Player and steps once, so the component has started with these values.
// Fields changed by a test afterwards are changed on a started runner.
struct MoveScene {
    TestWorld w;
    GameObject* runner;
    PlayerMove* move;

    explicit MoveScene(Vec3 at = {0, 0, -10}, float speed = 5, bool ai = false) {
        runner = w.Create("Player");
        runner->transform()->SetPosition(at);
        move = runner->AddComponent<PlayerMove>([&](PlayerMove& m) {
            m.Speed = speed;
            m.isAI = ai;
            m.TargetPos = {0, 0, 20};
        });
        w.Step();
    }
};

TEST(PlayerMove, WaitsForTheStartAndGoesBackToItsPlaceAndSpeedOnPrepare) {
    MoveScene s({2, 0, -10});
    GameEvent::Trigger("TargetPos", Vec3{0, 0, 22});
    // Knowing the finish does not set the runner off; only the level start does.
    s.w.Step(30);
    EXPECT_TRUE(s.move->Stop);
    EXPECT_FLOAT_EQ(s.runner->transform()->Position().z, -10);
    GameEvent::Trigger("SectionStart", "SomeoneElse");  // acts on every runner whatever the value
    GameEvent::Trigger("ADDTUBE", "Player");
    s.w.StepSeconds(1);
    // The tube takes 0.2 off the speed, so one second covers 4.8 and not 5.
    EXPECT_NEAR(s.runner->transform()->Position().z, -10 + 4.8f, 0.1f);
    EXPECT_FLOAT_EQ(s.move->Speed, 4.8f);
    GameEvent::Trigger("SectionPrepare", "Other");
    EXPECT_TRUE(s.move->Stop);
    EXPECT_EQ(s.runner->transform()->Position(), Vec3(2, 0, -10));
    // Prepare undoes the tube as well as the distance, and does so whatever value comes with the
    // event.
    EXPECT_FLOAT_EQ(s.move->Speed, 5);
}

TEST(PlayerMove, HeadsForTheOriginUntilTheFinishIsKnownThenKeepsItsLane) {
    MoveScene s({3, 1, -10}, 2);
    GameEvent::Trigger("SectionStart");
    s.w.StepSeconds(1);
    Vec3 p = s.runner->transform()->Position();
    const Vec3 toOrigin = math::Normalized(Vec3{-3, -1, 10});
    // Before a finish is known the heading is the origin on all three axes: from (3, 1, -10) two
    // units of travel bring x to about 2.43 and y to 0.81.
    EXPECT_NEAR(p.x, 3 + toOrigin.x * 2, 0.05f);
    EXPECT_NEAR(p.y, 1 + toOrigin.y * 2, 0.05f);
    GameEvent::Trigger("TargetPos", Vec3{9, 9, 12});
    // Only the z of the event counts, less 2, so 12 becomes 10. The x and y are those of the
    // runner at that moment, which keeps it from drifting sideways afterwards.
    EXPECT_EQ(s.move->endPos(), Vec3(p.x, p.y, 10));
    EXPECT_EQ(s.move->TargetPos.z, 10);
    s.w.StepSeconds(1);
    EXPECT_FLOAT_EQ(s.runner->transform()->Position().x, p.x);
    EXPECT_FLOAT_EQ(s.runner->transform()->Position().y, p.y);
}

TEST(PlayerMove, ArrivalIsJudgedOnZAgainstTheTargetAndRaisedOnce) {
    MoveScene s({0, 0, -10}, 10);
    s.move->TargetPos = {5, 5, -4.05f};  // only its z counts
    GameEvent::Trigger("SectionStart");
    // At speed 10 a frame covers about 0.167, so z goes from about -4.17 to -4.0 and skips the
    // narrow window round -4.05.
    s.w.StepSeconds(3);
    // Heading for the origin it passes z = -4.05 without stopping within a millimetre of it: no arrival.
    EXPECT_EQ(s.w.events().Count("LASTHOLE"), 0);
    GameEvent::Trigger("SectionPrepare");
    GameEvent::Trigger("TargetPos", Vec3{0, 0, 0});
    GameEvent::Trigger("SectionStart");
    s.w.StepSeconds(3);
    // The end is now at 0 - 2 = -2, 8 units away and reached in 0.8 s. The rest of the three
    // seconds shows that the event is not raised again.
    EXPECT_EQ(s.w.events().Count("LASTHOLE", "Player"), 1);
    EXPECT_TRUE(s.move->Stop);
    EXPECT_FLOAT_EQ(s.runner->transform()->Position().z, -2);
}

TEST(PlayerMove, BoostsDoNotStackButALevelStartLetsASecondOneIn) {
    MoveScene s({0, 0, -10}, 2);
    GameEvent::Trigger("TargetPos", Vec3{0, 0, 500});
    GameEvent::Trigger("SectionStart");
    GameEvent::Trigger("BOOST", "Player");
    GameEvent::Trigger("BOOST", "Player");
    GameEvent::Trigger("BOOST", "Bot1");
    // One boost adds 4 to the speed of 2. The second is refused while the first runs, and the one
    // for Bot1 belongs to someone else.
    EXPECT_FLOAT_EQ(s.move->Speed, 6);
    s.w.StepSeconds(1);
    GameEvent::Trigger("LostTube", "Player");  // a tube lost during the boost is kept after it
    GameEvent::Trigger("SectionStart");
    GameEvent::Trigger("BOOST", "Player");
    // 6 plus 0.2 for the lost tube plus 4 for the second boost, which the level start lets in
    // although the first has not ended.
    EXPECT_FLOAT_EQ(s.move->Speed, 10.2f);
    s.w.StepSeconds(3.8f);  // both have run out
    // Each boost takes back just the 4 it added, not a saved speed, so the 0.2 gained in between
    // survives.
    EXPECT_NEAR(s.move->Speed, 2.2f, 1e-4f);
    EXPECT_FALSE(s.move->inBoostMode());
}

TEST(PlayerMove, TheBoostIsTakenBackOverItsSlowDown) {
    MoveScene s({0, 0, -10}, 2);
    GameEvent::Trigger("TargetPos", Vec3{0, 0, 500});
    GameEvent::Trigger("SectionStart");
    GameEvent::Trigger("BOOST", "Player");
    // The boost holds for 2 s and then fades over 0.5 s. At 2.25 s half of the 4 is gone, which
    // leaves 2 + 2 = 4, and the runner still counts as boosted.
    s.w.StepSeconds(2.25f);  // half-way through the slow-down
    EXPECT_NEAR(s.move->Speed, 4, 0.15f);
    EXPECT_TRUE(s.move->inBoostMode());
    s.w.StepSeconds(0.4f);
    EXPECT_NEAR(s.move->Speed, 2, 1e-4f);
    EXPECT_FALSE(s.move->inBoostMode());
}

TEST(PlayerMove, ABoostWithoutASlowDownEndsAtOnce) {
    MoveScene s({0, 0, -10}, 2);
    s.move->BoostSlowdown = 0;
    GameEvent::Trigger("SectionStart");
    GameEvent::Trigger("BOOST", "Player");
    // Just past the two seconds of full boost; with no fade the whole amount has to be gone
    // already.
    s.w.StepSeconds(2.1f);
    EXPECT_NEAR(s.move->Speed, 2, 1e-4f);  // not left boosted for good
    EXPECT_FALSE(s.move->inBoostMode());
}

TEST(PlayerMove, TenTubesOnTheDefaultSpeedRunBackwards) {
    MoveScene s({0, 0, -10}, 1);
    GameEvent::Trigger("TargetPos", Vec3{0, 0, 30});
    GameEvent::Trigger("SectionStart");
    for (int i = 0; i < 10; ++i) GameEvent::Trigger("ADDTUBE", "Player");
    GameEvent::Trigger("ADDTUBE", "Bot1");
    GameEvent::Trigger("LostTube", "Bot1");
    // Ten tubes at 0.2 each take 2 from a speed of 1. There is no floor at zero, so the runner
    // goes backwards, and Bot1's tubes leave it untouched.
    EXPECT_NEAR(s.move->Speed, -1, 1e-5f);
    s.w.StepSeconds(1);
    EXPECT_NEAR(s.runner->transform()->Position().z, -11, 0.05f);
}

TEST(PlayerMove, OnlyThePlayerOrARunnerWithABarShowsProgress) {
    struct Case {
        bool ai;
        std::string progressID;
        std::string bar;
        bool moves;
    };
    // A runner that is not AI drives the Player1 bar even with an empty `progressID`. An AI runner
    // drives only the bar named by its own ID, and none when that is empty.
    for (const Case& c : {Case{false, "", "Player1", true}, Case{true, "", "Player1", false},
                          Case{true, "Bot1", "Bot1", true}, Case{true, "Bot1", "Player1", false}}) {
        TestWorld w;
        auto* bar = w.Create("Bar")->AddComponent<ProgressBarWidget>([&](ProgressBarWidget& b) { b.PlayerID = c.bar; });
        w.Create("GUI")->AddComponent<GUIManager>([&](GUIManager& g) { g.HealthBars = {Ref<ProgressBarWidget>(bar)}; });
        auto* runner = w.Create("Runner");
        runner->transform()->SetPosition({0, 0, -10});
        runner->AddComponent<PlayerMove>([&](PlayerMove& m) {
            m.Speed = 3;
            m.isAI = c.ai;
            m.progressID = c.progressID;
            m.TargetPos = {0, 0, 20};
        });
        w.Step();
        GameEvent::Trigger("TargetPos", Vec3{0, 0, 22});
        GameEvent::Trigger("SectionStart");
        w.StepSeconds(5);
        // The way runs from z = -10 to 22 - 2 = 20, so it is 30 long. Five seconds at speed 3
        // cover 15, which is half the bar.
        EXPECT_NEAR(bar->BarProgress, c.moves ? 0.5f : 0.f, 0.02f) << c.progressID;
    }
}

TEST(PlayerMove, AGameOverStopsOnlyItsOwnRunner) {
    MoveScene s;
    GameEvent::Trigger("SectionStart");
    GameEvent::Trigger("GameOver", "Bot1");
    // A game over without a value stops nobody, unlike the level start and prepare, which act on
    // every runner.
    GameEvent::Trigger("GameOver");
    EXPECT_FALSE(s.move->Stop);
    GameEvent::Trigger("GameOver", "Player");
    EXPECT_TRUE(s.move->Stop);
}

TEST(PlayerMoveJoystick, IsTheSameRunner) {
    TestWorld w;
    auto* r = w.Create("Player");
    r->transform()->SetPosition({0, 0, -10});
    auto* m = r->AddComponent<PlayerMoveJoystick>([](PlayerMove& p) { p.Speed = 4; });
    w.Step();
    GameEvent::Trigger("TargetPos", Vec3{0, 0, 0});
    GameEvent::Trigger("SectionStart");
    // The end at z = -2 is 8 units away and takes 2 s at speed 4, so arrival falls well inside
    // this wait.
    w.StepSeconds(3);
    EXPECT_EQ(w.events().Count("LASTHOLE", "Player"), 1);
    EXPECT_TRUE(m->Stop);
}

}  // namespace
}  // namespace isle::test
