#pragma once
// The bomb drive's screens and display: the start screen (with the two-player switch), the level
// card, the won and death screens, and during play the scores, the clock, each person's joystick
// and jump button, and the laser's reticle.

#include "engine/GameObject.h"

namespace isle {
class Button;
class GUIManager;
class HoldButton;
class Image;
class Joystick;
class TextLabel;
}  // namespace isle

namespace isle::bombdrive {

class DriveLevelSetup;

// What a second person at the screen is called on the score board.
inline constexpr const char* kSecondPlayerName = "PLAYER 2";
// The player's name on the board, alone and over the second person's on a split screen: a longer
// name shows in smaller letters, down to half of these, before it is cut.
inline constexpr float kNameSize = 26;
inline constexpr float kSplitNameSize = 20;
inline constexpr float kNameSmallest = 0.5f;

struct DriveScreens {
    GameObject* hud = nullptr;
    Button* startButton = nullptr;
    Button* levelButton = nullptr;
    Button* continueButton = nullptr;
    Button* retryButton = nullptr;
    Button* playersButtons[2] = {};  // on the start screen and on the level card
    Joystick* joystick = nullptr;   // the first person's
    Joystick* joystick2 = nullptr;  // the second person's, on a split screen
    TextLabel* names[2] = {};       // the people's names on the score board
    HoldButton* jumpButtons[2] = {};  // the first person's, and the second one's on a split screen
    Image* reticle = nullptr;
    Image* clockFill = nullptr;
    TextLabel* clockText = nullptr;
};

DriveScreens BuildDriveScreens(GUIManager& gui);
// Binds the two-player switches to the level set-up and keeps their captions right.
void BindPlayersSwitch(const DriveScreens& s, DriveLevelSetup& setup);

}  // namespace isle::bombdrive
