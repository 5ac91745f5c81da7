#pragma once
// Sounds and music cued by game events, set up by the designer as rows: on ("GameOver", "Player")
// play the lose sting and stop the music; on "SectionStart" start the play track. Also the coin
// sound on every coin added. The rows are data: a mode adds its own without code.

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "framework/GameEvent.h"

namespace isle {

class EventSounds : public Component, public EventListener<GameEvent>, public EventListener<PointsEvent> {
public:
    enum class ValueMatch { Any, Absent, Equals };
    struct Cue {
        GameEventId EventName;
        ValueMatch Match = ValueMatch::Any;
        std::string EventValue;  // with Equals
        std::string Clip;        // empty: none
        float Volume = 1;
        std::optional<std::string> Music;  // set: switch to this track ("" stops the music)
    };
    std::vector<Cue> Cues;
    std::string StartMusic;  // played from the scene's first frame
    std::string CoinClip;    // played for every coin added

    void Start() override;
    // Run inside the bus's delivery; only ask for sounds.
    void OnEvent(const GameEvent& e) override;
    void OnEvent(const PointsEvent& e) override;

private:
    EventSubscription<GameEvent> events_{this};    // listens while enabled
    EventSubscription<PointsEvent> points_{this};
};

}  // namespace isle
