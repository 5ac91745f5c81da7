// The scene, top to bottom: the managers, the level builder with one arena a level, the player's
// leader and the field setup, the camera, then the display and the screens.

#include "content/crowdrun/CrowdRunScene.h"

#include <string>

#include "content/crowdrun/CrowdLevels.h"
#include "content/crowdrun/CrowdPrefabs.h"
#include "content/crowdrun/CrowdRules.h"
#include "content/LevelSounds.h"
#include "content/throwrace/Feedback.h"
#include "content/throwrace/Screens.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "framework/LevelManager.h"
#include "framework/ProgressBarWidget.h"
#include "game/analytics/LevelAnalytics.h"
#include "game/core/LevelSectionSpawner.h"
#include "game/core/MyGameManager.h"
#include "game/ui/BotCounter.h"
#include "game/ui/CrownCntrl.h"
#include "game/ui/EliminateScript.h"
#include "game/ui/FadeOutScreenButton.h"
#include "game/ui/FadeOutScreenLevel.h"
#include "game/ui/GUIManager.h"
#include "game/ui/RankingManager.h"
#include "game/ui/TimerWithProgress.h"

namespace isle::crowdrun {

namespace {

constexpr Vec2 kReference{540, 1170};
const Color kGold = Color::FromBytes(255, 205, 40);
const Color kBarBack = Color::FromBytes(0, 0, 0, 120);

GameObject* Element(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* go = World::Require().CreateObject(std::move(name), parent.transform());
    go->AddComponent<RectTransform>([&](RectTransform& r) {
        r.anchorMin = anchor;
        r.anchorMax = anchor;
        r.anchoredPosition = position;
        r.sizeDelta = size;
    });
    return go;
}

GameObject* MakeCanvas(std::string name, int order) {
    GameObject* go = World::Require().CreateObject(std::move(name));
    go->AddComponent<Canvas>([&](Canvas& c) {
        c.sortingOrder = order;
        c.referenceResolution = kReference;
    });
    go->AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
    return go;
}

Image* Fill(GameObject& go, Color color, bool catchesTaps = false) {
    return go.AddComponent<Image>([&](Image& i) {
        i.color = color;
        i.raycastTarget = catchesTaps;
    });
}

TextLabel* Label(GameObject& parent, std::string name, std::string text, Vec2 anchor, Vec2 position, Vec2 size,
                 float fontSize, Color color = Color::White()) {
    GameObject* go = Element(parent, std::move(name), anchor, position, size);
    return go->AddComponent<TextLabel>([&](TextLabel& t) {
        t.text = std::move(text);
        t.fontSize = fontSize;
        t.color = color;
        t.bold = true;
        t.outlineColor = Color(0, 0, 0, 0.6f);
        t.outlineWidth = 2;
    });
}

GameObject* Panel(GameObject& canvas, std::string name, Color tint, bool shown) {
    GameObject* go = World::Require().CreateObject(std::move(name), canvas.transform());
    go->AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
    Fill(*go, tint, true);
    go->AddComponent<CanvasGroup>([&](CanvasGroup& g) { g.alpha = shown ? 1.f : 0.f; });
    if (!shown) go->SetActive(false);
    return go;
}

Button* BigButton(GameObject& panel, std::string name, std::string text, Color color, float y) {
    GameObject* go = Element(panel, std::move(name), {0.5f, 0.5f}, {0, y}, {320, 110});
    Fill(*go, color, true);
    Label(*go, "Text", std::move(text), {0.5f, 0.5f}, {0, 0}, {320, 110}, 46);
    auto* button = go->AddComponent<Button>();
    ClickOnTap(*button);
    return button;
}

// A ranking bar: the competitor's name and crowd over a fill in its colour. The count label comes
// first, so the screens manager writes the numbers there and leaves the name alone.
ProgressBarWidget* RankBar(GameObject& list, std::string playerID, std::string caption, Color color) {
    GameObject* back = Element(list, "Bar" + playerID, {0, 1}, {100, -18}, {200, 36});
    Fill(*back, kBarBack);
    GameObject* fillGo = Element(*back, "Fill", {0, 0.5f}, {100, 0}, {200, 36});
    Image* fill = Fill(*fillGo, color);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    TextLabel* count = Label(*back, "Count", "", {1, 0.5f}, {-40, 0}, {76, 36}, 20);
    count->alignment = TextAlignment::Right;
    TextLabel* name = Label(*back, "Caption", std::move(caption), {0, 0.5f}, {68, 0}, {124, 36}, 22);
    name->alignment = TextAlignment::Left;
    auto* bar = back->AddComponent<ProgressBarWidget>([&](ProgressBarWidget& b) { b.PlayerID = std::move(playerID); });
    back->AddComponent<throwrace::BarFill>([&](throwrace::BarFill& f) {
        f.bar = bar;
        f.fill = fill;
    });
    // The leader's crown at the bar's left end.
    GameObject* holder = Element(*back, "CrownHolder", {0, 0.5f}, {-22, 0}, {30, 30});
    GameObject* crown = Element(*holder, "Crown", {0.5f, 0.5f}, {0, 0}, {30, 26});
    Fill(*crown, kGold);
    holder->AddComponent<CrownCntrl>([&](CrownCntrl& c) {
        c.Crown = crown;
        c.PlName = bar->PlayerID;
    });
    return bar;
}

}  // namespace

void BuildCrowdRunScene(World& world) {
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color::FromBytes(190, 225, 245));
    RenderSettings::SetFogDensity(0.006f);

    // --- managers ---
    GameObject* managers = world.CreateObject("GameManager");
    managers->AddComponent<LevelAnalytics>();
    auto* gm = managers->AddComponent<MyGameManager>([](MyGameManager& m) { m.levelKey = "MaxPassedLevel_CrowdRun"; });
    gm->LevelWonFeedBack = throwrace::AddSoundFeedback(*managers, "won");
    AddLevelFlowSounds(*managers);
    managers->AddComponent<LevelManager>();

    // --- one arena a level ---
    std::vector<std::vector<Ref<Transform>>> points;
    GameObject* builderGo = world.CreateObject("LevelBuilder");
    builderGo->AddComponent<LevelSectionSpawner>([&](LevelSectionSpawner& b) {
        const auto& table = CrowdLevelTable();
        for (size_t i = 0; i < table.size(); ++i) {
            points.emplace_back();
            GameObject* arena = BuildArena(world, static_cast<int>(i), table[i], points.back());
            b.AllEnviroments.emplace_back(arena);
            LevelData level;
            level.Enviroment = arena->transform();
            b.levelsData.push_back(std::move(level));
        }
        b.SectionColors.push_back({Color::FromBytes(190, 225, 245), Color::White(), Color::FromBytes(120, 200, 140)});
    });

    // --- the player's leader ---
    GameObject* player = BuildPlayerLeader(world);
    auto* playerDeath = throwrace::AddExplosionFeedback(*player);

    // --- camera ---
    GameObject* camGo = world.CreateObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 55;
        c.farClipPlane = 300;
        c.backgroundColor = Color::FromBytes(190, 225, 245);
    });
    camGo->transform()->SetPosition({0, 17, -20});
    camGo->AddComponent<CrowdCamera>([&](CrowdCamera& c) {
        c.target = player->transform();
        c.counter = player->GetComponent<BotCounter>();
    });

    // --- heads-up display: the clock, the ranking, the elimination panel ---
    GameObject* guiGo = world.CreateObject("GUIManager");
    auto* gui = guiGo->AddComponent<GUIManager>();
    GameObject* hud = MakeCanvas("HUD", 0);
    gui->HUDMainCanvas = hud->GetComponent<Canvas>();
    gui->HUDCVGrp = hud->AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0; });
    Label(*hud, "LevelCaption", "LEVEL", {1, 1}, {-95, -50}, {90, 40}, 22);
    gui->LevelText = Label(*hud, "LevelText", "1", {1, 1}, {-35, -50}, {50, 40}, 30);

    GameObject* clock = Element(*hud, "Clock", {0.5f, 1}, {0, -50}, {170, 56});
    Fill(*clock, kBarBack);
    GameObject* clockFill = Element(*clock, "Fill", {0.5f, 0}, {0, 4}, {170, 8});
    Image* clockImg = Fill(*clockFill, kGold);
    clockImg->type = Image::Type::Filled;
    clockImg->fillAmount = 0;
    TextLabel* clockText = Label(*clock, "Time", "00:00", {0.5f, 0.5f}, {0, 4}, {170, 50}, 38);
    auto* timer = clock->AddComponent<TimerWithProgress>([&](TimerWithProgress& t) {
        t.OptionTimer = TimerOption::FROM;
        t.TimeTxtUI = clockText;
        t.ProgressImg = clockImg;
    });

    GameObject* list = Element(*hud, "Ranking", {0, 1}, {145, -240}, {200, 300});
    list->AddComponent<StackChildren>();
    ProgressBarWidget* playerBar = RankBar(*list, kPlayerId, "YOU", Color::FromBytes(40, 120, 240));
    std::vector<Ref<ProgressBarWidget>> rivalBars;
    for (int i = 0; i < kMaxRivals; ++i) rivalBars.emplace_back(RankBar(*list, RivalId(i), RivalId(i), RivalColor(i)));

    GameObject* elimPanel = Element(*hud, "EliminatePanel", {1, 1}, {-135, -150}, {250, 90});
    Fill(*elimPanel, Color(0.6f, 0.05f, 0.05f, 0.7f));
    Label(*elimPanel, "Caption", "ELIMINATING", {0.5f, 0.5f}, {0, 26}, {300, 30}, 22);
    TextLabel* who = Label(*elimPanel, "Who", "PLAYER", {0.5f, 0.5f}, {-45, -14}, {150, 44}, 32, kGold);
    TextLabel* left = Label(*elimPanel, "Left", "00:00", {0.5f, 0.5f}, {70, -14}, {100, 44}, 28);
    managers->AddComponent<EliminateScript>([&](EliminateScript& e) {
        e.UIPanelGO = elimPanel;
        e.UIPlayerToKill = who;
        e.UITimeLeft = left;
    });

    // --- screens ---
    GameObject* screens = MakeCanvas("Screens", 10);
    GameObject* start = Panel(*screens, "StartScreen", Color(0.05f, 0.15f, 0.3f, 0.45f), true);
    Label(*start, "Title", "CROWD RUSH", {0.5f, 0.5f}, {0, 300}, {520, 120}, 78, kGold);
    Label(*start, "Hint", "Drag your leader into the bots to gather a crowd", {0.5f, 0.5f}, {0, 210}, {520, 50}, 24);
    Label(*start, "Hint2", "Bigger crowds steal smaller ones - the last one out each round goes",
          {0.5f, 0.5f}, {0, 170}, {520, 50}, 20);
    Label(*start, "PassedCaption", "levels passed", {0.5f, 0.5f}, {0, -330}, {300, 40}, 24);
    gui->LevelTxt = Label(*start, "LevelTxt", "0", {0.5f, 0.5f}, {0, -290}, {200, 50}, 40);
    Button* play = BigButton(*start, "PlayButton", "PLAY", Color::FromBytes(255, 140, 26), -120);
    auto* fadeStart = play->gameObject()->AddComponent<FadeOutScreenButton>();
    play->onClick.AddListener([ref = Ref<FadeOutScreenButton>(fadeStart)] {
        if (ref) ref->ButtonAction(false);
    });
    gui->CanvasStartScreen = start;

    GameObject* card = Panel(*screens, "LevelCard", Color(0.05f, 0.15f, 0.3f, 0.35f), false);
    Label(*card, "Title", "READY?", {0.5f, 0.5f}, {0, 220}, {500, 100}, 70, kGold);
    Button* go = BigButton(*card, "GoButton", "GO", Color::FromBytes(255, 140, 26), -120);
    auto* fadeLevel = go->gameObject()->AddComponent<FadeOutScreenLevel>();
    go->onClick.AddListener([ref = Ref<FadeOutScreenLevel>(fadeLevel)] {
        if (ref) ref->ButtonAction(false);
    });
    gui->CanvasLevelScreen = card;

    GameObject* won = Panel(*screens, "WonScreen", Color(0.1f, 0.3f, 0.1f, 0.55f), false);
    Label(*won, "Title", "LAST CROWD STANDING!", {0.5f, 0.5f}, {0, 220}, {520, 100}, 52, kGold);
    Button* next = BigButton(*won, "ContinueButton", "CONTINUE", Color::FromBytes(64, 200, 90), -120);
    next->onClick.AddListener([] {
        if (GUIManager* g = GUIManager::Instance()) g->SetWonScreen(false);
        if (MyGameManager* m = MyGameManager::Instance()) m->GoToNextLevel();
    });
    gui->CanvasWonScreen = won;

    GameObject* death = Panel(*screens, "DeathScreen", Color(0.3f, 0.05f, 0.05f, 0.55f), false);
    Label(*death, "Title", "ELIMINATED!", {0.5f, 0.5f}, {0, 220}, {520, 100}, 62);
    Button* retry = BigButton(*death, "RetryButton", "RETRY", Color::FromBytes(230, 70, 60), -120);
    retry->onClick.AddListener([] {
        if (GUIManager* g = GUIManager::Instance()) g->SetDeathScreen(false, 0);
        if (MyGameManager* m = MyGameManager::Instance()) m->RestartLevel();
    });
    gui->DeathScreen = death;
    // Every bar is listed at first, so each gets its count label; each level lists those in it.
    gui->HealthBars = {playerBar};
    gui->HealthBars.insert(gui->HealthBars.end(), rivalBars.begin(), rivalBars.end());

    // --- the rules of the mode ---
    GameObject* rules = world.CreateObject("CrowdRules");
    GameObject* botsRoot = world.CreateObject("Bots");
    rules->AddComponent<CrowdReferee>([&](CrowdReferee& r) {
        r.player = player;
        r.playerDeath = playerDeath;
    });
    rules->AddComponent<CrowdLevelSetup>([&](CrowdLevelSetup& s) {
        s.player = player;
        s.playerBar = playerBar;
        s.rivalBars = rivalBars;
        s.timer = timer;
        s.levelPoints = points;
        s.botsRoot = botsRoot->transform();
    });
    managers->AddComponent<RankingManager>();
}

}  // namespace isle::crowdrun
