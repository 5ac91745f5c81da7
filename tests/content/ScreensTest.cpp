// Every mode's screens as a player meets them: a PLAY tapped at once still brings up the display,
// MENU on every screen asks for the menu and starts nothing, the pause button stops the game, and
// the sky view from the pause screen looks over the level and comes back. The MENU and pause
// buttons stay clear of the modes' own buttons on a phone and on a desktop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/BuiltInScenes.h"
#include "content/SceneNames.h"
#include "content/SceneRegistry.h"
#include "content/bombdrive/BombDriveScene.h"
#include "content/bombdrive/Rules.h"
#include "content/crowdrun/CrowdLevels.h"
#include "content/crowdrun/CrowdRules.h"
#include "content/screens/PauseScreen.h"
#include "content/throwrace/ThrowRaceScene.h"
#include "content/tuberun/TubeRunScene.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Ray.h"
#include "engine/RenderScene.h"
#include "engine/SceneLoading.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "framework/GameEvent.h"
#include "framework/GameEventNames.h"
#include "framework/HoldButton.h"
#include "framework/Joystick.h"
#include "game/camera/SkyCamera.h"
#include "game/core/MyGameManager.h"
#include "game/ui/GUIManager.h"
#include "game/ui/MenuController.h"
#include "game/ui/TextFit.h"
#include "physics/Collider.h"
#include "support/SceneWorld.h"
#include "support/ScreenSpans.h"

namespace isle {
namespace {

const char* const kModes[] = {throwrace::kSceneName, tuberun::kSceneName, bombdrive::kSceneName, crowdrun::kSceneName};

// The screens a mode shows over play, in the order a level meets them.
enum class Up { Start, Card, Won, Death, Pause };

struct Mode : test::SceneWorld {
    explicit Mode(std::string_view scene) : SceneWorld(scene) {}

    GameObject* Hud() { return GUIManager::Instance()->HUDMainCanvas->gameObject(); }
    std::vector<std::string> SceneRequests() {
        std::vector<std::string> out;
        for (auto& op : w->GetSystem<SceneLoading>().TakeRequests()) out.push_back(op->sceneName);
        return out;
    }
    // The full-screen camera drawn last: what the player sees.
    Camera* DrawnLast() {
        Camera* last = nullptr;
        for (Camera* c : w->GetSystem<RenderScene>().Cameras())
            if (c->enabled() && c->rect.width >= 1 && c->rect.height >= 1 && (!last || c->depth >= last->depth)) last = c;
        return last;
    }
    void Play() {
        TapWhenShown("PlayButton");
        ASSERT_EQ(w.events().Count("SectionStart"), 1);
        ASSERT_TRUE(StepUntil([&] { return Shown(Find("PauseButton")); }, 2)) << "the display never came up";
    }
    // Brings the screen up (playing first, but for the start screen) and gives its panel.
    GameObject* BringUp(Up up) {
        GUIManager* gui = GUIManager::Instance();
        if (up == Up::Start) return gui->CanvasStartScreen.Get();
        Play();
        switch (up) {
            case Up::Card: gui->SetLevelScreen(true, 0); return gui->CanvasLevelScreen.Get();
            case Up::Won: gui->SetWonScreen(true); return gui->CanvasWonScreen.Get();
            case Up::Death: gui->SetDeathScreen(true, 0); return gui->DeathScreen.Get();
            case Up::Pause: Tap(Find("PauseButton")); return gui->PauseScreen.Get();
            case Up::Start: break;
        }
        return nullptr;
    }
};

TEST(ModeScreens, PlayTappedAsSoonAsTheStartScreenShowsStillBringsUpTheDisplay) {
    for (const char* scene : kModes) {
        SCOPED_TRACE(scene);
        for (int frames : {1, 10, 29, 40}) {
            SCOPED_TRACE(frames);
            Mode m(scene);
            m.w.Step(frames);  // the display is still fading out under the start screen
            m.Tap(m.Find("PlayButton"));
            m.w.StepSeconds(1.5f);
            EXPECT_TRUE(m.Hud()->activeInHierarchy());
            EXPECT_FLOAT_EQ(m.Hud()->GetComponent<CanvasGroup>()->alpha, 1.f);
        }
    }
}

// Behind the start screen the display already shows the level about to be played, in every mode,
// and still shows it once PLAY is tapped.
TEST(ModeScreens, TheDisplayShowsTheLevelAboutToBePlayedFromTheFirstFrame) {
    struct Case {
        const char* scene;
        const char* levelKey;
    };
    for (Case c : {Case{throwrace::kSceneName, MyGameManager::MaxPassedLevel_PPK}, Case{tuberun::kSceneName, tuberun::kLevelKey},
                   Case{bombdrive::kSceneName, bombdrive::MaxPassedLevel_PPK}, Case{crowdrun::kSceneName, crowdrun::kLevelKey}}) {
        SCOPED_TRACE(c.scene);
        test::TempDir data;
        {
            test::TestWorld before({.dataDir = data.path()});
            Settings::SetInt(c.levelKey, 2);
            Settings::Save();
        }
        test::SceneWorld m(c.scene, {.dataDir = data.path()});
        auto levelShown = [] {
            const GUIManager* gui = GUIManager::Instance();
            std::vector<std::string> shown;
            for (const Ref<TextLabel>& l : {gui->LevelText, gui->LevelTxtFrom, gui->LevelTxtTo})
                if (l) shown.push_back(l->text);
            return shown;
        };
        // While the display fades out under the start screen, its level number fades with it.
        for (int frame = 0; frame < 60; ++frame) {
            m.w.Step();
            for (const Ref<TextLabel>& l : {GUIManager::Instance()->LevelText, GUIManager::Instance()->LevelTxtFrom})
                if (l && CanvasGroup::EffectiveAlpha(l->gameObject()) > 0 && l->gameObject()->activeInHierarchy()) {
                    EXPECT_TRUE(l->enabled()) << "frame " << frame;
                }
        }
        const std::vector<std::string> first = levelShown();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first[0], "3");
        if (GUIManager::Instance()->LevelTxtTo) {
            EXPECT_EQ(first.back(), "4");
        }
        m.TapWhenShown("PlayButton");
        m.w.StepSeconds(1);
        EXPECT_EQ(levelShown(), first);
        MyGameManager::CurLevelNum = 0;
    }
}

// With every level of a mode won, its start screen counts them all, and the display and the level
// card show the last level, the one played again, never a level past it.
TEST(ModeScreens, WithEveryLevelWonTheScreensCountThemAllAndShowTheLastLevel) {
    SceneRegistry scenes;
    RegisterBuiltInScenes(scenes);
    struct Case {
        const char* scene;
        const char* levelKey;
    };
    for (Case c : {Case{throwrace::kSceneName, MyGameManager::MaxPassedLevel_PPK}, Case{tuberun::kSceneName, tuberun::kLevelKey},
                   Case{bombdrive::kSceneName, bombdrive::MaxPassedLevel_PPK}, Case{crowdrun::kSceneName, crowdrun::kLevelKey}}) {
        SCOPED_TRACE(c.scene);
        const int levels = scenes.Find(c.scene)->levels;
        ASSERT_GT(levels, 1);
        const std::string last = std::to_string(levels);
        test::TempDir data;
        {
            test::TestWorld before({.dataDir = data.path()});
            Settings::SetInt(c.levelKey, levels);
            Settings::Save();
        }
        test::SceneWorld m(c.scene, {.dataDir = data.path()});
        m.w.Step();
        const GUIManager* gui = GUIManager::Instance();
        ASSERT_TRUE(gui->LevelTxt);
        EXPECT_EQ(gui->LevelTxt->text, last) << "levels passed";
        auto expectLast = [&] {
            for (const Ref<TextLabel>& l : {gui->LevelText, gui->LevelTxtFrom, gui->LevelTxtTo})
                if (l) {
                    EXPECT_EQ(l->text, last) << l->gameObject()->name;
                }
            // A card that names its level ("LEVEL n"; others just say READY?).
            const std::string card = m.Find("Title", m.Find("LevelCard"))->GetComponent<TextLabel>()->text;
            if (card.starts_with("LEVEL")) {
                EXPECT_EQ(card, "LEVEL " + last);
            }
        };
        expectLast();
        m.TapWhenShown("PlayButton");
        m.w.StepSeconds(1);
        expectLast();
        EXPECT_EQ(Settings::GetInt(c.levelKey, 0), levels) << "the store is left as it was";
        MyGameManager::CurLevelNum = 0;
    }
}

// MENU on each screen of the level flow: one request for the menu, and the level neither starts
// nor moves on.
TEST(ModeScreens, MenuOnEveryScreenAsksForTheMenuAndStartsNothing) {
    for (const char* scene : kModes) {
        for (Up up : {Up::Start, Up::Card, Up::Won, Up::Death, Up::Pause}) {
            SCOPED_TRACE(std::string(scene) + " screen " + std::to_string(static_cast<int>(up)));
            Mode m(scene);
            GameObject* panel = m.BringUp(up);
            m.w.events().Clear();
            m.SceneRequests();
            m.TapWhenShown("MenuButton", panel);
            EXPECT_EQ(m.SceneRequests(), std::vector<std::string>{kMenuSceneName});
            m.w.StepSeconds(1);
            EXPECT_EQ(m.w.events().Count("SectionStart"), 0);
            EXPECT_EQ(m.w.events().Count("SectionPrepare"), 0);
            EXPECT_TRUE(test::SceneWorld::Shown(panel)) << "the screen stays up while the menu loads";
            EXPECT_TRUE(m.SceneRequests().empty()) << "one tap, one request";
        }
    }
}

TEST(ModeScreens, ThePauseButtonStopsGameTimeAndResumeGoesOn) {
    for (const char* scene : kModes) {
        SCOPED_TRACE(scene);
        Mode m(scene);
        m.Play();
        m.Tap(m.Find("PauseButton"));
        GameObject* pause = GUIManager::Instance()->PauseScreen.Get();
        ASSERT_TRUE(test::SceneWorld::Shown(pause));
        const double before = m.w->time().time;
        m.w.StepSeconds(2);
        EXPECT_EQ(m.w->time().time, before) << "nothing moves while paused";
        EXPECT_EQ(m.w.events().Count("SectionStart"), 1) << "the tap on pause was no play";

        m.Tap(m.Find("ResumeButton", pause));
        EXPECT_FALSE(pause->activeSelf());
        m.w.StepSeconds(1);
        EXPECT_NEAR(m.w->time().time, before + 1, 0.04);

        // The P key opens and closes it too, and so does Escape (which quits only from the menu).
        for (Key key : {Key::P, Key::Escape}) {
            m.w.Key(key, true);
            m.w.Step();
            m.w.Key(key, false);
            m.w.Step();
            EXPECT_TRUE(pause->activeSelf());
            EXPECT_EQ(Time::TimeScale(), 0.f);
            m.w.Key(key, true);
            m.w.Step();
            m.w.Key(key, false);
            m.w.Step();
            EXPECT_FALSE(pause->activeSelf());
            EXPECT_EQ(Time::TimeScale(), 1.f);
        }
    }
}

// The sky view: the overview draws over the game's cameras and the display hides, the wheel zooms
// within its limits, the keys and a drag move it, and BACK returns to the pause screen and the game
// camera.
TEST(ModeScreens, TheSkyViewLooksOverTheLevelAndComesBack) {
    for (const char* scene : {throwrace::kSceneName, tuberun::kSceneName, crowdrun::kSceneName, bombdrive::kSceneName}) {
        SCOPED_TRACE(scene);
        Mode m(scene);
        m.Play();
        Camera* game = Camera::main();
        ASSERT_NE(game, nullptr);
        m.Tap(m.Find("PauseButton"));
        GameObject* pause = GUIManager::Instance()->PauseScreen.Get();
        m.Tap(m.Find("SkyViewButton", pause));
        auto* sky = m.Find("SkyCamera")->GetComponent<SkyCamera>();
        ASSERT_TRUE(sky->gameObject()->activeInHierarchy());
        EXPECT_EQ(m.DrawnLast(), sky->GetComponent<Camera>());
        EXPECT_EQ(m.Hud()->GetComponent<CanvasGroup>()->alpha, 0.f);
        EXPECT_FALSE(pause->activeSelf());
        EXPECT_EQ(Time::TimeScale(), 0.f) << "the game stays paused under the overview";

        for (auto [notches, limit] : {std::pair{40.f, sky->minDistance}, {-40.f, sky->maxDistance}}) {
            m.w->input().QueueWheel(notches);
            m.w.Step();
            EXPECT_FLOAT_EQ(sky->distance(), limit);
        }
        const Vec3 start = sky->focus();
        m.w.Key(Key::Right, true);
        m.w.StepSeconds(0.5f);
        m.w.Key(Key::Right, false);
        m.w.StepSeconds(0.5f);
        EXPECT_GT(sky->focus().x, start.x + 5) << "the keys glide the overview";
        EXPECT_NEAR(glm::length(sky->currentVelocity()), 0.f, 1e-4f) << "and it coasts to a stop";

        // A drag to the right moves the view left (back over the level the keys glided it from),
        // with the finger.
        const Vec3 beforeDrag = sky->focus();
        const Vec2 middle{Screen::Width() * 0.5f, Screen::Height() * 0.5f};
        m.w.Press(middle);
        m.w.Step();
        m.w.MoveTo(middle + Vec2(Screen::Height() * 0.25f, 0));
        m.w.Step();
        m.w.Release();
        m.w.Step();
        EXPECT_NEAR(beforeDrag.x - sky->focus().x, 0.25f * sky->distance(), 0.01f);

        m.Tap(m.Find("BackButton"));
        EXPECT_FALSE(sky->gameObject()->activeInHierarchy());
        EXPECT_NE(m.DrawnLast(), sky->GetComponent<Camera>());
        EXPECT_EQ(Camera::main(), game);
        EXPECT_EQ(m.Hud()->GetComponent<CanvasGroup>()->alpha, 1.f);
        EXPECT_TRUE(pause->activeSelf());
        m.Tap(m.Find("ResumeButton", pause));
        EXPECT_EQ(Time::TimeScale(), 1.f);
        EXPECT_EQ(m.w.events().Count("SectionStart"), 1);
    }
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// How tall a label's letters are drawn, in pixels: its font size on the screen, on each of its lines.
float LetterPixels(const TextLabel* l) { return l->fontSize * l->gameObject()->GetComponent<RectTransform>()->ComputeFrame().scale.y; }

bool Under(GameObject* go, GameObject* root) {
    for (Transform* t = go->transform(); t; t = t->Parent())
        if (t->gameObject() == root) return true;
    return false;
}

// The bomb drive's and the crowd run's displays in play read at the phone's letter sizes, as the
// race's do (its own tests look at it): on a phone's window each is laid out as it always was; on
// a desktop's window every text of it reads at 16 pixels or more. On both, each text lies whole on
// the window and clear of every other one, the bomb drive's split screen for two people too, and
// the crowd run's elimination panel once it is up.
TEST(ModeScreens, TheDriveAndTheCrowdRunReadAtThePhonesLetterSizesOnEveryWindow) {
    struct Case {
        const char* scene;
        int people = 1;
    };
    for (const Case& c : {Case{bombdrive::kSceneName}, Case{bombdrive::kSceneName, 2}, Case{crowdrun::kSceneName}}) {
        for (auto [width, height] : {std::pair{540, 1170}, {1280, 720}, {1920, 1080}}) {
            SCOPED_TRACE(std::string(c.scene) + " for " + std::to_string(c.people) + ", " + std::to_string(width) + "x" +
                         std::to_string(height));
            Mode m(c.scene);
            m.w->GetSystem<DisplaySettings>().SetWindowSize(width, height);
            m.w.Step();
            if (c.people == 2) m.w->FindObjectOfType<bombdrive::DriveLevelSetup>()->SetLocalPlayers(2);
            m.Play();
            // Into the first round's countdown, the crowd run's elimination panel up.
            m.w.StepSeconds(static_cast<float>(crowdrun::kPartSeconds) + 1.5f);
            GameObject* hud = m.Hud();
            auto frameOf = [](GameObject* go) { return go->GetComponent<RectTransform>()->ComputeFrame(); };
            if (width < height) {
                EXPECT_FLOAT_EQ(frameOf(hud).scale.y, 1.f) << "the phone's layout";
            }
            std::vector<TextLabel*> labels;
            hud->GetComponentsInChildren<TextLabel>(labels, false);
            std::erase_if(labels, [](TextLabel* l) { return l->text.empty() || l->worldSpace; });
            ASSERT_GE(labels.size(), 3u);
            for (size_t i = 0; i < labels.size(); ++i) {
                const Rect a = test::LetterBox(labels[i]);
                if (width > height) {
                    EXPECT_GE(LetterPixels(labels[i]), 16.f) << labels[i]->gameObject()->name << " " << labels[i]->text;
                }
                EXPECT_TRUE(a.xMin() >= -0.5f && a.xMax() <= width + 0.5f && a.yMin() >= -0.5f && a.yMax() <= height + 0.5f)
                    << labels[i]->text << " leaves the window";
                for (size_t k = i + 1; k < labels.size(); ++k) {
                    const Rect b = test::LetterBox(labels[k]);
                    const bool apart = a.xMax() <= b.xMin() + 0.5f || b.xMax() <= a.xMin() + 0.5f ||
                                       a.yMax() <= b.yMin() + 0.5f || b.yMax() <= a.yMin() + 0.5f;
                    EXPECT_TRUE(apart) << labels[i]->text << " lies over " << labels[k]->text;
                }
            }
            MyGameManager::CurLevelNum = 0;
        }
    }
}

// What a panel shows: its texts' letters, its buttons and its pictures, each as one box (a button's
// caption and a picture's parts inside it), the MENU button left to its own tests.
void PanelPieces(GameObject* go, std::vector<std::pair<GameObject*, Rect>>& out, bool top = true) {
    if (!go->activeInHierarchy() || CanvasGroup::EffectiveAlpha(go) <= 0.01f || go->name == "MenuButton") return;
    if (!top) {
        auto* label = go->GetComponent<TextLabel>();
        auto* image = go->GetComponent<Image>();
        if (go->GetComponent<Button>() || (image && image->enabled() && image->color.a > 0)) {
            out.emplace_back(go, go->GetComponent<RectTransform>()->ScreenRect());
            return;
        }
        if (label && label->enabled() && !label->worldSpace && !label->text.empty()) out.emplace_back(go, test::LetterBox(label, true));
    }
    for (Transform* child : go->transform()->Children()) PanelPieces(child->gameObject(), out, false);
}

bool Apart(const Rect& a, const Rect& b) {
    return a.xMax() <= b.xMin() + 0.5f || b.xMax() <= a.xMin() + 0.5f || a.yMax() <= b.yMin() + 0.5f || b.yMax() <= a.yMin() + 0.5f;
}

// Every full-screen panel of every mode (the start screen, the level card, the won, lost and pause
// screens, the race's own first-at-the-castle screen and its boss banner, the bomb drive's panels
// for two) reads at the phone's letter sizes on a desktop's wide window, as the displays do: every
// text of it at 16 pixels or more, each text and button clear of what the display shows through
// the panel (the clock, the level box, the score board, the ranking). On a phone's window and on a
// wide one, each lies whole on the window and clear of the panel's others; on a phone the panels
// keep the phone's layout.
TEST(ModeScreens, EveryPanelReadsAtThePhonesLetterSizesOnAWideWindowClearOfTheDisplay) {
    struct Case {
        const char* scene;
        Up up;
        int people = 1;
        bool boss = false;    // the boss banner over the panel, as before a boss level
        bool finish = false;  // the race's screen for reaching the castle first
    };
    std::vector<Case> cases;
    for (const char* scene : kModes)
        for (Up up : {Up::Start, Up::Card, Up::Won, Up::Death, Up::Pause}) cases.push_back({scene, up});
    for (Up up : {Up::Start, Up::Card, Up::Won, Up::Pause}) cases.push_back({bombdrive::kSceneName, up, 2});
    cases.push_back({throwrace::kSceneName, Up::Card, 1, true});
    cases.push_back({throwrace::kSceneName, Up::Won, 1, true});
    cases.push_back({throwrace::kSceneName, Up::Won, 1, false, true});
    for (auto [width, height] : {std::pair{540, 1170}, {1280, 720}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.scene) + " for " + std::to_string(c.people) + ", " + std::to_string(width) + "x" +
                         std::to_string(height) + " screen " + std::to_string(static_cast<int>(c.up)) + (c.boss ? " boss" : "") +
                         (c.finish ? " finish" : ""));
            Mode m(c.scene);
            m.w->GetSystem<DisplaySettings>().SetWindowSize(width, height);
            m.w.Step();
            if (c.people == 2) m.w->FindObjectOfType<bombdrive::DriveLevelSetup>()->SetLocalPlayers(2);
            GameObject* panel = nullptr;
            if (c.finish) {
                m.Play();
                GameEvent::Trigger(events::SectionCompleted);
                panel = m.Find("FinishScreen");
            } else {
                panel = m.BringUp(c.up);
            }
            if (c.boss) GUIManager::Instance()->SetBossScreen(true);
            ASSERT_TRUE(m.StepUntil([&] { return test::SceneWorld::Shown(panel); }, 3));
            m.w.StepSeconds(1);  // the display's fades ended
            GameObject* screens = panel->transform()->Parent()->gameObject();
            if (width < height) {
                EXPECT_FLOAT_EQ(screens->GetComponent<RectTransform>()->ComputeFrame().scale.y, 1.f) << "the phone's layout";
            }

            std::vector<std::pair<GameObject*, Rect>> ours, theirs;
            PanelPieces(panel, ours);
            if (c.boss) {
                GameObject* banner = GUIManager::Instance()->CanvasBossFight.Get();
                ASSERT_TRUE(test::SceneWorld::Shown(banner));
                ours.emplace_back(banner, banner->GetComponent<RectTransform>()->ScreenRect());
                std::vector<std::pair<GameObject*, Rect>> inside;
                PanelPieces(banner, inside);
                for (auto& [go, box] : inside)
                    if (auto* label = go->GetComponent<TextLabel>(); label && width > height) {
                        EXPECT_GE(LetterPixels(label), 16.f) << go->name;
                    }
            }
            ASSERT_GE(ours.size(), 2u);
            PanelPieces(m.Hud(), theirs);
            for (size_t i = 0; i < ours.size(); ++i) {
                const auto& [go, a] = ours[i];
                // A text, or a button's caption.
                TextLabel* text = go->GetComponent<TextLabel>();
                if (!text && go->GetComponent<Button>()) text = go->GetComponentInChildren<TextLabel>();
                if (text && width > height) {
                    EXPECT_GE(LetterPixels(text), 16.f) << go->name << " " << text->text;
                }
                EXPECT_TRUE(a.xMin() >= -0.5f && a.xMax() <= width + 0.5f && a.yMin() >= -0.5f && a.yMax() <= height + 0.5f)
                    << go->name << " leaves the window";
                for (size_t k = i + 1; k < ours.size(); ++k)
                    EXPECT_TRUE(Apart(a, ours[k].second)) << go->name << " lies over " << ours[k].first->name;
                for (const auto& [other, b] : theirs) {
                    // A backdrop; and on a phone the display's top is the boss banner's, and a split
                    // screen's upper controls stand behind the panels, as they always have.
                    if (b.width * b.height > 0.2f * width * height || width < height) continue;
                    EXPECT_TRUE(Apart(a, b)) << go->name << " lies over the display's " << other->name << " under "
                                             << other->transform()->Parent()->gameObject()->name;
                }
            }
            MyGameManager::CurLevelNum = 0;
        }
    }
}

// The menu's panels (the mode cards, the settings, the looks and the loading screen) read at the
// phone's letter sizes on a desktop's wide window too, every text of them at 16 pixels or more; on
// a phone's window and a wide one each text, card and button lies whole on the window, clear of the
// panel's others, and a phone keeps the phone's layout.
TEST(MenuScreens, EveryPanelReadsAtThePhonesLetterSizesOnAWideWindow) {
    for (auto [width, height] : {std::pair{540, 1170}, {1280, 720}}) {
        for (const char* name : {"StartMenu", "SettingsPanel", "CharacterPanel", "LoadingScreen"}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(width) + "x" + std::to_string(height));
            test::SceneWorld m(kMenuSceneName);
            m.w->GetSystem<DisplaySettings>().SetWindowSize(width, height);
            m.w.Step();
            MenuController* menu = MenuController::Instance();
            ASSERT_NE(menu, nullptr);
            GameObject* panel = m.Find(name);
            if (panel == menu->SettingsPanel.Get()) menu->ShowSettingsMenu();
            if (panel == menu->CharacterPanel.Get()) menu->ShowCharacterHideStart();
            if (panel == menu->LoadingCanvas.Get()) {
                menu->ShowLoadingScr();
                for (TextLabel* l : panel->GetComponentsInChildren<TextLabel>(true))
                    if (l->text.empty()) l->text = "Throw to knock the enemies down";  // the mode's name and hint
            }
            ASSERT_TRUE(m.StepUntil([&] { return test::SceneWorld::Shown(panel); }, 3));
            m.w.Step(2);
            if (width < height) {
                EXPECT_FLOAT_EQ(panel->GetComponent<RectTransform>()->ComputeFrame().scale.y, height / 1170.f) << "the phone's layout";
            }
            std::vector<TextLabel*> labels;
            panel->GetComponentsInChildren<TextLabel>(labels, false);
            for (TextLabel* l : labels)
                if (!l->text.empty() && width > height) {
                    EXPECT_GE(LetterPixels(l), 16.f) << l->gameObject()->name << " " << l->text;
                }
            std::vector<std::pair<GameObject*, Rect>> pieces;
            PanelPieces(panel, pieces);
            ASSERT_GE(pieces.size(), 3u);
            for (size_t i = 0; i < pieces.size(); ++i) {
                const auto& [go, a] = pieces[i];
                if (go->name == "Top") continue;  // the looks' backdrop, as wide as any window
                EXPECT_TRUE(a.xMin() >= -0.5f && a.xMax() <= width + 0.5f && a.yMin() >= -0.5f && a.yMax() <= height + 0.5f)
                    << go->name << " leaves the window";
                for (size_t k = i + 1; k < pieces.size(); ++k) {
                    // A chosen look's frame stands behind its swatch.
                    if (go->name.starts_with("Chosen") || pieces[k].first->name == "Top") continue;
                    EXPECT_TRUE(Apart(a, pieces[k].second)) << go->name << " lies over " << pieces[k].first->name;
                }
            }
        }
    }
}

// Nothing the way back adds sits on a mode's own controls, nor the pause button on the display's
// bars and labels, and each is whole on the screen.
TEST(ModeScreens, MenuAndPauseButtonsLeaveTheModesOwnControlsFree) {
    for (auto [width, height] : {std::pair{540, 1170}, {1280, 720}, {1920, 1080}}) {
        for (const char* scene : kModes) {
            SCOPED_TRACE(std::string(scene) + " " + std::to_string(width) + "x" + std::to_string(height));
            Mode m(scene);
            m.w->GetSystem<DisplaySettings>().SetWindowSize(width, height);
            const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
            std::vector<GameObject*> ours, theirs;
            for (auto& go : m.w->Objects()) {
                const bool control = go->GetComponent<Button>() || go->GetComponent<HoldButton>() || go->GetComponent<Joystick>();
                if (!control || !go->GetComponent<RectTransform>()) continue;
                (go->name == "MenuButton" || go->name == "PauseButton" ? ours : theirs).push_back(go.get());
            }
            ASSERT_GE(ours.size(), 6u);
            for (GameObject* a : ours) {
                const Rect r = a->GetComponent<RectTransform>()->ScreenRect();
                EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= screen.width && r.yMax() <= screen.height)
                    << a->name << " under " << a->transform()->Parent()->gameObject()->name << " leaves the screen";
                for (GameObject* b : theirs) {
                    // Controls of the same screen meet; a panel covers what lies under it.
                    if (a->transform()->Parent() != b->transform()->Parent()) continue;
                    EXPECT_FALSE(Overlap(r, b->GetComponent<RectTransform>()->ScreenRect()))
                        << a->name << " covers " << b->name << " on " << a->transform()->Parent()->gameObject()->name;
                }
                if (a->name != "PauseButton") continue;
                GameObject* hud = a->transform()->Parent()->gameObject();
                for (auto& go : m.w->Objects()) {
                    if (go.get() == hud || Under(go.get(), a) || !Under(go.get(), hud) || !go->GetComponent<RectTransform>()) continue;
                    if (!go->GetComponent<Image>() && !go->GetComponent<TextLabel>()) continue;
                    EXPECT_FALSE(Overlap(r, go->GetComponent<RectTransform>()->ScreenRect())) << "the pause button covers " << go->name;
                }
            }
        }
    }
}

// MENU covers nothing its screen shows, on any shape of screen: neither the panel's own title, lines
// and buttons nor the display showing through the panel (level box, score board, ranking, pause
// button), however crowded each mode's display is.
TEST(ModeScreens, MenuCoversNothingItsScreenShows) {
    for (auto [width, height] : {std::pair{540, 1170}, {1280, 720}}) {
        for (const char* scene : kModes) {
            for (Up up : {Up::Start, Up::Card, Up::Won, Up::Death, Up::Pause}) {
                SCOPED_TRACE(std::string(scene) + " " + std::to_string(width) + "x" + std::to_string(height) + " screen " +
                             std::to_string(static_cast<int>(up)));
                Mode m(scene);
                m.w->GetSystem<DisplaySettings>().SetWindowSize(width, height);
                GameObject* panel = m.BringUp(up);
                ASSERT_TRUE(m.StepUntil([&] { return test::SceneWorld::Shown(panel); }, 3));
                m.w.Step(2);
                GameObject* menu = m.Find("MenuButton", panel);
                const Rect r = menu->GetComponent<RectTransform>()->ScreenRect();
                EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= width && r.yMax() <= height) << "MENU leaves the screen";
                for (GameObject* root : {panel, m.Hud()}) {
                    for (auto& go : m.w->Objects()) {
                        if (go.get() == root || !Under(go.get(), root) || Under(go.get(), menu) || !go->activeInHierarchy()) continue;
                        auto* rt = go->GetComponent<RectTransform>();
                        auto* image = go->GetComponent<Image>();
                        auto* label = go->GetComponent<TextLabel>();
                        const bool shows = (image && image->color.a > 0) || (label && !label->text.empty());
                        if (!rt || !shows) continue;
                        const Rect other = rt->ScreenRect();
                        if (other.width * other.height > 0.2f * width * height) continue;  // a backdrop
                        EXPECT_FALSE(Overlap(r, other)) << "MENU covers " << go->name << " under "
                                                        << go->transform()->Parent()->gameObject()->name;
                    }
                }
            }
        }
    }
}

// Opened on any level, the sky view shows the whole of it (every solid piece of ground and wall)
// between its hint and its BACK button, on a phone and on a desktop, and keeps it in view.
TEST(ModeScreens, TheSkyViewFramesTheWholeLevelAndKeepsItInView) {
    for (auto [width, height] : {std::pair{540, 1170}, {1280, 720}}) {
        for (const char* scene : kModes) {
            SCOPED_TRACE(std::string(scene) + " " + std::to_string(width) + "x" + std::to_string(height));
            Mode m(scene);
            m.w->GetSystem<DisplaySettings>().SetWindowSize(width, height);
            m.Play();
            m.w.StepSeconds(1);
            m.Tap(m.Find("PauseButton"));
            m.Tap(m.Find("SkyViewButton", GUIManager::Instance()->PauseScreen.Get()));
            auto* sky = m.Find("SkyCamera")->GetComponent<SkyCamera>();
            auto* cam = sky->GetComponent<Camera>();
            m.w.Step();
            const float top = m.Find("Hint", m.Find("SkyView"))->GetComponent<RectTransform>()->ScreenRect().yMin() / height;
            const float bottom = m.Find("BackButton")->GetComponent<RectTransform>()->ScreenRect().yMax() / height;
            std::vector<Collider*> colliders;
            m.w->FindObjectsOfType(colliders);
            int solid = 0;
            Vec3 solidLo(1e9f), solidHi(-1e9f);
            for (Collider* c : colliders) {
                if (c->isTrigger || !c->IsSimulated()) continue;
                ++solid;
                const Bounds b = c->GetBounds();
                solidLo = glm::min(solidLo, b.min());
                solidHi = glm::max(solidHi, b.max());
                for (int i = 0; i < 8; ++i) {
                    const Vec3 corner{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z};
                    const Vec3 v = cam->WorldToViewportPoint(corner);
                    EXPECT_TRUE(v.z > 0 && v.x >= 0 && v.x <= 1 && v.y > bottom && v.y < top)
                        << c->gameObject()->name << " at " << v.x << ", " << v.y << " (the view's free part " << bottom << " to " << top << ")";
                }
            }
            ASSERT_GT(solid, 0);
            const Vec3 solidMid = (solidLo + solidHi) * 0.5f;
            // Pushed as far as it goes one way and the other, zoomed in or out, the level stays in view.
            for (auto [key, notches] : {std::pair{Key::Left, 40.f}, {Key::Up, -40.f}, {Key::Right, 40.f}, {Key::Down, -40.f}}) {
                m.w->input().QueueWheel(notches);
                m.w.Key(key, true);
                m.w.StepSeconds(6);
                m.w.Key(key, false);
                m.w.StepSeconds(0.5f);
                // The ground the view's corners reach meets the level's solid ground.
                Vec2 lo(1e9f), hi(-1e9f);
                for (Vec3 corner : {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(1, 1, 0)}) {
                    const Ray r = cam->ViewportPointToRay(corner);
                    const float along = r.direction.y < -1e-3f ? (solidMid.y - r.origin.y) / r.direction.y : 1e4f;
                    const Vec3 p = r.GetPoint(along);
                    lo = glm::min(lo, Vec2(p.x, p.z));
                    hi = glm::max(hi, Vec2(p.x, p.z));
                }
                EXPECT_TRUE(lo.x < solidHi.x && hi.x > solidLo.x && lo.y < solidHi.z && hi.y > solidLo.z)
                    << "the level left the view: focus at " << sky->focus().x << ", " << sky->focus().z;
            }
        }
    }
}

}  // namespace
}  // namespace isle
