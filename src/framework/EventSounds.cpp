/*
 * Turns events into sound requests at this object's position; rows are tested in order and every
 * match fires, not just the first.
 */
#include "framework/EventSounds.h"

#include "engine/Transform.h"
#include "framework/SoundRequests.h"

namespace isle {

void EventSounds::Start() {
    if (!StartMusic.empty()) World::Require().GetSystem<SoundRequests>().PlayMusic(StartMusic);
}

void EventSounds::OnEvent(const GameEvent& e) {
    for (const Cue& c : Cues) {
        if (!e.Is(c.EventName)) continue;
        // An empty value still counts as present: an event triggered with "" is skipped by an
        // Absent row, while one triggered without a value passes.
        if (c.Match == ValueMatch::Absent && e.EventValue) continue;
        if (c.Match == ValueMatch::Equals && !e.HasValue(c.EventValue)) continue;
        auto& sounds = World::Require().GetSystem<SoundRequests>();
        if (!c.Clip.empty()) sounds.Play(c.Clip, c.Volume, transform()->Position());
        if (c.Music) sounds.PlayMusic(*c.Music);
    }
}

void EventSounds::OnEvent(const PointsEvent& e) {
    if (e.PointsMethod != PointsMethods::AddCoin || CoinClip.empty()) return;
    World::Require().GetSystem<SoundRequests>().Play(CoinClip, 1, transform()->Position());
}

}  // namespace isle
