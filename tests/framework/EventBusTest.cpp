#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/GameEvent.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

using ::testing::ElementsAre;

// A listener component that notes what it hears and can be told to act inside a delivery.
class Ear : public Component, public EventListener<GameEvent> {
public:
    std::vector<std::string>* log = nullptr;
    std::string id;
    std::function<void(const GameEvent&)> react;
    void OnEvent(const GameEvent& e) override {
        std::string line = id + ":" + e.EventName.str();
        if (e.EventValue) line += "=" + e.EventValue->str();
        log->push_back(line);
        if (react) react(e);
    }

private:
    EventSubscription<GameEvent> events_{this};
};

// A kind of ear the bus cannot call directly (its subscription names Ear): heard through the
// virtual call, between the ears it calls directly.
class LoudEar : public Ear {
public:
    void OnEvent(const GameEvent& e) override { Ear::OnEvent(e); }
};

struct Fixture {
    std::vector<std::string> log;
    test::TestWorld w;
    template <class T = Ear> T* Add(std::string id) {
        return w.Create(id)->AddComponent<T>([&](T& e) {
            e.log = &log;
            e.id = id;
        });
    }
};

TEST(GameEvents, RaiseFormsCarryOnlyWhatTheyAreGiven) {
    test::TestWorld w;
    GameEvent::Trigger("RELEASEBOMB", Vec3(1, 2, 3));
    GameEvent::Trigger("SECTIONDONE", "Player");
    GameEvent::Trigger("SectionStart");
    auto& all = w.events().All();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].pos, Vec3(1, 2, 3));
    EXPECT_FALSE(all[0].value);
    EXPECT_EQ(all[1].value, "Player");
    EXPECT_EQ(all[1].pos, Vec3(0, 0, 0));  // a value raise after a position raise has the zero position
    EXPECT_FALSE(all[2].value);            // a name-only raise after a value raise has no value
}

TEST(GameEvents, ListenersHearInTheOrderTheyStartedAndNestedEventsFinishFirst) {
    Fixture f;
    auto* manager = f.Add("manager");
    f.Add("boss");
    f.Add("camera");
    manager->react = [](const GameEvent& e) {
        if (e.EventName == "SectionStart") GameEvent::Trigger("BossScore");
    };
    GameEvent::Trigger("SectionStart");
    EXPECT_THAT(f.log, ElementsAre("manager:SectionStart", "manager:BossScore", "boss:BossScore",
                                   "camera:BossScore", "boss:SectionStart", "camera:SectionStart"));
}

// Every listener reads the same record and cannot change it; one that keeps the event copies it,
// and its copy outlives the raise and its own changes stay its own.
TEST(GameEvents, AListenerThatKeepsAnEventCopiesIt) {
    Fixture f;
    auto* first = f.Add("first");
    f.Add("second");
    GameEvent kept;
    first->react = [&](const GameEvent& e) {
        kept = e;
        kept.EventName = "Changed";
    };
    const std::string longName = "a-rather-long-player-name-that-does-not-fit-inline-anywhere";
    GameEvent::Trigger("CROWN", longName);
    EXPECT_THAT(f.log, ElementsAre("first:CROWN=" + longName, "second:CROWN=" + longName));
    EXPECT_EQ(kept.EventName, "Changed");
    EXPECT_TRUE(kept.HasValue(longName));
}

// Values of any length survive being moved, and what they were moved out of reads empty.
TEST(GameEvents, ValuesMoveWholeShortOrLong) {
    for (const std::string& text : {std::string("Player"), std::string(120, 'r')}) {
        EventText from(text);
        EventText to(std::move(from));
        EXPECT_EQ(to.view(), text);
        EXPECT_TRUE(from.empty());
        EXPECT_EQ(from.view(), "");
        EventText again;
        again = std::move(to);
        EXPECT_EQ(again.view(), text);
        EXPECT_EQ(to.view(), "");
    }
}

// A value matches only its whole text, whatever its length, also in a record copied or moved from
// the one raised; an absent value matches no text, not even the empty one.
TEST(GameEvents, ValuesMatchOnlyTheirWholeTextAtEveryLength) {
    for (size_t n : {0, 1, 2, 3, 4, 6, 7, 8, 9, 15, 16, 17, 47, 48, 60}) {
        std::string text;
        for (size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
        GameEvent raised;
        raised.EventValue.emplace(text);
        GameEvent copied = raised;
        GameEvent moved = std::move(copied);
        for (const GameEvent* e : {&raised, &moved}) {
            SCOPED_TRACE(n);
            EXPECT_TRUE(e->HasValue(text));
            EXPECT_FALSE(e->HasValue(text + "a"));
            if (n == 0) continue;
            EXPECT_FALSE(e->HasValue(text.substr(0, n - 1)));
            for (size_t at : {size_t{0}, n / 2, n - 1}) {
                std::string other = text;
                other[at] = 'Z';
                EXPECT_FALSE(e->HasValue(other)) << other;
            }
        }
    }
    EXPECT_FALSE(GameEvent{}.HasValue(""));
}

// Texts that differ only where a short text keeps its length (zeros, a letter 8, a letter 255,
// one letter more or less): every value equals only itself, in the record raised and in copies and
// moves of it, and a missing value equals none of them.
TEST(GameEvents, AValueEqualsOnlyItselfAmongLookalikes) {
    using namespace std::string_literals;
    const std::vector<std::string> texts = {
        ""s, "\0"s, "\0\0"s, "\x08"s, "\x07"s, "\xff"s, "\xff\xff\xff\xff\xff\xff\xff"s, "Player"s, "Player\0"s,
        "Player\x06"s, "Playe"s, "Playerr"s, "Playerrr"s, "\x06Player"s, "PlayerOne\0"s, std::string(16, 'p'),
        std::string(17, 'p'), std::string(48, 'p'), std::string(48, 'p') + "\0"s,
    };
    GameEvent missing;
    for (const std::string& value : texts) {
        GameEvent raised;
        raised.EventValue = value;
        GameEvent copied = raised;
        GameEvent moved = GameEvent(raised);
        for (const GameEvent* e : {&raised, &copied, &moved}) {
            ASSERT_TRUE(e->EventValue);
            EXPECT_EQ(e->EventValue->view(), value);
            for (const std::string& probe : texts)
                EXPECT_EQ(e->HasValue(probe), probe == value)
                    << testing::PrintToString(value) << " against " << testing::PrintToString(probe);
        }
        EXPECT_FALSE(missing.HasValue(value)) << testing::PrintToString(value);
    }
}

// A value is there or not, and stays so through copies, moves and being set again: absent is not
// the empty text, and what a record was moved from keeps saying whether it held one.
TEST(GameEvents, AMissingValueStaysMissingAndAnEmptyOneStaysThere) {
    GameEvent none, empty, player;
    empty.EventValue.emplace("");
    player.EventValue = "Player";
    struct Case {
        const char* what;
        GameEvent e;
        bool has;
        std::string_view text;
    };
    GameEvent reset = player;
    reset.EventValue.reset();
    GameEvent cleared = player;
    cleared.EventValue = std::nullopt;
    GameEvent from = player, to;
    to = std::move(from);
    GameEvent fromNone, toNone = player;
    toNone = std::move(fromNone);
    const Case cases[] = {
        {"made without one", none, false, ""},
        {"set empty", empty, true, ""},
        {"set", player, true, "Player"},
        {"a copy of none", GameEvent(none), false, ""},
        {"a copy of the empty one", GameEvent(empty), true, ""},
        {"reset", reset, false, ""},
        {"set to none", cleared, false, ""},
        {"moved into", to, true, "Player"},
        {"moved from", from, true, ""},
        {"none moved into one that had a value", toNone, false, ""},
        {"none moved from", fromNone, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(static_cast<bool>(c.e.EventValue), c.has);
        EXPECT_EQ(c.e.EventValue->view(), c.text);
        EXPECT_EQ(c.e.HasValue(c.text), c.has);
        EXPECT_EQ(c.e.HasValue(""), c.has && c.text.empty());
    }
}

TEST(GameEvents, StartingAndStoppingDuringADeliveryIsSafe) {
    Fixture f;
    auto* a = f.Add("a");
    auto* b = f.Add("b");
    auto* c = f.Add("c");
    Ear* late = nullptr;
    a->react = [&](const GameEvent& e) {
        if (e.EventName != "GameOver") return;
        b->SetEnabled(false);  // stops before its turn: hears nothing
        a->SetEnabled(false);  // stops itself while it runs
        late = f.Add("late");  // starts now: waits for the next raise
    };
    GameEvent::Trigger("GameOver", "Player");
    EXPECT_THAT(f.log, ElementsAre("a:GameOver=Player", "c:GameOver=Player"));
    f.log.clear();
    b->SetEnabled(true);
    b->SetEnabled(false);
    b->SetEnabled(true);  // in the list once
    GameEvent::Trigger("RESETCAM");
    EXPECT_THAT(f.log, ElementsAre("c:RESETCAM", "late:RESETCAM", "b:RESETCAM"));
    EXPECT_EQ(EventBus<GameEvent>::Current()->ListenerCount(), 4u);  // the recorder, c, late, b
    (void)late;
    (void)c;
}

// Ears of two kinds, stopping and starting between raises and inside one, a nested raise among
// them: every raise reaches the ones listening as it began, in the order they started.
TEST(GameEvents, ListenersOfEveryKindKeepTheirOrderThroughStopsAndStarts) {
    Fixture f;
    f.Add("a");
    auto* b = f.Add("b");
    auto* v = f.Add<LoudEar>("v");
    auto* c = f.Add("c");
    auto* d = f.Add("d");
    auto heard = [&](GameEventId name) {
        f.log.clear();
        GameEvent::Trigger(name);
        return f.log;
    };
    EXPECT_THAT(heard("CHECKPOS"), ElementsAre("a:CHECKPOS", "b:CHECKPOS", "v:CHECKPOS", "c:CHECKPOS", "d:CHECKPOS"));
    v->SetEnabled(false);
    EXPECT_THAT(heard("CHECKPOS"), ElementsAre("a:CHECKPOS", "b:CHECKPOS", "c:CHECKPOS", "d:CHECKPOS"));
    v->SetEnabled(true);
    EXPECT_THAT(heard("CHECKPOS"), ElementsAre("a:CHECKPOS", "b:CHECKPOS", "c:CHECKPOS", "d:CHECKPOS", "v:CHECKPOS"));

    c->react = [&](const GameEvent& ev) {
        if (!ev.Is(events::CHECKPOS)) return;
        b->SetEnabled(false);  // has heard it already
        d->SetEnabled(false);  // has not: hears nothing
        f.Add<LoudEar>("e");   // too late for this raise, in time for the one raised next
        GameEvent::Trigger("CROWN");
    };
    EXPECT_THAT(heard("CHECKPOS"), ElementsAre("a:CHECKPOS", "b:CHECKPOS", "c:CHECKPOS", "a:CROWN", "c:CROWN", "v:CROWN",
                                               "e:CROWN", "v:CHECKPOS"));
    c->react = nullptr;
    d->SetEnabled(true);
    b->SetEnabled(true);
    EXPECT_THAT(heard("RESETCAM"), ElementsAre("a:RESETCAM", "c:RESETCAM", "v:RESETCAM", "e:RESETCAM", "d:RESETCAM", "b:RESETCAM"));
    EXPECT_EQ(EventBus<GameEvent>::Current()->ListenerCount(), 7u);  // the recorder and six ears
}

TEST(GameEvents, DisabledListenersAndOtherNamesHearNothingLater) {
    Fixture f;
    auto* a = f.Add("a");
    a->gameObject()->SetActive(false);
    GameEvent::Trigger("SectionCompleted", "Player");
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(f.log.empty());
    // Names outside the vocabulary cannot be raised through Trigger; a raw record still travels.
    for (const char* name : {"gameover", "GameOver "}) {
        GameEvent e;
        e.EventName = name;
        EventRaise(e);
    }
    EXPECT_EQ(f.log.size(), 2u);
    EXPECT_EQ(f.w.events().Count("GameOver"), 0);
}

// A component's subscription follows it: on while enabled and active, off while disabled or
// inactive, listed once however often it comes back, and gone with the component or its object.
TEST(GameEvents, ASubscriptionReleasesItselfWithItsComponent) {
    Fixture f;
    auto* a = f.Add("a");
    auto* b = f.Add("b");
    auto& bus = f.w.world().GetSystem<EventBus<GameEvent>>();
    const size_t others = bus.ListenerCount() - 2;  // the test world's own recorder
    EXPECT_TRUE(bus.IsListening(a));
    for (int i = 0; i < 3; ++i) {
        a->SetEnabled(false);
        EXPECT_FALSE(bus.IsListening(a));
        a->SetEnabled(true);
    }
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(bus.IsListening(b));
    b->gameObject()->SetActive(true);
    EXPECT_EQ(bus.ListenerCount(), others + 2);
    GameEvent::Trigger("CHECKPOS");
    EXPECT_THAT(f.log, ElementsAre("a:CHECKPOS", "b:CHECKPOS"));

    f.log.clear();
    f.w.world().Destroy(a);  // the component alone
    f.w.world().Destroy(b->gameObject());
    f.w.Step();
    EXPECT_EQ(bus.ListenerCount(), others);
    GameEvent::Trigger("CHECKPOS");
    EXPECT_TRUE(f.log.empty());
}

TEST(GameEvents, TheOtherRecordTypesTravelOnTheirOwnLists) {
    test::TestWorld w;
    struct Coins : EventListener<PointsEvent>, EventListener<LevelEvent> {
        int points = 0, starts = 0;
        void OnEvent(const PointsEvent& e) override { points += e.PointsMethod == PointsMethods::AddCoin ? e.Points : 0; }
        void OnEvent(const LevelEvent& e) override { starts += e.EventType == LevelEventTypes::LevelStart && !e.OriginCharacter; }
    } coins;
    EventStartListening<PointsEvent>(&coins);
    EventStartListening<LevelEvent>(&coins);
    PointsEvent::Trigger(PointsMethods::AddCoin, 5);
    PointsEvent::Trigger(PointsMethods::Add, 100);
    PointsEvent::Trigger(PointsMethods::AddCoin, 3);
    LevelEvent::Trigger(LevelEventTypes::LevelStart);
    EXPECT_EQ(coins.points, 8);
    EXPECT_EQ(coins.starts, 1);
    EXPECT_EQ(w.events().All().size(), 0u);
}

}  // namespace
}  // namespace isle
