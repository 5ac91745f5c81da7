/*
 * Sends one scene a row of events and checks that the crown shows for its owner's name alone and
 * goes dark for another name, no name or SectionStart.
 */
#include <gtest/gtest.h>

#include "game/ui/CrownCntrl.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

TEST(CrownCntrl, ShowsOnlyForItsOwnLeaderAndHidesAtLevelStart) {
    test::TestWorld w;
    auto* model = w.Create("BotB");
    auto* crown = w.Create("Crown", model->transform());
    model->AddComponent<CrownCntrl>([&](CrownCntrl& c) {
        c.Crown = crown;
        c.PlName = "B";
    });
    w.Step();
    EXPECT_FALSE(crown->activeSelf());  // hidden at its first frame

    struct Case {
        GameEventId name;
        const char* value;  // null: no value
        bool shown;
    };
    // The rows share one crown. Every hidden result but the last follows a shown one, so it proves
    // a real switch; the last starts hidden and proves that "b" does not match "B".
    for (auto [name, value, shown] : {Case{"CROWN", "B", true}, Case{"CROWN", "Player1", false}, Case{"CROWN", "B", true},
                                      Case{"SectionStart", nullptr, false}, Case{"CROWN", "B", true},
                                      Case{"CROWN", nullptr, false}, Case{"CROWN", "b", false}}) {
        if (value) GameEvent::Trigger(name, value);
        else GameEvent::Trigger(name);
        EXPECT_EQ(crown->activeSelf(), shown) << name.view() << " " << (value ? value : "(none)");
    }
}

}  // namespace
}  // namespace isle
