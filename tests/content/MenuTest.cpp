// The front door as a player meets it: the cards with each mode's level, a tap that brings up the
// loading screen for that mode, the settings panel (name, sound, volume, a reset that asks first),
// the looks worn afterwards by every mode's player, damaged settings, and the menu's own player.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "content/BuiltInScenes.h"
#include "content/PlayerLook.h"
#include "content/PlayerName.h"
#include "content/SceneNames.h"
#include "content/autoplay/FrontDoor.h"
#include "content/autoplay/Moments.h"
#include "content/bombdrive/BombDriveScene.h"
#include "content/bombdrive/Levels.h"
#include "content/crowdrun/CrowdRules.h"
#include "content/menu/MenuAutoPlayer.h"
#include "content/menu/MenuScene.h"
#include "content/throwrace/Levels.h"
#include "content/throwrace/ThrowRaceScene.h"
#include "content/tuberun/Track.h"
#include "content/tuberun/TubeRunScene.h"
#include "engine/CanvasGroup.h"
#include "engine/GuiSystem.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/SceneLoading.h"
#include "engine/Settings.h"
#include "framework/SoundRequests.h"
#include "game/core/MyGameManager.h"
#include "game/ui/ChangeSceneAsync.h"
#include "game/ui/MenuController.h"
#include "game/ui/NameChange.h"
#include "game/ui/TextFit.h"
#include "support/SceneWorld.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

using menu::FrontDoor;

struct Menu {
    test::TestWorld w;
    SceneRegistry registry;
    std::vector<std::shared_ptr<SceneLoadOperation>> loads;

    explicit Menu(test::TestWorldOptions o = {}, std::function<void(SettingsStore&)> before = {}) : w(o) {
        if (before) before(w.settings());
        RegisterBuiltInScenes(registry);
        EXPECT_TRUE(registry.Build(kMenuSceneName, w.world()));
    }
    FrontDoor& door() { return *FrontDoor::Instance(); }
    MenuController& mc() { return *door().menu; }

    // Stands in for the shell: takes the loads the menu asks for.
    void Serve() {
        for (auto& op : w->GetSystem<SceneLoading>().TakeRequests()) loads.push_back(op);
    }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            w.Step();
            Serve();
        }
        return done();
    }
    static bool Shown(GameObject* go) { return go && go->activeInHierarchy() && CanvasGroup::EffectiveAlpha(go) >= 0.99f; }
    // Waits for the control's panel to be fully shown, then taps it as a finger would.
    void Tap(Component* control) {
        ASSERT_NE(control, nullptr);
        GameObject* go = control->gameObject();
        ASSERT_TRUE(StepUntil([&] { return Shown(go); }, 5)) << go->name << " never came up";
        w.Tap(go->GetComponent<RectTransform>()->ScreenRect().center());
    }
    std::string Level(std::string_view scene) { return door().CardFor(scene)->level->text; }
};

TEST(Menu, TheStartMenuFadesInAndEachCardShowsTheLevelReachedInItsMode) {
    Menu m({}, [](SettingsStore& s) {
        s.SetInt(MyGameManager::MaxPassedLevel_PPK, 2);
        s.SetInt(bombdrive::MaxPassedLevel_PPK, 5);
        s.SetString(tuberun::kLevelKey, "seven");  // damaged: read as nothing stored
        s.SetInt(crowdrun::kLevelKey, -4);         // below the first level
        s.SetInt("MyCoins", 37);
    });
    m.w.Step();
    EXPECT_LT(m.mc().startCanvasGrp->alpha, 0.1f);
    m.w.StepSeconds(1.4f);
    EXPECT_TRUE(Menu::Shown(m.mc().startMenu.Get()));

    EXPECT_EQ(m.Level(throwrace::kSceneName), "LEVEL 3");
    EXPECT_EQ(m.Level(tuberun::kSceneName), "LEVEL 1");
    EXPECT_EQ(m.Level(bombdrive::kSceneName), "LEVEL 6");
    EXPECT_EQ(m.Level(crowdrun::kSceneName), "LEVEL 1");
    EXPECT_EQ(m.door().coins->text, "37");
}

// Every level of a mode won: its card shows the last level, which is what the mode plays again.
TEST(Menu, ACardNeverShowsALevelPastItsModesLast) {
    Menu m({}, [](SettingsStore& s) {
        s.SetInt(MyGameManager::MaxPassedLevel_PPK, static_cast<int>(throwrace::LevelTable().size()));
        s.SetInt(tuberun::kLevelKey, 40);
        s.SetInt(bombdrive::MaxPassedLevel_PPK, static_cast<int>(bombdrive::DriveLevels().size()) - 1);
    });
    m.w.StepSeconds(1.4f);
    EXPECT_EQ(m.Level(throwrace::kSceneName), "LEVEL " + std::to_string(throwrace::LevelTable().size()));
    EXPECT_EQ(m.Level(tuberun::kSceneName), "LEVEL " + std::to_string(tuberun::LevelTable().size()));
    EXPECT_EQ(m.Level(bombdrive::kSceneName), "LEVEL " + std::to_string(bombdrive::DriveLevels().size()));
    EXPECT_EQ(m.Level(crowdrun::kSceneName), "LEVEL 1");
}

TEST(Menu, ACardTapBringsUpTheLoadingScreenForThatModeWithItsProgress) {
    for (const char* scene : {throwrace::kSceneName, tuberun::kSceneName, bombdrive::kSceneName, crowdrun::kSceneName}) {
        SCOPED_TRACE(scene);
        Menu m;
        m.Tap(m.door().CardFor(scene)->button.Get());
        ASSERT_TRUE(m.StepUntil([&] { return !m.loads.empty(); }, 3));
        ASSERT_EQ(m.loads.size(), 1u);
        SceneLoadOperation& op = *m.loads[0];
        EXPECT_EQ(op.sceneName, scene);
        EXPECT_TRUE(op.allowSceneActivation);  // no key to press on a phone: the mode comes in when ready
        EXPECT_TRUE(Menu::Shown(m.mc().LoadingCanvas.Get()));

        op.progress = 0.42f;
        m.w.Step();
        EXPECT_FLOAT_EQ(m.door().loadingFill->fillAmount, 0.42f);
        EXPECT_EQ(m.door().loader->loadingText->text, "42%");

        // The loading screen covers the cards: another tap asks for nothing more.
        m.w.Tap(m.door().CardFor(throwrace::kSceneName)->button->GetComponent<RectTransform>()->ScreenRect().center());
        m.w.StepSeconds(2);
        m.Serve();
        EXPECT_EQ(m.loads.size(), 1u);
    }
}

TEST(Menu, TheSettingsPanelKeepsTheNameTheSoundAndTheVolume) {
    Menu m;
    m.Tap(m.door().settingsButton.Get());
    FrontDoor& d = m.door();
    EXPECT_EQ(d.nameField->text, "Player");

    // The name: tap the field, clear it, type, confirm.
    m.Tap(d.nameField.Get());
    m.w.Step();
    ASSERT_TRUE(d.nameField->isFocused());
    for (int i = 0; i < 6; ++i) {
        m.w.Key(Key::Backspace, true);
        m.w.Step();
        m.w.Key(Key::Backspace, false);
        m.w.Step();
    }
    m.w->GetSystem<GuiSystem>().TypeText("Ana Lee");
    m.w.Key(Key::Return, true);
    m.w.Step();
    m.w.Key(Key::Return, false);
    m.w.Step();
    EXPECT_EQ(Settings::GetString(NameChange::CurPlayer_PPK), "Ana Lee");
    EXPECT_EQ(m.w->Find("NameBadge")->transform()->Find("Name")->GetComponent<TextLabel>()->text, "Ana Lee");

    // Sound off and on again.
    m.Tap(d.soundButton.Get());
    m.w.Step();
    EXPECT_EQ(Settings::GetInt(SoundOn_PPK, 1), 0);
    EXPECT_EQ(d.soundLabel->text, "SOUND: OFF");
    EXPECT_FALSE(SoundSettings::Read(m.w.settings()).on);
    m.Tap(d.soundButton.Get());
    m.w.Step();
    EXPECT_EQ(Settings::GetInt(SoundOn_PPK, 0), 1);

    // Volume: two taps down from full, then a press on the bar a quarter of the way along.
    m.Tap(d.volumeDown.Get());
    m.w.Step();
    m.Tap(d.volumeDown.Get());
    m.w.Step();
    EXPECT_FLOAT_EQ(Settings::GetFloat(MasterVolume_PPK, 1), 0.8f);
    EXPECT_EQ(d.volumeLabel->text, "VOLUME 80%");
    const Rect bar = d.volume->GetComponent<RectTransform>()->ScreenRect();
    m.w.Press({bar.x + bar.width * 0.25f, bar.center().y});
    m.w.Step();
    m.w.Release();
    m.w.Step();
    EXPECT_NEAR(Settings::GetFloat(MasterVolume_PPK, 1), 0.25f, 0.01f);
    EXPECT_EQ(d.volumeLabel->text, "VOLUME 25%");

    // Back: the panel fades out and the start menu comes again.
    m.Tap(d.settingsBack.Get());
    EXPECT_TRUE(m.StepUntil([&] { return !m.mc().SettingsPanel->activeSelf() && Menu::Shown(m.mc().startMenu.Get()); }, 3));

    // A new launch reads what was kept.
    m.w.settings().Save();
    m.w.ReopenSettings();
    EXPECT_EQ(Settings::GetString(NameChange::CurPlayer_PPK), "Ana Lee");
    EXPECT_NEAR(Settings::GetFloat(MasterVolume_PPK, 1), 0.25f, 0.01f);
}

TEST(Menu, ResetAsksFirstAndOnlyAConfirmSendsEveryModeBackToTheFirstLevel) {
    Menu m({}, [](SettingsStore& s) {
        s.SetInt(MyGameManager::MaxPassedLevel_PPK, 4);
        s.SetInt(tuberun::kLevelKey, 2);
        s.SetInt(bombdrive::MaxPassedLevel_PPK, 3);
        s.SetInt(crowdrun::kLevelKey, 1);
        s.SetInt("MyCoins", 12);
        s.Save();
    });
    FrontDoor& d = m.door();
    m.Tap(d.settingsButton.Get());
    m.Tap(d.resetButton.Get());
    ASSERT_TRUE(m.StepUntil([&] { return Menu::Shown(d.confirmPanel.Get()); }, 2));
    EXPECT_EQ(Settings::GetInt(MyGameManager::MaxPassedLevel_PPK), 4);  // asked, not done

    // The question covers the panel: the back button under it takes no tap.
    m.w.Tap(d.settingsBack->GetComponent<RectTransform>()->ScreenRect().center());
    m.w.StepSeconds(0.5f);
    EXPECT_TRUE(Menu::Shown(m.mc().SettingsPanel.Get()));
    m.Tap(d.confirmNo.Get());
    ASSERT_TRUE(m.StepUntil([&] { return !d.confirmPanel->activeSelf(); }, 2));
    EXPECT_EQ(Settings::GetInt(MyGameManager::MaxPassedLevel_PPK), 4);
    EXPECT_EQ(Settings::GetInt(tuberun::kLevelKey), 2);

    m.Tap(d.resetButton.Get());
    m.Tap(d.confirmYes.Get());
    m.w.Step();
    for (const menu::ModeCard& c : menu::ModeCards()) {
        EXPECT_EQ(Settings::GetInt(c.levelKey, 0), 0) << c.levelKey;
        EXPECT_EQ(m.Level(c.scene), "LEVEL 1") << c.scene;
    }
    EXPECT_EQ(Settings::GetInt("MyCoins"), 12);  // progress, not the purse
    // The file on disk still said level 4; a new launch starts from the first level all the same.
    m.w.ReopenSettings();
    for (const menu::ModeCard& c : menu::ModeCards()) EXPECT_EQ(Settings::GetInt(c.levelKey, 0), 0) << c.levelKey;
}

// The colours worn under the player's object in a built scene.
bool Wears(GameObject* root, const Color& cloth) {
    std::vector<MeshRenderer*> renderers;
    root->GetComponentsInChildren<MeshRenderer>(renderers, true);
    for (MeshRenderer* r : renderers)
        for (const MaterialRef& mat : r->sharedMaterials)
            if (mat && mat->color == cloth) return true;
    return false;
}

Transform* Named(GameObject* root, std::string_view name) {
    std::vector<Transform*> all;
    root->GetComponentsInChildren<Transform>(all, true);
    for (Transform* t : all)
        if (t->gameObject()->name == name) return t;
    return nullptr;
}
bool HasHat(GameObject* root) { return Named(root, "Hat") != nullptr; }

GameObject* PlayerOf(World& w, std::string_view scene) {
    // The tube race's runner comes out of the pool at the level's start; the others stand from the start.
    for (auto& go : w.Objects())
        if (go->name == "Player" && (scene != tuberun::kSceneName || go->activeInHierarchy())) return go.get();
    return nullptr;
}

// Escape on a panel is its way back, and the game goes on; on the first screen it is left to the game,
// which ends there (the shell quits on an Escape nobody took).
TEST(Menu, EscapeOnAPanelGoesBackAndOnlyTheFirstScreenLeavesItToTheGame) {
    struct Case {
        const char* where;
        bool settings, question, looks;
    };
    for (const Case c : {Case{"the first screen", false, false, false}, Case{"the settings", true, false, false},
                         Case{"the reset question", true, true, false}, Case{"the looks", false, false, true}}) {
        SCOPED_TRACE(c.where);
        Menu m({}, [](SettingsStore& s) {
            s.SetInt(MyGameManager::MaxPassedLevel_PPK, 4);
            s.Save();
        });
        FrontDoor& d = m.door();
        ASSERT_TRUE(m.StepUntil([&] { return Menu::Shown(m.mc().startMenu.Get()); }, 3));
        if (c.settings) m.Tap(d.settingsButton.Get());
        if (c.question) {
            m.Tap(d.resetButton.Get());
            ASSERT_TRUE(m.StepUntil([&] { return Menu::Shown(d.confirmPanel.Get()); }, 2));
        }
        if (c.looks) m.Tap(d.looksButton.Get());
        GameObject* panel = c.question ? d.confirmPanel.Get()
                            : c.settings ? m.mc().SettingsPanel.Get()
                            : c.looks    ? m.mc().CharacterPanel.Get()
                                         : nullptr;
        if (panel) {
            ASSERT_TRUE(m.StepUntil([&] { return Menu::Shown(panel); }, 3));
        }
        auto& gui = m.w->GetSystem<GuiSystem>();
        m.w.Key(Key::Escape, true);
        m.w.Step();
        EXPECT_EQ(gui.EscapeTaken(), panel != nullptr) << "taken by the panel, so the game goes on";
        m.w.Step(3);
        EXPECT_EQ(gui.EscapeTaken(), panel != nullptr) << "while it is held";
        m.w.Key(Key::Escape, false);
        m.w.Step();
        EXPECT_FALSE(gui.EscapeTaken());
        if (!panel) continue;
        EXPECT_TRUE(m.StepUntil([&] { return !panel->activeSelf(); }, 2)) << "the panel went away";
        if (c.question) {
            EXPECT_TRUE(Menu::Shown(m.mc().SettingsPanel.Get())) << "back to the settings, one step";
            EXPECT_EQ(Settings::GetInt(MyGameManager::MaxPassedLevel_PPK), 4) << "nothing reset";
        } else {
            EXPECT_TRUE(m.StepUntil([&] { return Menu::Shown(m.mc().startMenu.Get()); }, 3)) << "the first screen";
        }
    }
}

TEST(Menu, TheChosenLookIsKeptAndWornByThePlayerInEveryMode) {
    test::TempDir data;
    const auto looks = PlayerLooks();
    {
        Menu m({.dataDir = data.path()});
        m.Tap(m.door().looksButton.Get());
        m.Tap(m.door().lookButtons[5].Get());  // dark, with a top hat
        m.w.Step();
        EXPECT_EQ(Settings::GetInt(PlayerLook_PPK), 5);
        EXPECT_TRUE(m.door().lookFrames[5]->activeSelf());
        EXPECT_FALSE(m.door().lookFrames[0]->activeSelf());
        ASSERT_TRUE(m.door().preview);
        EXPECT_TRUE(Wears(m.door().preview.Get(), looks[5].cloth));
        EXPECT_TRUE(HasHat(m.door().preview.Get()));
        m.Tap(m.door().looksBack.Get());
        EXPECT_TRUE(m.StepUntil([&] { return Menu::Shown(m.mc().startMenu.Get()); }, 3));
    }
    struct Case {
        const char* scene;
        bool hat;
    };
    for (Case c : {Case{throwrace::kSceneName, true}, Case{tuberun::kSceneName, true}, Case{crowdrun::kSceneName, true},
                   Case{bombdrive::kSceneName, false}}) {
        SCOPED_TRACE(c.scene);
        test::TestWorld w({.dataDir = data.path()});
        SceneRegistry registry;
        RegisterBuiltInScenes(registry);
        ASSERT_TRUE(registry.Build(c.scene, w.world()));
        w.Step(3);
        GameObject* player = PlayerOf(w.world(), c.scene);
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(Wears(player, looks[5].cloth));
        EXPECT_EQ(HasHat(player), c.hat);
        // The leader's crown floats clear of the hat, not inside it.
        if (Transform* crown = Named(player, "Crown"); crown && c.hat) {
            EXPECT_GT(crown->Position().y, Named(player, "Hat")->Position().y + 0.35f);
        }
    }
}

// What a name stored under CurPlayer becomes on the menu's badge and for the player in every mode:
// as typed, cut to one line with dots, or the mode's own "YOU" when there is no usable name.
TEST(Menu, TheStoredNameIsThePlayersInEveryModeOnOneLine) {
    struct Case {
        std::function<void(SettingsStore&)> store;
        std::string badge;  // without the dots when cut
        std::string inModes;
        bool cut;
    };
    const std::string longName = "Maximiliana Featherstonehaugh the Third";
    const Case cases[] = {
        {[](SettingsStore& s) { s.SetString(NameChange::CurPlayer_PPK, "Zed"); }, "Zed", "Zed", false},
        {[&](SettingsStore& s) { s.SetString(NameChange::CurPlayer_PPK, longName); }, "Maximiliana", "Max", true},
        {[](SettingsStore& s) { s.SetString(NameChange::CurPlayer_PPK, "WWWWWWWWWWWWWWWW"); }, "WWWW", "WW", true},
        {[](SettingsStore& s) { s.SetString(NameChange::CurPlayer_PPK, "  "); }, "  ", "YOU", false},
        // Edited by hand: control characters and line breaks are left out on the plate as in the modes.
        {[](SettingsStore& s) { s.SetString(NameChange::CurPlayer_PPK, "A\aB\nC\tD"); }, "ABCD", "ABCD", false},
        {[](SettingsStore& s) { s.SetInt(NameChange::CurPlayer_PPK, 7); }, "Player", "YOU", false},
        {[](SettingsStore&) {}, "Player", "YOU", false},
    };
    for (const Case& c : cases) {
        test::TempDir data;
        {
            Menu m({.dataDir = data.path()}, c.store);
            m.w.Step();
            TextLabel* badge = m.w->Find("NameBadge")->transform()->Find("Name")->GetComponent<TextLabel>();
            SCOPED_TRACE(badge->text);
            EXPECT_EQ(badge->text.rfind(c.badge, 0), 0u);
            EXPECT_EQ(badge->text.ends_with("..."), c.cut);
            EXPECT_LE(TextWidth(badge->text, badge->fontSize), badge->GetComponent<RectTransform>()->sizeDelta.x);
            m.w.settings().Save();
        }
        for (const char* scene : {throwrace::kSceneName, tuberun::kSceneName, bombdrive::kSceneName, crowdrun::kSceneName}) {
            SCOPED_TRACE(std::string(scene) + " " + c.inModes);
            test::TestWorld w({.dataDir = data.path()});
            SceneRegistry registry;
            RegisterBuiltInScenes(registry);
            ASSERT_TRUE(registry.Build(scene, w.world()));
            w.Step(3);
            bool found = false;
            for (auto& go : w->Objects()) {
                auto* l = go->GetComponent<TextLabel>();
                if (!l || l->text.rfind(c.inModes, 0) != 0 || l->text.ends_with("...") != c.cut) continue;
                if (c.cut) {
                    EXPECT_LT(l->text.size(), longName.size());
                    if (auto* rt = l->GetComponent<RectTransform>(); rt && !l->worldSpace) {
                        EXPECT_LE(TextWidth(l->text, l->fontSize), rt->sizeDelta.x) << l->text;
                    }
                }
                found = true;
            }
            EXPECT_TRUE(found) << "no label for the player";
        }
    }
}

// One name a mode wherever a player reads it: the card tapped, the loading screen, the mode's own
// start screen.
TEST(Menu, EachModeIsNamedTheSameOnItsCardItsLoadingScreenAndItsStartScreen) {
    for (const char* scene : {throwrace::kSceneName, tuberun::kSceneName, bombdrive::kSceneName, crowdrun::kSceneName}) {
        SCOPED_TRACE(scene);
        std::string onCard, loading;
        {
            Menu m;
            m.w.Step();
            Button* card = m.door().CardFor(scene)->button.Get();
            onCard = card->transform()->Find("Title")->GetComponent<TextLabel>()->text;
            m.Tap(card);
            m.StepUntil([&] { return !m.door().loadingTitle->text.empty(); }, 2);
            loading = m.door().loadingTitle->text;
        }
        test::SceneWorld mode(scene);
        mode.w.Step();
        GameObject* title = mode.Find("Title", mode.Find("StartScreen"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetComponent<TextLabel>()->text, onCard);
        EXPECT_EQ(loading, onCard);
    }
}

// The looks panel shows the figure from the front: it turns to and fro, its face always towards
// the camera, also after another look is chosen.
TEST(Menu, TheLooksPreviewFacesThePlayer) {
    Menu m;
    m.Tap(m.door().looksButton.Get());
    const Vec3 eye = m.w->Find("Main Camera")->transform()->Position();
    float least = 1;
    for (int frame = 0; frame < 600; ++frame) {
        if (frame == 200) m.Tap(m.door().lookButtons[2].Get());
        m.w.Step();
        ASSERT_TRUE(m.door().preview);
        Transform* figure = m.door().preview->transform();
        Vec3 toEye = eye - figure->Position();
        toEye.y = 0;
        Vec3 facing = figure->Forward();
        facing.y = 0;
        least = std::min(least, glm::dot(glm::normalize(facing), glm::normalize(toEye)));
    }
    EXPECT_GT(least, std::cos(glm::radians(40.f)));
}

// Letters the game font cannot draw are not taken into the name, and the panel says so; accented
// Latin letters are kept as typed.
TEST(Menu, TheNameFieldKeepsOnlyWhatTheGameCanShowAndSaysSo) {
    struct Case {
        const char* typed;
        const char* kept;
        bool noted;
    };
    for (Case c : {Case{"Zo\xC3\xAB \xC3\x91" "and\xC3\xBA", "Zo\xC3\xAB \xC3\x91" "and\xC3\xBA", false},
                   Case{"Ann \xE6\x97\xA5\xE6\x9C\xAC", "Ann ", true}, Case{"\xF0\x9F\x98\x80" "Bo", "Bo", true}}) {
        SCOPED_TRACE(c.kept);
        Menu m;
        m.Tap(m.door().settingsButton.Get());
        FrontDoor& d = m.door();
        m.Tap(d.nameField.Get());
        m.w.Step();
        for (int i = 0; i < 6; ++i) {
            m.w.Key(Key::Backspace, true);
            m.w.Step();
            m.w.Key(Key::Backspace, false);
            m.w.Step();
        }
        m.w->GetSystem<GuiSystem>().TypeText(c.typed);
        m.w.Step();
        EXPECT_EQ(d.nameField->text, c.kept);
        EXPECT_EQ(!d.nameNote->text.empty(), c.noted);
        m.w.Key(Key::Return, true);
        m.w.Step();
        m.w.Key(Key::Return, false);
        m.w.Step();
        EXPECT_EQ(Settings::GetString(NameChange::CurPlayer_PPK), c.kept);
    }
}

// Holding BackSpace clears the name as on any desktop, and the arrows put a missed letter in.
TEST(Menu, HoldingBackSpaceClearsTheNameAndTheArrowsMoveTheCaret) {
    Menu m;
    m.Tap(m.door().settingsButton.Get());
    FrontDoor& d = m.door();
    m.Tap(d.nameField.Get());
    m.w.Step();
    ASSERT_EQ(d.nameField->text, "Player");
    m.w.Key(Key::Backspace, true);
    m.w.StepSeconds(1);
    m.w.Key(Key::Backspace, false);
    m.w.Step();
    EXPECT_EQ(d.nameField->text, "");
    m.w->GetSystem<GuiSystem>().TypeText("Zd");
    m.w.Key(Key::Left, true);
    m.w.Step();
    m.w.Key(Key::Left, false);
    m.w.Step();
    m.w->GetSystem<GuiSystem>().TypeText("e");
    m.w.Step();
    // The caret shows where the next letter goes while the field is edited.
    const std::string shown = d.nameField->transform()->Find("Text")->GetComponent<TextLabel>()->text;
    EXPECT_TRUE(shown == "Ze|d" || shown == "Zed") << shown;
    m.w.Key(Key::Return, true);
    m.w.Step();
    m.w.Key(Key::Return, false);
    m.w.Step();
    EXPECT_EQ(Settings::GetString(NameChange::CurPlayer_PPK), "Zed");
}

// A newcomer taps the field that says "Player" and types a name: the name is the one typed, not
// added to the stand-in; a name the player gave is edited where the caret stands.
TEST(Menu, TypingInTheNameFieldReplacesTheStandInNameButEditsAGivenOne) {
    struct Case {
        const char* stored;  // under CurPlayer before the launch, or null
        const char* typed;
        const char* kept;
    };
    for (const Case& c : {Case{nullptr, "Ann", "Ann"}, Case{"  ", "Ann", "Ann"}, Case{"Zed", "a", "Zeda"}}) {
        SCOPED_TRACE(c.stored ? c.stored : "nothing stored");
        Menu m({}, [&](SettingsStore& s) {
            if (c.stored) s.SetString(NameChange::CurPlayer_PPK, c.stored);
        });
        m.Tap(m.door().settingsButton.Get());
        FrontDoor& d = m.door();
        auto type = [&](const char* text) {
            m.Tap(d.nameField.Get());
            m.w.Step();
            ASSERT_TRUE(d.nameField->isFocused());
            m.w->GetSystem<GuiSystem>().TypeText(text);
            m.w.Key(Key::Return, true);
            m.w.Step();
            m.w.Key(Key::Return, false);
            m.w.Step();
        };
        type(c.typed);
        EXPECT_EQ(Settings::GetString(NameChange::CurPlayer_PPK), c.kept);
        EXPECT_EQ(m.w->Find("NameBadge")->transform()->Find("Name")->GetComponent<TextLabel>()->text, c.kept);
        // Once given, the name is the player's own: the next edit goes on from it.
        type("s");
        EXPECT_EQ(Settings::GetString(NameChange::CurPlayer_PPK), std::string(c.kept) + "s");
    }
}

// Tapping the box and leaving it with the stand-in "Player" untouched gives no name: nothing is
// stored, so every mode still calls the player as it calls one without a name. A name given is kept.
TEST(Menu, LeavingTheNameFieldWithTheStandInUntouchedStoresNoName) {
    struct Case {
        const char* stored;  // under CurPlayer before the launch, or null
        Key leaveWith;
        const char* kept;  // stored after, or null for nothing
    };
    for (const Case& c : {Case{nullptr, Key::Return, nullptr}, Case{nullptr, Key::Escape, nullptr},
                          Case{"Zed", Key::Return, "Zed"}, Case{"Zed", Key::Escape, "Zed"}}) {
        SCOPED_TRACE(testing::Message() << (c.stored ? c.stored : "nothing stored") << " "
                                        << (c.leaveWith == Key::Return ? "Return" : "Escape"));
        Menu m({}, [&](SettingsStore& s) {
            if (c.stored) s.SetString(NameChange::CurPlayer_PPK, c.stored);
        });
        FrontDoor& d = m.door();
        m.Tap(d.settingsButton.Get());
        m.Tap(d.nameField.Get());
        m.w.Step();
        ASSERT_TRUE(d.nameField->isFocused());
        m.w.Key(c.leaveWith, true);
        m.w.Step();
        m.w.Key(c.leaveWith, false);
        m.w.Step();
        ASSERT_FALSE(d.nameField->isFocused());
        if (c.kept) EXPECT_EQ(Settings::GetString(NameChange::CurPlayer_PPK), c.kept);
        else EXPECT_FALSE(Settings::HasKey(NameChange::CurPlayer_PPK)) << Settings::GetString(NameChange::CurPlayer_PPK);
        EXPECT_EQ(PlayerName("YOU"), c.kept ? c.kept : "YOU") << "what the modes show";
        // Typing still gives a name at once.
        m.Tap(d.nameField.Get());
        m.w.Step();
        m.w->GetSystem<GuiSystem>().TypeText("Ann");
        m.w.Key(Key::Return, true);
        m.w.Step();
        m.w.Key(Key::Return, false);
        m.w.Step();
        EXPECT_EQ(Settings::GetString(NameChange::CurPlayer_PPK), c.kept ? std::string(c.kept) + "Ann" : "Ann");
    }
}

TEST(Menu, DamagedOrMissingSettingsFallBackToTheDefaults) {
    Menu m({}, [](SettingsStore& s) {
        s.SetString(PlayerLook_PPK, "red");
        s.SetString(SoundOn_PPK, "yes");
        s.SetString(MasterVolume_PPK, "loud");
        s.SetString("MyCoins", "many");
    });
    m.w.Step();
    EXPECT_EQ(ChosenLook(), 0);
    EXPECT_TRUE(m.w.Logged("The stored look is not one of the 6 looks; the first one is worn until another is chosen"));
    EXPECT_TRUE(m.door().lookFrames[0]->activeSelf());
    EXPECT_EQ(m.door().soundLabel->text, "SOUND: ON");
    EXPECT_EQ(m.door().volumeLabel->text, "VOLUME 100%");
    EXPECT_EQ(m.door().coins->text, "0");
    EXPECT_EQ(m.w->Find("NameBadge")->transform()->Find("Name")->GetComponent<TextLabel>()->text, "Player");
    // A look out of range is refused and the choice stays.
    EXPECT_FALSE(StoreLook(99));
    EXPECT_FALSE(StoreLook(-1));
    EXPECT_EQ(ChosenLook(), 0);
}

TEST(Menu, TheMenusPlayerTapsTheCardOfThePlannedMode) {
    struct Case {
        const char* label;
        std::optional<std::string> plan;  // none: a shell that keeps no plan
        const char* asked;                // null: nothing is loaded
    };
    for (const Case& c : {Case{"no plan", std::nullopt, throwrace::kSceneName}, Case{"tube", "TubeRun", tuberun::kSceneName},
                          Case{"crowd", "CrowdRun", crowdrun::kSceneName}, Case{"run over", "", nullptr}}) {
        SCOPED_TRACE(c.label);
        Menu m;
        if (c.plan) m.w->GetSystem<autoplay::FrontDoorPlan>().nextMode = *c.plan;
        m.registry.Find(kMenuSceneName)->autoplay(m.w.world());
        m.StepUntil([&] { return !m.loads.empty(); }, 6);
        if (!c.asked) {
            EXPECT_TRUE(m.loads.empty());
            continue;
        }
        ASSERT_EQ(m.loads.size(), 1u);
        EXPECT_EQ(m.loads[0]->sceneName, c.asked);
    }
}

TEST(Menu, WhenTheSettingsPictureIsWantedTheMenusPlayerOpensThePanelFirst) {
    Menu m;
    m.registry.Find(kMenuSceneName)->autoplay(m.w.world());
    const SceneMoment* settings = m.registry.Find(kMenuSceneName)->FindMoment("settings");
    ASSERT_NE(settings, nullptr);
    m.w->GetSystem<autoplay::PicturesAsked>().Ask("settings");  // as the shell does for --screenshot-at
    autoplay::MomentWatch watch(settings);
    bool pictured = false;
    for (int i = 0; i < 60 * 8 && m.loads.empty(); ++i) {
        m.w.Step();
        m.Serve();
        pictured = watch.Step(m.w.world()) || pictured;
    }
    EXPECT_TRUE(pictured);
    ASSERT_EQ(m.loads.size(), 1u);
    EXPECT_EQ(m.loads[0]->sceneName, throwrace::kSceneName);
    EXPECT_FALSE(m.mc().SettingsPanel->activeSelf());
}

// Pictures wait for their screen to stand still over a count of frames; on a slow machine (a
// window drawing a few frames a second) the menu's player must still leave each screen up for them.
TEST(Menu, EveryPictureWantedIsTakenBeforeTheCardIsTappedAtAnyFrameRate) {
    for (int fps : {60, 5}) {
        SCOPED_TRACE(std::to_string(fps) + " frames a second");
        test::TestWorldOptions o;
        o.fps = fps;
        Menu m(o);
        m.registry.Find(kMenuSceneName)->autoplay(m.w.world());
        std::vector<std::string> names = {"menu", "settings", "looks"};
        std::vector<autoplay::MomentWatch> watches;
        for (const std::string& n : names) {
            const SceneMoment* moment = m.registry.Find(kMenuSceneName)->FindMoment(n);
            ASSERT_NE(moment, nullptr) << n;
            watches.emplace_back(moment);
            m.w->GetSystem<autoplay::PicturesAsked>().Ask(n);
        }
        std::vector<bool> pictured(names.size(), false);
        for (int i = 0; i < fps * 60 && m.loads.empty(); ++i) {
            m.w.Step();
            m.Serve();
            for (size_t k = 0; k < watches.size(); ++k) pictured[k] = watches[k].Step(m.w.world()) || pictured[k];
        }
        for (size_t k = 0; k < names.size(); ++k) EXPECT_TRUE(pictured[k]) << names[k] << " was never pictured";
        ASSERT_EQ(m.loads.size(), 1u);
        EXPECT_EQ(m.loads[0]->sceneName, throwrace::kSceneName);
        EXPECT_FALSE(m.mc().SettingsPanel->activeSelf());
    }
}

}  // namespace
}  // namespace isle
