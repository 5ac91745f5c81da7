/*
 * Feeds the counter a series of values and checks the stored number, the label and how often the
 * two camera feedbacks play. The cases share one counter, so their order matters.
 */
#include <gtest/gtest.h>

#include "game/ui/BotCounter.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

TEST(BotCounter, CountNeverBelowZeroAndEveryChangePlaysZoomOrReset) {
    test::TestWorld w;
    auto* go = w.Create("Leader");
    auto* label = go->AddComponent<TextLabel>();
    auto* zoom = w.Create("Zoom")->AddComponent<FeedbackPlayer>();
    auto* reset = w.Create("ZoomReset")->AddComponent<FeedbackPlayer>();
    auto* counter = go->AddComponent<BotCounter>([&](BotCounter& c) {
        c.uiBots = label;
        c.FeedBackCamZoom = zoom;
        c.FeedBackCamZomReset = reset;
    });
    w.Step();

    // A set of -3 is stored as 0 and plays the reset. Then 6, 7 and 8 each add a zoom, and
    // dropping to 5 adds the second reset.
    struct Case {
        int set, stored, zooms, resets;
    };
    // Running totals of plays after each set.
    for (auto [set, stored, zooms, resets] : {Case{-3, 0, 0, 1}, Case{6, 6, 1, 1}, Case{7, 7, 2, 1}, Case{8, 8, 3, 1},
                                              Case{5, 5, 3, 2}}) {
        counter->SetNumOfBots(set);
        EXPECT_EQ(counter->NumOfBots(), stored) << set;
        EXPECT_EQ(label->text, std::to_string(stored)) << set;
        EXPECT_EQ(zoom->playCount(), zooms) << set;
        EXPECT_EQ(reset->playCount(), resets) << set;
    }
    // Starting a section also clears the count, and that change plays the reset a third time.
    GameEvent::Trigger("SectionStart");
    EXPECT_EQ(counter->NumOfBots(), 0);
    EXPECT_EQ(reset->playCount(), 3);
}

}  // namespace
}  // namespace isle
