#pragma once
// The sounds every mode's level flow shares, so a mode is heard with two lines: the menu's music
// under the start screen and the level card, the play track while a level runs, the lose sting and
// the won jingle at its end with the music stopping, coins, and a click on every button.

namespace isle {

class Button;
class GameObject;

// Adds an EventSounds with the shared cues to `managers`. The manager's own LevelWonFeedBack plays
// the jingle of a won level; `jingleWhenReachedFirst` also plays it when the player ends the level
// by reaching the end first ("SectionCompleted" without a value).
void AddLevelFlowSounds(GameObject& managers, bool jingleWhenReachedFirst = true);

// The click, heard before whatever the button sets going.
void ClickOnTap(Button& button);

}  // namespace isle
