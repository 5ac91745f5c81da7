#pragma once
// The front door: the title, one card a mode showing the level reached in it, the coins, the
// settings panel (name, sound, volume, reset of the progress), the looks panel with a turning
// figure wearing the chosen look, and the loading screen that a card's tap brings up. The panels
// come and go through the menu layer's fades.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/SceneRegistry.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Slider.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "framework/SceneSingleton.h"

namespace isle {
class ChangeSceneAsyncImg;
class MenuController;
class NameChange;
}  // namespace isle

namespace isle::menu {

struct ModeCard {
    const char* scene;     // the scene a tap loads
    const char* title;     // as the card shows it
    const char* hint;      // how the mode plays, in a few words
    const char* levelKey;  // the mode's level reached in the settings store
    Color color;
    int (*levelCount)();   // the mode's levels: past the last, the last is played again
};

std::span<const ModeCard> ModeCards();
// The level the mode's display would show next: the stored index of the next level plus one, the
// first level when nothing (or nothing usable) is stored, the last once every level was won.
int LevelShown(std::string_view levelKey, int levelCount);
// Every mode's level back to the first. The store keeps progress from going down when it merges
// with the file on disk, except for keys this game deleted itself: so the keys are deleted.
void ResetProgress();

// The menu's own rules: what each control does and what the cards show.
class FrontDoor : public SceneSingleton<FrontDoor> {
public:
    struct Card {
        std::string scene;
        Ref<Button> button;
        Ref<TextLabel> level;
    };

    Ref<MenuController> menu;
    std::vector<Card> cards;
    Ref<Button> looksButton, settingsButton;
    Ref<TextLabel> coins;

    // loading screen
    Ref<ChangeSceneAsyncImg> loader;
    Ref<TextLabel> loadingTitle, loadingHint;
    Ref<Image> loadingFill;

    // settings panel
    Ref<InputField> nameField;
    Ref<TextLabel> nameNote;  // says when typed letters the game cannot show were left out
    Ref<NameChange> name;
    Ref<Button> soundButton;
    Ref<TextLabel> soundLabel;
    Ref<Slider> volume;
    Ref<TextLabel> volumeLabel;
    Ref<Button> volumeDown, volumeUp;
    Ref<Button> resetButton, settingsBack;
    Ref<GameObject> confirmPanel;
    Ref<Button> confirmYes, confirmNo;
    Ref<TextLabel> resetDone;

    // looks panel
    std::vector<Ref<Button>> lookButtons;
    std::vector<Ref<GameObject>> lookFrames;  // the frame around the chosen swatch
    Ref<Button> looksBack;
    Ref<Transform> previewSpot;               // where the turning figure stands
    Ref<GameObject> preview;

    void Start() override;
    // Escape on a panel does what its way back does (NO on the reset question, BACK on the settings
    // and the looks); only the first screen, with nothing to go back to, leaves it to the game.
    void Update() override;

    // A card's tap: the loading screen comes up and loads the mode.
    void OpenMode(const std::string& scene);
    // The mode the loading screen loads, empty until a card is tapped.
    const std::string& loading() const { return loading_; }

    void RefreshCards();
    void ToggleSound();
    void SetVolume(float v);
    void StepVolume(float by);
    void AskReset();
    void ConfirmReset();
    void CancelReset();
    void ChooseLook(int look);

    const Card* CardFor(std::string_view scene) const;

private:
    void ShowSound();
    void ShowLook();
    std::string loading_;
};

// The typed text of a field on its label, with a caret where it stands while it is being edited.
class FieldText : public Component {
public:
    Ref<InputField> field;
    Ref<TextLabel> label;
    std::string placeholder;
    void LateUpdate() override;

private:
    std::string lastText_, shown_;
    int lastCaret_ = -1;
    double movedAt_ = 0;
};

// A bar the finger sets: pressing or dragging on it moves the slider to that point.
class SliderDrag : public Component {
public:
    Ref<Slider> slider;
    void Update() override;

private:
    bool held_ = false;  // the press began on the bar
};

// Turns its object to and fro about the vertical, its front always towards the camera: a figure
// on a stand, shown off from the front and a little from either side.
class Turntable : public Component {
public:
    float frontYaw = 180;     // degrees: the figure's face towards the menu's camera
    float swingDegrees = 30;  // either side of the front
    float secondsPerSwing = 5;
    float seconds = 0;        // into the swing; a new figure takes the old one's, so the turn runs on
    void Update() override;
};

void BuildMenuScene(World& world);
// "menu" (the four cards settled), "loading" (the loading screen with its load under way),
// "settings" and "looks" (those panels open).
std::vector<SceneMoment> MenuMoments();

}  // namespace isle::menu
