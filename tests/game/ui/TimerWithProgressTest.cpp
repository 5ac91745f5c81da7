// The level clock: its text, its image, its parts and the end of the level it raises.

#include <gtest/gtest.h>

#include "game/ui/TimerWithProgress.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

// A world with one timer wired to a label, a filled image and two feedback players. The world owns
// the objects, so the raw pointers are good only as long as the scene lives. The constructor steps
// once, so each test raises SectionStart on a scene that has already run a frame.
struct ClockScene {
    test::TestWorld w;
    TimerWithProgress* timer;
    TextLabel* text;
    Image* image;
    FeedbackPlayer* startFb;
    FeedbackPlayer* finishFb;

    ClockScene(float startTime, TimerOption option, int parts) {
        text = w.Create("TimeText")->AddComponent<TextLabel>();
        image = w.Create("TimeImage")->AddComponent<Image>([](Image& i) { i.type = Image::Type::Filled; });
        startFb = w.Create("StartFb")->AddComponent<FeedbackPlayer>();
        finishFb = w.Create("FinishFb")->AddComponent<FeedbackPlayer>();
        timer = w.Create("Timer")->AddComponent<TimerWithProgress>([&](TimerWithProgress& t) {
            t.StartTime = startTime;
            t.OptionTimer = option;
            t.partTile = parts;
            t.TimeTxtUI = text;
            t.ProgressImg = image;
            t.StartFeedBack = startFb;
            t.FinishFeedBack = finishFb;
        });
        w.Step();
    }
};

TEST(TimeText, WholeMinutesAndRoundedSeconds) {
    // Rounding comes before the split into minutes and seconds, so 59.5 becomes 60 and carries to
    // 01:00, and 119.6 becomes 120 and shows 02:00. A clock that has run slightly past its end, at
    // -0.3, still shows zero without a sign.
    for (auto [seconds, shown] : {std::pair{75.3f, "01:15"}, {0.f, "00:00"}, {59.99f, "01:00"}, {9.5f, "00:10"},
                                  {125.f, "02:05"}, {1.49f, "00:01"}, {59.5f, "01:00"}, {119.6f, "02:00"},
                                  {-0.3f, "00:00"}})
        EXPECT_EQ(TimeText(seconds), shown) << seconds;
}

TEST(TimerWithProgress, CountDownInPartsRaisesEachPartThenTheEnd) {
    struct Case {
        int parts;
        int triggers;
    };
    // Six parts of 60 s are 10 s long and fire at 50, 40, 30, 20 and 10, so five times; three
    // parts fire at 40 and 20. Seven does not divide 60 evenly and zero means no parts, so neither
    // fires, yet the clock still ends normally.
    for (auto [parts, triggers] : {Case{6, 5}, Case{7, 0}, Case{0, 0}, Case{3, 2}}) {
        ClockScene s(60, TimerOption::FROM, parts);
        GameEvent::Trigger("SectionStart");
        s.w.StepSeconds(59.f);
        EXPECT_EQ(s.w.events().Count("SectionCompleted"), 0) << parts;
        s.w.StepSeconds(1.1f);
        EXPECT_EQ(s.w.events().Count("TRIGGERTIMER"), triggers) << parts;
        if (triggers > 0) {
            // The event carries the length of a part, not the time left, so the value is the same
            // each time: "10" for six parts, "20" for three. The guard above also keeps zero parts
            // out of this division.
            const std::string part = std::to_string(60 / parts);
            EXPECT_EQ(s.w.events().Count("TRIGGERTIMER", part), triggers) << parts;
        }
        EXPECT_EQ(s.w.events().Count("SectionCompleted"), 1) << parts;
        EXPECT_EQ(s.text->text, "00:00");
        EXPECT_FLOAT_EQ(s.image->fillAmount, 1.f);
    }
}

TEST(TimerWithProgress, SixPartsFireAsTheClockEntersEachTenthSecond) {
    ClockScene s(60, TimerOption::FROM, 6);
    GameEvent::Trigger("SectionStart");
    // The clock enters second 50 once it reads under 51, just after 9 s of play.
    s.w.StepSeconds(8.9f);
    // 8.9 s of play leave 51.1 s, still second 51. The next 0.2 s leave 50.9 s and cross into
    // second 50.
    EXPECT_EQ(s.w.events().Count("TRIGGERTIMER"), 0);
    s.w.StepSeconds(0.2f);
    EXPECT_EQ(s.w.events().Count("TRIGGERTIMER", "10"), 1);
    s.w.StepSeconds(40);
    // 49.1 s played leave 10.9 s, so seconds 40, 30, 20 and 10 have been entered since the first
    // event.
    EXPECT_EQ(s.w.events().Count("TRIGGERTIMER", "10"), 5);
}

TEST(TimerWithProgress, CountDownTextChangesWithWholeSecondsAndNeverInTheLastOne) {
    ClockScene s(60, TimerOption::FROM, 0);
    GameEvent::Trigger("SectionStart");
    s.w.Step();
    EXPECT_EQ(s.text->text, "01:00");  // a minute's clock starts at a minute, not "00:60"
    EXPECT_EQ(s.startFb->playCount(), 1);
    s.w.StepSeconds(1.f);
    EXPECT_EQ(s.text->text, "00:59");
    EXPECT_NEAR(s.image->fillAmount, 1.f / 60.f, 0.01f);
    s.w.StepSeconds(57.5f);  // 1.48 s left
    // The label was last written on entering second 1, with just under 2 s left, which rounds to
    // 2. Rounding the present 1.48 s would give 00:01, so this also shows that the text is not
    // rewritten every frame.
    EXPECT_EQ(s.text->text, "00:02");
    EXPECT_NEAR(s.image->fillAmount, 58.5f / 60.f, 0.01f);
    s.w.StepSeconds(1.f);  // inside the last second
    // About 0.48 s are left. The text stays frozen through the last second and goes to 00:00 only
    // when the clock ends, together with the finish feedback.
    EXPECT_EQ(s.text->text, "00:02");
    EXPECT_EQ(s.finishFb->playCount(), 0);
    s.w.StepSeconds(0.6f);
    EXPECT_EQ(s.text->text, "00:00");
    EXPECT_EQ(s.finishFb->playCount(), 1);
    EXPECT_TRUE(s.finishFb->initialized());
}

TEST(TimerWithProgress, CountUpShowsTheTimeEveryFrameAndFillsTheImage) {
    // Five parts divide 30 s evenly, so a missing part event below can only come from the counting
    // direction.
    ClockScene s(30, TimerOption::TO, 5);
    GameEvent::Trigger("SectionStart");
    s.w.Step();
    EXPECT_EQ(s.text->text, "00:00");
    EXPECT_LT(s.image->fillAmount, 0.01f);
    s.w.StepSeconds(15);
    EXPECT_EQ(s.text->text, "00:15");
    EXPECT_NEAR(s.image->fillAmount, 0.5f, 0.01f);
    s.w.StepSeconds(14.9f);
    // About 29.92 s have passed, which rounds up to 30 although the level has not ended yet.
    EXPECT_EQ(s.text->text, "00:30");
    EXPECT_EQ(s.w.events().Count("SectionCompleted"), 0);
    s.w.StepSeconds(0.2f);
    EXPECT_EQ(s.text->text, "00:00");
    EXPECT_FLOAT_EQ(s.image->fillAmount, 1.f);
    EXPECT_EQ(s.w.events().Count("SectionCompleted"), 1);
    EXPECT_EQ(s.w.events().Count("TRIGGERTIMER"), 0);  // parts are for counting down only
}

TEST(TimerWithProgress, EachLevelStartRunsItsOwnClockToItsOwnEnd) {
    ClockScene s(10, TimerOption::FROM, 0);
    GameEvent::Trigger("SectionStart");
    s.w.StepSeconds(4);
    GameEvent::Trigger("GameOver", "Player");
    GameEvent::Trigger("SectionStart");
    s.w.StepSeconds(6.2f);
    // The first clock has run 4 + 6.2 = 10.2 s and ended, since neither GameOver nor the second
    // start stopped it. The second is at 6.2 s and ends only after the next 4.2 s, at 10.4 s.
    EXPECT_EQ(s.w.events().Count("SectionCompleted"), 1);
    s.w.StepSeconds(4.2f);
    EXPECT_EQ(s.w.events().Count("SectionCompleted"), 2);
}

TEST(TimerWithProgress, RunsWithoutAnyDisplay) {
    // Label, image and both feedback players are left unset, so the clock must raise its events
    // without touching them.
    test::TestWorld w;
    w.Create("Timer")->AddComponent<TimerWithProgress>([](TimerWithProgress& t) {
        t.StartTime = 2;
        t.partTile = 2;
    });
    w.Step();
    GameEvent::Trigger("SectionStart");
    w.StepSeconds(2.2f);
    EXPECT_EQ(w.events().Count("TRIGGERTIMER", "1"), 1);  // entering second 1; second 0 is not counted
    EXPECT_EQ(w.events().Count("SectionCompleted"), 1);
}

}  // namespace
}  // namespace isle
