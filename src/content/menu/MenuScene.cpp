/*
 * Builds the menu's scene and carries out what its buttons ask for. BuildMenuScene makes the
 * FrontDoor and the MenuController first, and the builders then fill both with pointers to the
 * panels, labels and buttons they create. A tap finds the FrontDoor through Instance; it writes
 * the choice to Settings and redraws the labels from what is stored, so Settings is the one source
 * for sound, volume, levels and look. OpenMode hands a scene's name to the loader and brings up
 * the loading screen. MenuMoments tells when each screen is ready for its picture.
 */
#include "content/menu/MenuScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/LevelSounds.h"
#include "content/PlayerLook.h"
#include "content/PlayerName.h"
#include "content/SceneNames.h"
#include "content/autoplay/Moments.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/WideWindowHud.h"
#include "content/bombdrive/BombDriveScene.h"
#include "content/tuberun/Track.h"
#include "content/throwrace/Levels.h"
#include "content/crowdrun/CrowdLevels.h"
#include "content/bombdrive/Levels.h"
#include "content/crowdrun/CrowdRules.h"
#include "content/throwrace/Characters.h"
#include "content/throwrace/Palette.h"
#include "content/throwrace/Screens.h"
#include "content/throwrace/Shapes.h"
#include "content/throwrace/ThrowRaceScene.h"
#include "content/tuberun/TubeRunScene.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Console.h"
#include "engine/GuiSystem.h"
#include "engine/Input.h"
#include "engine/Mesh.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "framework/SoundNames.h"
#include "framework/SoundRequests.h"
#include "game/core/MyGameManager.h"
#include "game/ui/ChangeSceneAsync.h"
#include "game/ui/GUIManager.h"
#include "game/ui/MenuController.h"
#include "game/ui/NameChange.h"
#include "game/ui/TextFit.h"
#include "game/ui/PanelFade.h"

namespace isle::menu {

namespace {

template <class Table> int CountOf(const Table& table) { return static_cast<int>(table.size()); }

// One row for each mode. The start menu's cards, the level lines, the loading screen and the
// progress reset all read this table, so a new row reaches them all. The level count is a
// function, so the mode's table is measured when asked and not while this constant is set up.
constexpr ModeCard kCards[] = {
    {throwrace::kSceneName, throwrace::kTitle, "Throw to knock the enemies down", MyGameManager::MaxPassedLevel_PPK,
     Color::FromBytes(255, 140, 26), [] { return CountOf(throwrace::LevelTable()); }},
    {tuberun::kSceneName, tuberun::kTitle, "Stack tubes, leap the walls", tuberun::kLevelKey, Color::FromBytes(64, 170, 255),
     [] { return CountOf(tuberun::LevelTable()); }},
    {bombdrive::kSceneName, bombdrive::kTitle, "Drive, drop bombs on the zones", bombdrive::MaxPassedLevel_PPK,
     Color::FromBytes(230, 70, 60), [] { return CountOf(bombdrive::DriveLevels()); }},
    {crowdrun::kSceneName, crowdrun::kTitle, "Grow your crowd, outlast the rest", crowdrun::kLevelKey,
     Color::FromBytes(64, 200, 90), [] { return CountOf(crowdrun::CrowdLevelTable()); }},
};

constexpr Color kSky = Color::FromBytes(120, 190, 240);
constexpr Color kBack = Color(0.05f, 0.12f, 0.27f, 0.96f);
constexpr Color kGold = screens::colors::Gold;
constexpr Color kDark = Color(0, 0, 0, 0.35f);
// Must stay at 0.05 or more: StepVolume rounds to tenths, and from 0.5 a step of 0.04 would give
// 0.54 and fall back to 0.5.
constexpr float kVolumeStep = 0.1f;

using namespace screens;

// With nothing stored the volume is full. A stored number outside 0 to 1 is brought back into
// range before it is shown or stepped.
float StoredVolume() { return std::clamp(Settings::GetFloat(MasterVolume_PPK, 1), 0.f, 1.f); }


// Runs `f` on the front door, if the menu still has one, when the button is tapped.
template <class F>
void OnTap(Button* b, F f) {
    // The listener keeps a copy of `f` and outlives the builder that made it, so `f` must capture
    // values and no references to the builder's locals. The door is looked up at the tap, not
    // held.
    b->onClick.AddListener([f] {
        if (FrontDoor* d = FrontDoor::Instance()) f(*d);
    });
}

// A panel of the menu layer: full screen, faded by its group, starting hidden (or shown at alpha 0,
// for the start menu that fades in with the scene).
GameObject* MenuPanel(GameObject& canvas, std::string name, Color tint, bool on) {
    // Relies on Panel having put a CanvasGroup on the object, which is used here without a check.
    GameObject* go = Panel(canvas, std::move(name), tint, on);
    if (on) go->GetComponent<CanvasGroup>()->alpha = 0;
    return go;
}

}  // namespace

std::span<const ModeCard> ModeCards() { return kCards; }

// The stored number is taken as the last level passed, so the card offers the one after it, held
// at the last level there is. Of 10 levels, 0 stored shows 1, 7 shows 8 and 10 still shows 10. A
// negative number counts as 0, and a count of 0 or less sets no upper limit.
int LevelShown(std::string_view levelKey, int levelCount) {
    const int next = std::max(Settings::GetInt(levelKey, 0), 0) + 1;
    return levelCount > 0 ? std::min(next, levelCount) : next;
}

// Deleting a key makes LevelShown fall back to 0 and so to level 1. Coins, name, look and sound
// are not among these keys and stay as they are.
void ResetProgress() {
    for (const ModeCard& c : kCards) Settings::DeleteKey(c.levelKey);
    Settings::Save();
}

// ---------------------------------------------------------------- the front door's rules

void FrontDoor::Start() {
    if (StoredLookDamaged())
        Debug::LogWarning("The stored look is not one of the " + std::to_string(PlayerLooks().size()) +
                          " looks; the first one is worn until another is chosen");
    // The builders gave the labels fixed first texts such as "LEVEL 1"; these three calls replace
    // them with what is stored. They skip null pointers, so the builders must have filled in the
    // door before this runs.
    RefreshCards();
    ShowSound();
    ShowLook();
    if (menu) menu->ShowStartMenu();
}

void FrontDoor::Update() {
    // Escape does the same as the open panel's own way back, by pressing that button. On the start
    // menu, with no panel open, the key is left untaken for others.
    if (!Input::GetKeyDown(Key::Escape) || !menu) return;
    GuiSystem& gui = world().GetSystem<GuiSystem>();
    if (gui.FocusedField() || gui.EscapeTaken()) return;  // the name field's: it ends the edit
    Button* back = nullptr;
    // The question lies inside the settings panel, so both are active while it is up. It is tested
    // first, so that Escape answers NO and leaves the settings open.
    if (confirmPanel && confirmPanel->activeSelf()) back = confirmNo.Get();
    else if (menu->SettingsPanel && menu->SettingsPanel->activeSelf()) back = settingsBack.Get();
    else if (menu->CharacterPanel && menu->CharacterPanel->activeSelf()) back = looksBack.Get();
    if (!back) return;
    // Marked as taken before the press, so code that asks EscapeTaken later in the frame does not
    // act on the same key.
    gui.TakeEscape();
    back->Press();
}

// The result points into the vector `cards` and goes stale if a card is added later. An unknown
// scene gives null, which callers must check.
const FrontDoor::Card* FrontDoor::CardFor(std::string_view scene) const {
    for (const Card& c : cards)
        if (c.scene == scene) return &c;
    return nullptr;
}

void FrontDoor::OpenMode(const std::string& scene) {
    // Once a scene's name is held in loading_, later taps change neither the texts nor the scene
    // being loaded. Without a loader the tap is dropped before loading_ is set.
    if (!loading_.empty() || !loader) return;  // one mode at a time
    loading_ = scene;
    // The table is used just for the loading screen's title, hint and bar colour. A scene that is
    // not in it is still loaded, with those left as they were.
    for (const ModeCard& c : kCards) {
        if (scene != c.scene) continue;
        if (loadingTitle) loadingTitle->SetText(c.title);
        if (loadingHint) loadingHint->SetText(c.hint);
        if (loadingFill) loadingFill->color = c.color;
    }
    // The loader loads its scene when it first runs, that is when the loading screen comes up.
    loader->sceneName = scene;
    if (menu) menu->ShowLoadingScr();
}

// Cards and table rows are matched by scene name and not by position, so the two may be in
// different orders. It can be called again at any time, as ConfirmReset does after the keys are
// gone.
void FrontDoor::RefreshCards() {
    for (Card& c : cards) {
        for (const ModeCard& m : kCards)
            if (c.scene == m.scene && c.level) c.level->SetText(LevelLine(LevelShown(m.levelKey, m.levelCount())));
    }
    // A negative stored count is shown as 0; the stored number itself is not changed.
    if (coins) coins->SetText(std::to_string(std::max(Settings::GetInt(GUIManager::MyCoins_PPK, 0), 0)));
}

// Redraws the button, the slider and the caption from Settings. ToggleSound and SetVolume store
// first and then call this, so what is shown cannot differ from what was stored.
void FrontDoor::ShowSound() {
    const bool on = Settings::GetInt(SoundOn_PPK, 1) != 0;
    if (soundLabel) soundLabel->SetText(on ? "SOUND: ON" : "SOUND: OFF");
    if (soundButton)
        if (auto* img = soundButton->GetComponent<Image>()) img->color = on ? colors::Continue : Color::FromBytes(120, 120, 130);
    const float v = StoredVolume();
    // Set without notifying: the slider's change event calls SetVolume, which calls this again,
    // and the two would go round in a circle.
    if (volume) volume->SetValueWithoutNotify(v);
    // A drag can stop between whole percents, so the number is rounded: 0.456 reads as 46%.
    if (volumeLabel) volumeLabel->SetText("VOLUME " + std::to_string(static_cast<int>(std::lround(v * 100))) + "%");
}

// A missing key counts as on, so the first tap ever made stores 0.
void FrontDoor::ToggleSound() {
    Settings::SetInt(SoundOn_PPK, Settings::GetInt(SoundOn_PPK, 1) != 0 ? 0 : 1);
    Settings::Save();
    ShowSound();
}

void FrontDoor::SetVolume(float v) {
    // Not-a-number has to be refused here, since std::clamp compares with it, finds neither bound
    // crossed and would pass it on to be stored. Infinite values are dropped too rather than
    // clamped.
    if (!std::isfinite(v)) return;
    Settings::SetFloat(MasterVolume_PPK, std::clamp(v, 0.f, 1.f));
    ShowSound();
}

// After a drag to 0.47, a tap on plus gives 0.57, which rounds to 0.6, and a tap on minus gives
// 0.37, which rounds to 0.4. Steps past either end are held at 0 or 1 by SetVolume.
void FrontDoor::StepVolume(float by) {
    // Whole tenths, so ten taps go from silent to full.
    SetVolume(std::round((StoredVolume() + by) * 10.f) / 10.f);
    Settings::Save();
}

// Deletes nothing; it clears the message of an earlier reset and fades the question in. The
// activeSelf test keeps a second tap from starting another fade over the first.
void FrontDoor::AskReset() {
    if (resetDone) resetDone->SetText("");
    if (confirmPanel && !confirmPanel->activeSelf())
        StartRoutine(PanelFadeIn(0.2f, confirmPanel, confirmPanel->GetComponent<CanvasGroup>(), {}, 0));
}

// The keys must go before RefreshCards reads them, or the cards would still show the old levels.
// CancelReset is called just to close the question; it undoes nothing.
void FrontDoor::ConfirmReset() {
    ResetProgress();
    RefreshCards();
    if (resetDone) resetDone->SetText("Every mode starts again from level 1");
    CancelReset();
}

void FrontDoor::CancelReset() {
    if (confirmPanel && confirmPanel->activeSelf())
        StartRoutine(PanelFadeOut(0.2f, confirmPanel, confirmPanel->GetComponent<CanvasGroup>(), {}, 0));
}

// A number StoreLook refuses changes nothing. Otherwise ShowLook reads the choice back from
// storage, so the frame and the figure show what the modes will read.
void FrontDoor::ChooseLook(int look) {
    if (!StoreLook(look)) return;
    Settings::Save();
    ShowLook();
}

// The place of a frame in lookFrames is its look's number, so at most one frame is left on. The
// figure is not repainted but built anew for the look, and the old one is destroyed.
void FrontDoor::ShowLook() {
    const int look = ChosenLook();
    for (size_t i = 0; i < lookFrames.size(); ++i)
        if (lookFrames[i]) lookFrames[i]->SetActive(static_cast<int>(i) == look);
    if (!previewSpot) return;
    // Carries the old figure's place in its swing over to the new one, so that choosing a look
    // does not make the figure jump back to the start of its turn.
    float swung = 0;
    if (preview) {
        if (auto* t = preview->GetComponent<Turntable>()) swung = t->seconds;
        World::Require().Destroy(preview.Get());
    }
    throwrace::ThrowerParts parts = throwrace::BuildThrowerFigure("LookPreview", "Untagged", previewSpot->Position(),
                                                                  PlayerCloth(throwrace::Palette::Get().playerCloth));
    PutOnHat(*parts.head->gameObject(), {0, 0.2f, 0}, 0.46f, ChosenLook(), nullptr);
    parts.root->transform()->SetParent(previewSpot.Get());
    // Set after the parent, so the figure stands exactly on the spot whatever position it was
    // built at.
    parts.root->transform()->SetLocalPosition({0, 0, 0});
    auto* turntable = parts.root->AddComponent<Turntable>([&](Turntable& t) { t.seconds = swung; });
    // Faces the front until the turntable's first Update adds the swing for the carried seconds.
    parts.root->transform()->SetLocalEulerAngles({0, turntable->frontYaw, 0});
    preview = parts.root;
}

// ---------------------------------------------------------------- small parts

void FieldText::LateUpdate() {
    // The label is redrawn from the field on each LateUpdate, after the frame's Updates, so text
    // written straight into the label would be lost. The field's own text is not touched here.
    if (!field || !label) return;
    const bool editing = field->isFocused();
    // A caret that blinks twice a second while typing, shown at once after each edit or move.
    if (field->caretPosition() != lastCaret_ || field->text != lastText_) {
        lastCaret_ = field->caretPosition();
        lastText_ = field->text;
        movedAt_ = Time::RealTime();
    }
    // After an edit at 10.0 s the caret shows until 10.5, is hidden until 11.0 and so on; each
    // edit or caret move starts this count again.
    const bool caret = editing && std::fmod(Time::RealTime() - movedAt_, 1.0) < 0.5;
    // The placeholder is for an empty field nobody is editing. Once it has the focus, the caret is
    // drawn instead.
    if (field->text.empty() && !editing) {
        label->SetText(placeholder);
        label->color = Color(0.45f, 0.45f, 0.5f);
    } else if (field->allSelected()) {
        // A name the player never gave, as a hint the first letter typed replaces.
        shown_ = caret ? "|" : "";
        shown_ += field->text;
        label->SetText(shown_);
        label->color = Color(0.45f, 0.45f, 0.5f);
    } else {
        // The caret is a byte offset, as the string calls need. It is held to the text's length
        // because append throws when its start lies past the end. "Anna" with the caret at 2
        // becomes "An|na".
        const size_t at = std::min(field->caretByte(), field->text.size());
        shown_.assign(field->text, 0, at);
        if (caret) shown_ += '|';
        shown_.append(field->text, at);
        label->SetText(shown_);
        label->color = Color(0.1f, 0.1f, 0.15f);
    }
}

void SliderDrag::Update() {
    if (!slider) return;
    // Whether the bar is held is decided on the frame of the press and kept while the pointer
    // stays down, so a finger may slide off the bar and go on dragging. The next press decides
    // afresh.
    if (!Input::PointerDown() && !Input::PointerHeld()) return;
    auto* rect = gameObject()->GetComponent<RectTransform>();
    if (!rect) return;
    const Vec2 p = Input::PointerPosition();
    const Rect r = rect->ScreenRect();
    if (Input::PointerDown()) {
        // Only a press that lands on the bar itself, not on a panel over it, takes hold of it.
        GameObject* top = World::Require().GetSystem<GuiSystem>().RaycastTop(p);
        held_ = top && top->transform()->IsChildOf(transform()) && r.Contains(p);
    }
    // The width test also guards the division below, as a bar that is not laid out yet can have no
    // width.
    if (!held_ || r.width <= 0) return;
    // For a bar 300 wide starting at x = 100, a pointer at 250 gives 0.5, and one at 450 gives
    // 1.17, held at 1.
    slider->SetNormalizedValue(std::clamp((p.x - r.x) / r.width, 0.f, 1.f));
}

void Turntable::Update() {
    // Wrapping at a full swing leaves the sine unchanged and keeps the number small, so it loses
    // no precision however long the menu stays open. secondsPerSwing must not be 0, for which fmod
    // gives not-a-number.
    seconds = std::fmod(seconds + Time::DeltaTime(), secondsPerSwing);
    // One sine wave for each swing: full turn to one side at a quarter of the time, back at the
    // front at half, full turn to the other side at three quarters.
    const float swing = swingDegrees * std::sin(seconds / secondsPerSwing * 2 * std::numbers::pi_v<float>);
    transform()->SetLocalEulerAngles({0, frontYaw + swing, 0});
}

// ---------------------------------------------------------------- the scene

namespace {

void BuildWorld(World& w, FrontDoor& door) {
    auto& display = w.GetSystem<DisplaySettings>();
    display.fog = true;
    // The same colour as the camera's background. The fog is complete at 60, well before the far
    // plane at 120, so distant water has turned into sky before it could be cut off.
    display.fogColor = kSky;
    display.fogMode = FogMode::Linear;
    display.fogStartDistance = 18;
    display.fogEndDistance = 60;
    display.ambientLight = Color(0.45f, 0.47f, 0.55f);
    display.lightDirection = {-0.4f, -1.f, 0.6f};

    GameObject* cam = w.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    const Vec3 eye{0, 2.6f, -8.5f};
    cam->transform()->SetPosition(eye);
    // LookRotation takes a direction and not a point, hence the subtraction: (0, -0.5, 8.5), a
    // view tilted about 3 degrees down.
    cam->transform()->SetRotation(math::LookRotation(Vec3(0, 2.1f, 0) - eye));
    cam->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 42;
        c.backgroundColor = kSky;
        c.farClipPlane = 120;
    });

    const throwrace::Palette& p = throwrace::Palette::Get();
    GameObject* ground = w.CreateObject("Ground");
    throwrace::Shape(*ground, "Sea", Mesh::Plane(), p.water, {0, -0.4f, 0}, {30, 1, 30});
    throwrace::Shape(*ground, "Island", Mesh::Cylinder(), p.sand, {0, -0.3f, 0}, {4.2f, 0.3f, 4.2f});
    throwrace::Shape(*ground, "Grass", Mesh::Cylinder(), p.grass, {0, -0.02f, 0}, {3.4f, 0.05f, 3.4f});
    GameObject* spot = w.CreateObject("PreviewSpot");
    spot->transform()->SetPosition({0, 0, 0});
    // ShowLook hangs the preview figure on this spot and builds none without it.
    door.previewSpot = spot->transform();
}

// Elements get their place for an upright phone when they are made and their place for a wide
// window from WideAt, so a layout change usually means changing both.
void BuildStartMenu(GameObject& canvas, MenuController& mc, FrontDoor& door) {
    GameObject* start = MenuPanel(canvas, "StartMenu", kBack, true);
    mc.startMenu = start;
    mc.startCanvasGrp = start->GetComponent<CanvasGroup>();

    WideAt(*Label(*start, "Title", "ISLE RUSH", {0.5f, 0.5f}, {0, 450}, {520, 110}, 86, kGold)->gameObject(), {0, 320});
    GameObject* badge = Element(*start, "NameBadge", {0.5f, 0.5f}, {0, 370}, {300, 48});
    WideAt(*badge, {0, 250});
    Fill(*badge, kDark);
    auto* userName = Label(*badge, "Name", "Player", {0.5f, 0.5f}, {0, 0}, {290, 48}, 30);

    GameObject* coinBox = Element(*start, "CoinBox", {0.5f, 0.5f}, {0, 310}, {160, 44});
    WideAt(*coinBox, {0, 195});
    throwrace::CoinIcon(*coinBox, {0, 0.5f}, {22, 0}, 34);
    door.coins = Label(*coinBox, "Coins", "0", {0, 0.5f}, {100, 0}, {110, 44}, 32);
    door.coins->alignment = TextAlignment::Left;
    door.coins->wordWrap = false;  // a long count runs on to the right, on one line

    // The mode cards, two by two; on a wide window in a row.
    const Vec2 size{246, 236};
    for (size_t i = 0; i < std::size(kCards); ++i) {
        const ModeCard& m = kCards[i];
        // On a phone the cards stand at x -130 and 130 in rows at y 150 and -100; in a wide window
        // at x -390, -130, 130 and 390. Cards are 246 wide at steps of 260, which leaves gaps of
        // 14. There is room for four: a fifth would land on the third on a phone.
        const float x = (i % 2 == 0 ? -1.f : 1.f) * 130.f;
        const float y = i < 2 ? 150.f : -100.f;
        GameObject* card = Element(*start, std::string("Card") + m.scene, {0.5f, 0.5f}, {x, y}, size);
        WideAt(*card, {(static_cast<float>(i) - 1.5f) * 260.f, 10});
        Fill(*card, m.color, true);
        Label(*card, "Title", m.title, {0.5f, 1}, {0, -44}, {236, 60}, 36);
        // A size still read on a short desktop window, where the menu is drawn smaller; clear of the edges.
        TextLabel* hint = Label(*card, "Hint", m.hint, {0.5f, 0.5f}, {0, 4}, {212, 64}, 23);
        hint->outlineWidth = 1;
        GameObject* pill = Element(*card, "LevelPill", {0.5f, 0}, {0, 40}, {190, 50});
        Fill(*pill, kDark);
        TextLabel* level = Label(*pill, "Level", "LEVEL 1", {0.5f, 0.5f}, {0, 0}, {190, 50}, 32);
        auto* button = card->AddComponent<Button>();
        ClickOnTap(*button);
        // A string of its own, copied into the listener, which uses it long after this loop has
        // ended.
        const std::string scene = m.scene;
        OnTap(button, [scene](FrontDoor& d) { d.OpenMode(scene); });
        // RefreshCards writes the level through this entry, and CardFor finds the button by its
        // scene.
        door.cards.push_back({scene, button, level});
    }

    door.looksButton = MakeButton(*start, "LooksButton", "LOOKS", Color::FromBytes(150, 82, 222), {0.5f, 0.5f}, {-130, -300}, {246, 92}, 38);
    door.settingsButton =
        MakeButton(*start, "SettingsButton", "SETTINGS", Color::FromBytes(90, 100, 130), {0.5f, 0.5f}, {130, -300}, {246, 92}, 38);
    WideAt(*door.looksButton->gameObject(), {-130, -205});
    WideAt(*door.settingsButton->gameObject(), {130, -205});
    WideAt(*Label(*start, "Hint", "Tap a mode to play", {0.5f, 0.5f}, {0, -400}, {500, 44}, 26, Color(1, 1, 1, 0.85f))->gameObject(), {0, -300});
    OnTap(door.looksButton.Get(), [](FrontDoor& d) {
        if (d.menu) d.menu->ShowCharacterHideStart();
    });
    OnTap(door.settingsButton.Get(), [](FrontDoor& d) {
        if (d.menu) d.menu->ShowSettingsMenu();
    });

    // The name shown on the badge and edited in the settings.
    door.name = start->AddComponent<NameChange>([&](NameChange& n) { n.UserName = userName; });
}

void BuildSettings(GameObject& canvas, MenuController& mc, FrontDoor& door) {
    GameObject* settings = MenuPanel(canvas, "SettingsPanel", Color(0.03f, 0.08f, 0.2f, 0.96f), false);
    mc.SettingsPanel = settings;
    mc.SettingsCanvasGrp = settings->GetComponent<CanvasGroup>();
    // A wide window's shorter column holds them closer together.
    WideAt(*Label(*settings, "Title", "SETTINGS", {0.5f, 0.5f}, {0, 440}, {500, 90}, 64, kGold)->gameObject(), {0, 340});

    WideAt(*Label(*settings, "NameCaption", "YOUR NAME", {0.5f, 0.5f}, {0, 335}, {400, 40}, 26, Color(1, 1, 1, 0.8f))->gameObject(), {0, 272});
    GameObject* fieldGo = Element(*settings, "NameField", {0.5f, 0.5f}, {0, 275}, {400, 72});
    WideAt(*fieldGo, {0, 215});
    Fill(*fieldGo, Color(0.95f, 0.95f, 0.97f), true);
    auto* field = fieldGo->AddComponent<InputField>([](InputField& f) { f.characterLimit = 16; });
    TextLabel* typed = Label(*fieldGo, "Text", "", {0.5f, 0.5f}, {0, 0}, {380, 72}, 34, Color(0.1f, 0.1f, 0.15f));
    typed->outlineWidth = 0;
    fieldGo->AddComponent<FieldText>([&](FieldText& t) {
        t.field = field;
        t.label = typed;
        t.placeholder = "Tap to type your name";
    });
    door.nameField = field;
    // The NameChange was made by BuildStartMenu, which therefore has to run first; otherwise the
    // field would stay unconnected to it.
    if (door.name) door.name->UserNameInput = field;
    // Until the player gives a name, the field shows the stand-in one, and typing replaces it
    // rather than adding to it.
    field->selectAllOnFocus = PlayerName("").empty();
    field->onEndEdit.AddListener([](const std::string& text) {
        FrontDoor* d = FrontDoor::Instance();
        if (!d) return;
        // The stand-in left as it was is no name given: nothing is stored, and the modes go on
        // calling the player as they do a player without a name.
        const bool standInKept = PlayerName("").empty() && text == "Player";
        if (d->name && !standInKept) d->name->SetName();
        // Worked out again after each edit, because a name stored just now must not be replaced as
        // a whole at the next tap.
        if (d->nameField) d->nameField->selectAllOnFocus = PlayerName("").empty();
    });
    // The field keeps only what the game can show, and says so when it leaves something out.
    door.nameNote = Label(*settings, "NameNote", "", {0.5f, 0.5f}, {0, 218}, {480, 30}, 20, Color(1, 0.85f, 0.4f));
    WideAt(*door.nameNote->gameObject(), {0, 165});
    field->onValueChanged.AddListener([](const std::string& now) {
        FrontDoor* d = FrontDoor::Instance();
        if (!d || !d->nameField) return;
        const std::string kept = DrawableText(now);
        if (kept == now) return;
        // Put back without notifying, so this listener does not run again for its own correction.
        // The note below then stays up through later good edits, until BACK clears it.
        d->nameField->SetTextWithoutNotify(kept);
        if (d->nameNote) d->nameNote->SetText("Letters the game cannot show were left out");
    });

    door.soundButton = MakeButton(*settings, "SoundButton", "SOUND: ON", colors::Continue, {0.5f, 0.5f}, {0, 150}, {400, 86}, 38);
    WideAt(*door.soundButton->gameObject(), {0, 100});
    // Needs MakeButton to name its label's object "Text"; the result is used without a check.
    door.soundLabel = door.soundButton->transform()->Find("Text")->GetComponent<TextLabel>();
    OnTap(door.soundButton.Get(), [](FrontDoor& d) { d.ToggleSound(); });

    door.volumeLabel = Label(*settings, "VolumeCaption", "VOLUME 100%", {0.5f, 0.5f}, {0, 55}, {400, 44}, 30);
    WideAt(*door.volumeLabel->gameObject(), {0, 32});
    GameObject* barGo = Element(*settings, "VolumeBar", {0.5f, 0.5f}, {0, 0}, {300, 40});
    WideAt(*barGo, {0, -22});
    Fill(*barGo, Color(0, 0, 0, 0.5f), true);
    GameObject* fillGo = Element(*barGo, "Fill", {0.5f, 0.5f}, {0, 0}, {300, 40});
    Image* fill = Fill(*fillGo, kGold);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    // The slider draws its value through this image, which is why the image is of the filled,
    // horizontal kind.
    auto* slider = barGo->AddComponent<Slider>([&](Slider& s) { s.fillImage = fill; });
    slider->onValueChanged.AddListener([](float v) {
        if (FrontDoor* d = FrontDoor::Instance()) d->SetVolume(v);
    });
    barGo->AddComponent<SliderDrag>([&](SliderDrag& d) { d.slider = slider; });
    door.volume = slider;
    door.volumeDown = MakeButton(*settings, "VolumeDown", "-", Color::FromBytes(90, 100, 130), {0.5f, 0.5f}, {-200, 0}, {70, 60}, 44);
    door.volumeUp = MakeButton(*settings, "VolumeUp", "+", Color::FromBytes(90, 100, 130), {0.5f, 0.5f}, {200, 0}, {70, 60}, 44);
    WideAt(*door.volumeDown->gameObject(), {-200, -22});
    WideAt(*door.volumeUp->gameObject(), {200, -22});
    OnTap(door.volumeDown.Get(), [](FrontDoor& d) { d.StepVolume(-kVolumeStep); });
    OnTap(door.volumeUp.Get(), [](FrontDoor& d) { d.StepVolume(kVolumeStep); });

    door.resetButton = MakeButton(*settings, "ResetButton", "RESET PROGRESS", colors::Retry, {0.5f, 0.5f}, {0, -130}, {400, 86}, 34);
    OnTap(door.resetButton.Get(), [](FrontDoor& d) { d.AskReset(); });
    door.resetDone = Label(*settings, "ResetDone", "", {0.5f, 0.5f}, {0, -205}, {480, 40}, 24, Color(1, 1, 1, 0.85f));
    WideAt(*door.resetButton->gameObject(), {0, -112});
    WideAt(*door.resetDone->gameObject(), {0, -180});

    door.settingsBack = MakeButton(*settings, "SettingsBack", "BACK", colors::Play, {0.5f, 0.5f}, {0, -400}, {320, 100}, 44);
    WideAt(*door.settingsBack->gameObject(), {0, -305});
    OnTap(door.settingsBack.Get(), [](FrontDoor& d) {
        // An edit still open is ended before the panel is hidden. A field left with the focus
        // would also make FrontDoor::Update ignore Escape from then on.
        if (d.nameField && d.nameField->isFocused()) d.nameField->EndEdit();
        if (d.nameNote) d.nameNote->SetText("");
        if (d.menu) d.menu->HideSettingsMenu();
    });

    // The question before progress is lost: over the whole panel, so nothing else takes a tap.
    GameObject* confirm = Panel(*settings, "ConfirmReset", Color(0, 0, 0, 0.75f), false);
    GameObject* box = Element(*confirm, "Box", {0.5f, 0.5f}, {0, 0}, {460, 400});
    Fill(*box, Color::FromBytes(30, 40, 70), true);
    Label(*box, "Question", "Start every mode again from level 1?", {0.5f, 0.5f}, {0, 110}, {420, 110}, 34);
    door.confirmYes = MakeButton(*box, "ConfirmYes", "YES, RESET", colors::Retry, {0.5f, 0.5f}, {0, -20}, {320, 86}, 36);
    door.confirmNo = MakeButton(*box, "ConfirmNo", "NO", Color::FromBytes(90, 100, 130), {0.5f, 0.5f}, {0, -130}, {320, 86}, 36);
    OnTap(door.confirmYes.Get(), [](FrontDoor& d) { d.ConfirmReset(); });
    OnTap(door.confirmNo.Get(), [](FrontDoor& d) { d.CancelReset(); });
    door.confirmPanel = confirm;
}

void BuildLooks(GameObject& canvas, MenuController& mc, FrontDoor& door) {
    // See-through in the middle, where the figure turns on its island.
    GameObject* looks = MenuPanel(canvas, "CharacterPanel", Color(0.03f, 0.08f, 0.2f, 0.15f), false);
    mc.CharacterPanel = looks;
    mc.CharacterCanvasGrp = looks->GetComponent<CanvasGroup>();
    GameObject* top = Element(*looks, "Top", {0.5f, 1}, {0, -235}, {2400, 470});
    // A wide window's shorter column: the band ends at its middle, over the figure's head.
    WideAt(*top, {0, -165});
    Fill(*top, Color(0.03f, 0.08f, 0.2f, 0.8f));
    WideAt(*Label(*looks, "Title", "LOOKS", {0.5f, 0.5f}, {0, 470}, {500, 90}, 64, kGold)->gameObject(), {0, 340});

    const auto all = PlayerLooks();
    for (size_t i = 0; i < all.size(); ++i) {
        // Three looks to a row. Look 4 is in the middle column (4 % 3 = 1, so x = 0) of the lower
        // row, at y 205 on a phone and 105 in a wide window. There is room for six; a seventh
        // would cover look 3.
        const float x = (static_cast<float>(i % 3) - 1.f) * 165.f;
        const float y = i < 3 ? 340.f : 205.f;
        const Vec2 wide{x, i < 3 ? 235.f : 105.f};
        // Larger than the swatch by 8 on each side (156 against 140, 122 against 106), so the
        // chosen look gets a white border. All frames are built switched on, and ShowLook turns
        // off those not chosen.
        GameObject* frame = Element(*looks, "Chosen" + std::to_string(i), {0.5f, 0.5f}, {x, y}, {156, 122});
        WideAt(*frame, wide);
        Fill(*frame, Color::White());
        GameObject* swatch = Element(*looks, std::string("Look") + all[i].name, {0.5f, 0.5f}, {x, y}, {140, 106});
        WideAt(*swatch, wide);
        Fill(*swatch, all[i].cloth, true);
        Label(*swatch, "Name", all[i].name, {0.5f, 0.5f}, {0, 14}, {136, 40}, 26);
        // Whatever hat is neither None nor Cap is labelled as a top hat, so a new kind of hat
        // needs a text of its own here.
        if (all[i].hat != Hat::None)
            Label(*swatch, "Hat", all[i].hat == Hat::Cap ? "+ CAP" : "+ TOP HAT", {0.5f, 0.5f}, {0, -24}, {136, 30}, 19);
        auto* button = swatch->AddComponent<Button>();
        ClickOnTap(*button);
        const int look = static_cast<int>(i);
        OnTap(button, [look](FrontDoor& d) { d.ChooseLook(look); });
        // Button and frame are added together in the order of PlayerLooks, which keeps one number
        // good for all three lists; ShowLook depends on that.
        door.lookButtons.push_back(button);
        door.lookFrames.push_back(frame);
    }
    WideAt(*Label(*looks, "Hint", "Worn in every mode", {0.5f, 0.5f}, {0, 135}, {500, 40}, 26)->gameObject(), {0, 25});
    door.looksBack = MakeButton(*looks, "LooksBack", "BACK", colors::Play, {0.5f, 0.5f}, {0, -470}, {320, 100}, 44);
    WideAt(*door.looksBack->gameObject(), {0, -330});
    OnTap(door.looksBack.Get(), [](FrontDoor& d) {
        if (d.menu) d.menu->HideCharacterShowStart();
    });
}

void BuildLoading(MenuController& mc, FrontDoor& door) {
    // A canvas apart from the menu's, so fading or hiding the menu's panels does not touch the
    // loading screen.
    GameObject* canvas = CanvasObject("Loading", 30);
    canvas->GetComponent<Canvas>()->matchWidthOrHeight = 1;
    canvas->AddComponent<WideWindowHud>([](WideWindowHud& w) { w.phoneReference = kReference; });
    GameObject* loading = Panel(*canvas, "LoadingScreen", Color::FromBytes(14, 30, 66), false);
    mc.LoadingCanvas = loading;
    mc.LoadingCanvGrp = loading->GetComponent<CanvasGroup>();
    WideAt(*Label(*loading, "Game", "ISLE RUSH", {0.5f, 0.5f}, {0, 330}, {520, 90}, 60, kGold)->gameObject(), {0, 300});
    door.loadingTitle = Label(*loading, "Mode", "", {0.5f, 0.5f}, {0, 110}, {520, 80}, 56);
    WideAt(*door.loadingTitle->gameObject(), {0, 170});
    WideAt(*Label(*loading, "Caption", "LOADING", {0.5f, 0.5f}, {0, 30}, {400, 44}, 30, Color(1, 1, 1, 0.8f))->gameObject(), {0, 95});
    GameObject* back = Element(*loading, "Bar", {0.5f, 0.5f}, {0, -40}, {420, 40});
    WideAt(*back, {0, 35});
    Fill(*back, Color(0, 0, 0, 0.45f));
    GameObject* fillGo = Element(*back, "Fill", {0.5f, 0.5f}, {0, 0}, {420, 40});
    Image* fill = Fill(*fillGo, kGold);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    door.loadingFill = fill;
    TextLabel* percent = Label(*loading, "Percent", "0%", {0.5f, 0.5f}, {0, -105}, {300, 56}, 40);
    door.loadingHint = Label(*loading, "Hint", "", {0.5f, 0.5f}, {0, -250}, {460, 80}, 28, Color(1, 1, 1, 0.85f));
    WideAt(*percent->gameObject(), {0, -30});
    WideAt(*door.loadingHint->gameObject(), {0, -165});
    // The loader sits on the loading panel itself, which starts hidden, so it does not run until
    // the panel is shown. OpenMode has given it the scene's name by then.
    door.loader = loading->AddComponent<ChangeSceneAsyncImg>([&](ChangeSceneAsyncImg& l) {
        l.loadingUI = loading;
        l.loadingProgbar = fill;
        l.loadingText = percent;
        l.sceneName = "";
    });
}

}  // namespace

void BuildMenuScene(World& world) {
    BuildWorld(world, *world.CreateObject("FrontDoorHolder")->AddComponent<FrontDoor>());
    // Instance is used without a check, so adding the component above must already have registered
    // the door.
    FrontDoor& door = *FrontDoor::Instance();
    GameObject* managers = world.CreateObject("Managers");
    auto* mc = managers->AddComponent<MenuController>();
    door.menu = mc;
    world.GetSystem<SoundRequests>().PlayMusic(sounds::MenuMusic);

    GameObject* canvas = CanvasObject("Menu", 10);
    // Laid out for a phone held upright and scaled with the height; a wide window shows a shorter
    // column in its middle, read at the phone's letter sizes, the mode cards in a row.
    canvas->GetComponent<Canvas>()->matchWidthOrHeight = 1;
    canvas->AddComponent<WideWindowHud>([](WideWindowHud& w) { w.phoneReference = kReference; });
    // The start menu comes before the settings, which connect their name field to the NameChange
    // made here.
    BuildStartMenu(*canvas, *mc, door);
    BuildSettings(*canvas, *mc, door);
    BuildLooks(*canvas, *mc, door);
    BuildLoading(*mc, door);
}

std::vector<SceneMoment> MenuMoments() {
    using autoplay::PanelShown;
    // Each name is what a picture is asked for by, and the autoplayer asks for "menu", "settings"
    // and "looks" in the same spelling. The number is how many frames the test must hold; it has
    // to stay below the autoplayer's pictureFrames (24 against 20 at most here), or the screen
    // would be left too early.
    return {
        {"menu", 10,
         [](World&) {
             FrontDoor* d = FrontDoor::Instance();
             if (!d || !d->menu) return false;
             const MenuController& m = *d->menu;
             // The start menu has to be alone: a panel that is active at all, even one still
             // fading, rules the picture out.
             return PanelShown(m.startMenu) && !m.SettingsPanel->activeSelf() && !m.CharacterPanel->activeSelf() &&
                    !m.LoadingCanvas->activeSelf();
         }},
        // The load under way: served and moving, not yet ready. A mode is prepared in a few frames,
        // so the first frame that shows some progress is taken.
        {"loading", 1,
         [](World&) {
             FrontDoor* d = FrontDoor::Instance();
             // Without a load operation there is no progress to look at, so the moment has not
             // come.
             if (!d || !d->menu || !d->loader || !d->loader->sceneAO) return false;
             const SceneLoadOperation& op = *d->loader->sceneAO;
             return PanelShown(d->menu->LoadingCanvas) && !op.isDone && op.progress > 0 &&
                    op.progress < SceneLoading::ReadyProgress;
         }},
        {"settings", 10,
         [](World&) {
             FrontDoor* d = FrontDoor::Instance();
             return d && d->menu && PanelShown(d->menu->SettingsPanel);
         }},
        {"looks", 20,
         [](World&) {
             FrontDoor* d = FrontDoor::Instance();
             return d && d->menu && PanelShown(d->menu->CharacterPanel);
         }},
    };
}

}  // namespace isle::menu
