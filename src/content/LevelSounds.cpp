/*
 * Ties the level flow's events to music and clips through one table of cues on an EventSounds
 * component, and gives a button its click through a listener of its own.
 */
#include "content/LevelSounds.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "framework/EventSounds.h"
#include "framework/SoundNames.h"
#include "framework/SoundRequests.h"

namespace isle {

void AddLevelFlowSounds(GameObject& managers, bool jingleWhenReachedFirst) {
    managers.AddComponent<EventSounds>([&](EventSounds& s) {
        using Match = EventSounds::ValueMatch;
        s.StartMusic = sounds::MenuMusic;
        s.CoinClip = sounds::Coin;
        // SectionCompleted has two cues, told apart by its value: "Player", or none at all. The
        // first names no clip because the manager's LevelWonFeedBack already plays that jingle.
        s.Cues = {
            {.EventName = events::SectionStart, .Music = sounds::PlayMusic},
            {.EventName = events::SectionPrepare, .Music = sounds::MenuMusic},
            {.EventName = events::GameOver, .Match = Match::Equals, .EventValue = "Player", .Clip = sounds::Lost, .Music = ""},
            {.EventName = events::SectionCompleted, .Match = Match::Equals, .EventValue = "Player", .Music = ""},
            {.EventName = events::SectionCompleted, .Match = Match::Absent, .Clip = jingleWhenReachedFirst ? sounds::Won : "", .Music = ""},
        };
    });
}

void ClickOnTap(Button& button) {
    // The world is looked up at the tap, so the listener holds no pointer to one.
    button.onClick.AddListener([] { World::Require().GetSystem<SoundRequests>().Play(sounds::Click, 1, {0, 0, 0}); });
}

}  // namespace isle
