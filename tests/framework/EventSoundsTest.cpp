/*
 * Raises game and points events and reads back which sounds and music a configured component asked
 * for. The requests gather in a world system, so nothing has to be audible. It is one continuous
 * scenario: the music set by one event is still there for the next check, and the order of the
 * raises matters.
 */
#include "framework/EventSounds.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "framework/SoundRequests.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

TEST(EventSounds, PlaysTheCuesWhoseEventAndValueMatchAndSwitchesTheMusic) {
    test::TestWorld w;
    using Match = EventSounds::ValueMatch;
    w.Create("Sounds")->AddComponent<EventSounds>([](EventSounds& s) {
        s.StartMusic = "menu";
        s.CoinClip = "coin";
        s.Cues = {
            {.EventName = events::SectionStart, .Music = "play"},
            {.EventName = events::GameOver, .Match = Match::Equals, .EventValue = "Player", .Clip = "lost", .Music = ""},
            {.EventName = events::SectionCompleted, .Match = Match::Absent, .Clip = "won"},
        };
    });
    auto& sounds = w->GetSystem<SoundRequests>();
    // The starting music is checked only after the first frame has run.
    w.Step();
    EXPECT_EQ(sounds.Music(), "menu");
    GameEvent::Trigger(events::SectionStart);
    EXPECT_EQ(sounds.Music(), "play");
    EXPECT_TRUE(sounds.Played().empty()) << "a cue with music only plays no sound";

    struct Case {
        GameEventId name;
        const char* value;  // null: none
        const char* clip;   // what it plays, null nothing
    } cases[] = {
        {events::GameOver, "Opponent1", nullptr},
        {events::GameOver, nullptr, nullptr},
        {events::GameOver, "Player", "lost"},
        {events::SectionCompleted, "Player", nullptr},
        {events::SectionCompleted, nullptr, "won"},
        {events::LASTHOLE, "Player", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.view()) + " " + (c.value ? c.value : "-"));
        // The list of played sounds keeps growing across the cases, so each one is judged by how
        // much it adds.
        const size_t before = sounds.Played().size();
        // A missing value needs the name-only raise; a null pointer is not passed on as text.
        if (c.value) GameEvent::Trigger(c.name, c.value);
        else GameEvent::Trigger(c.name);
        // This has to stop the test on failure, because back() on an empty list would be
        // undefined.
        ASSERT_EQ(sounds.Played().size(), before + (c.clip ? 1 : 0));
        if (c.clip) {
            EXPECT_EQ(sounds.Played().back().clip, c.clip);
        }
    }
    EXPECT_EQ(sounds.Music(), "") << "the lose cue stopped the music";
    PointsEvent::Trigger(PointsMethods::AddCoin, 5);
    PointsEvent::Trigger(PointsMethods::Add, 5);
    // One coin sound for five points: the clip plays per event, not per point, and the plain Add
    // raise is silent.
    EXPECT_EQ(sounds.Count("coin"), 1);
}

}  // namespace
}  // namespace isle
