#pragma once
// How each autoplay skill drives the bomb drive's car: the things a person at the wheel does that
// an expert does not. A casual driver sees late and turns the knob late, sways a little, takes wide
// lines, brushes a mine it saw too late, now and then goes for a zone that is not the nearest and
// lets the bomb go a touch early or late; a novice does all of it more and sometimes drives past
// the zone without letting go at all. Every habit acts on the same finger on the joystick.

#include <string_view>

namespace isle::bombdrive {

struct DriverHabits {
    std::string_view skill;
    // Seconds between what the eye sees and the thumb's answer on the knob.
    float reaction = 0;
    // How far the thumb sways off what it means, as a share of the knob's travel.
    float wobble = 0;
    // Share of the knob's travel it dares on a full turn: less makes wider lines.
    float reach = 1;
    // World units its run wanders off the straight line to the zone, either side.
    float drift = 0;
    // World units ahead a mine is noticed; and the chance a run keeps its eyes on the zone only.
    float mineSight = 8;
    float mineBlind = 0;
    // Chance a run goes for another zone than the nearest (with more than one out).
    float wrongZone = 0;
    // Seconds the finger lifts early (+) or late (-) around the right moment: its spread.
    float releaseError = 0;
    // Chance a run passes the zone without the finger lifting.
    float forget = 0;
    // Chance a run minds the bomb's arc: it lets go only when the bomb will clear the zone's fence,
    // not as soon as it would come down inside.
    float readsArc = 1;
};

// The habits of a skill by its name; the expert's for a skill it does not know.
const DriverHabits& HabitsFor(std::string_view skill);

}  // namespace isle::bombdrive
