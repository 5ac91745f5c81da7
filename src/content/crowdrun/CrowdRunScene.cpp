// The scene, top to bottom: the managers, the level builder with one arena a level, the player's
// leader and the field setup, the camera, then the display and the screens.

#include "content/PlayerName.h"
#include "content/crowdrun/CrowdRunScene.h"

#include <string>

#include "content/autoplay/RunReport.h"
#include "content/crowdrun/CrowdLevels.h"
#include "content/crowdrun/CrowdPrefabs.h"
#include "content/crowdrun/CrowdRules.h"
#include "content/LevelFlow.h"
#include "content/throwrace/Feedback.h"
#include "content/screens/PauseScreen.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/WideWindowHud.h"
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

using namespace screens;

namespace {

// One gold for the leader's crown, the clock's fill strip and the name on the elimination panel.
const Color kGold = colors::Gold;

// A ranking bar: the competitor's name and crowd over a fill in its colour. The count label comes
// first, so the screens manager writes the numbers there and leaves the name alone.
ProgressBarWidget* RankBar(GameObject& list, std::string playerID, std::string caption, Color color) {
    // The object's name is built while playerID still holds its text. The widget's setup below
    // moves the string out, so nothing after that may read playerID.
    GameObject* back = Element(list, "Bar" + playerID, {0, 1}, {100, -18}, {200, 36});
    Fill(*back, colors::BarBack);
    Image* fill = BarImage(*back, color, {200, 36});
    // The label stays empty until a count is written into it, and "Caption" below keeps the name
    // apart, so a new number doesn't wipe it.
    TextLabel* count = Label(*back, "Count", "", {1, 0.5f}, {-40, 0}, {76, 36}, 20);
    count->alignment = TextAlignment::Right;
    TextLabel* name = Label(*back, "Caption", std::move(caption), {0, 0.5f}, {68, 0}, {124, 36}, 22);
    name->alignment = TextAlignment::Left;
    auto* bar = back->AddComponent<ProgressBarWidget>([&](ProgressBarWidget& b) { b.PlayerID = std::move(playerID); });
    back->AddComponent<BarFill>([&](BarFill& f) {
        f.bar = bar;
        f.fill = fill;
    });
    // The leader's crown at the bar's left end.
    GameObject* holder = Element(*back, "CrownHolder", {0, 0.5f}, {-22, 0}, {30, 30});
    GameObject* crown = Element(*holder, "Crown", {0.5f, 0.5f}, {0, 0}, {30, 26});
    Fill(*crown, kGold);
    // The controller sits on the holder and points at the crown below it, so the crown alone can
    // be hidden while the controller stays active.
    holder->AddComponent<CrownCntrl>([&](CrownCntrl& c) {
        c.Crown = crown;
        // Read back from the widget, since playerID itself was moved from a few lines up.
        c.PlName = bar->PlayerID;
    });
    return bar;
}

}  // namespace

// Sections hand their objects on to later ones, so the order matters: the arenas fill the points
// and the display makes the bars and the clock that the field setup takes, and the player must
// exist before the camera and the rules that follow it.
void BuildCrowdRunScene(World& world) {
    RenderSettings::SetFog(true);
    // The same 190, 225, 245 is the camera's background and the first section colour below. Change
    // the three together, or distant ground will fade to a colour that differs from the sky behind
    // it.
    RenderSettings::SetFogColor(Color::FromBytes(190, 225, 245));
    RenderSettings::SetFogDensity(0.006f);

    // --- managers ---
    GameObject* managers = world.CreateObject("GameManager");
    AddLevelFlowManagers(*managers, [](MyGameManager& m) {
        m.levelKey = kLevelKey;
        // Counted from the same table that the arena loop walks, so a row added there brings both
        // a level and its arena.
        m.levelCount = static_cast<int>(CrowdLevelTable().size());
    });
    managers->AddComponent<LevelManager>();

    // --- one arena a level ---
    std::vector<std::vector<Ref<Transform>>> points;
    GameObject* builderGo = world.CreateObject("LevelBuilder");
    // The setup function runs inside AddComponent. That is why points, captured by reference, is
    // already full when the field setup copies it near the end.
    builderGo->AddComponent<LevelSectionSpawner>([&](LevelSectionSpawner& b) {
        const auto& table = CrowdLevelTable();
        for (size_t i = 0; i < table.size(); ++i) {
            // The level's empty list has to be there before BuildArena is called, as points.back()
            // is the list it is given. Index i then means the same level in points, AllEnviroments
            // and levelsData.
            points.emplace_back();
            GameObject* arena = BuildArena(world, static_cast<int>(i), table[i], points.back());
            b.AllEnviroments.emplace_back(arena);
            LevelData level;
            level.Enviroment = arena->transform();
            b.levelsData.push_back(std::move(level));
        }
        // Pushed once, after the loop: there is a single colour set however many levels the table
        // has.
        b.SectionColors.push_back({Color::FromBytes(190, 225, 245), Color::White(), Color::FromBytes(120, 200, 140)});
    });

    // --- the player's leader ---
    GameObject* player = BuildPlayerLeader(world);
    // The run keeps no score: a run's level line gives the crowd the player has gathered.
    world.GetSystem<autoplay::LevelScore>().read = [crowd = Ref<BotCounter>(player->GetComponent<BotCounter>())] {
        return crowd ? crowd->NumOfBots() : 0;
    };
    auto* playerDeath = throwrace::AddExplosionFeedback(*player);

    // --- camera ---
    GameObject* camGo = world.CreateObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 55;
        c.farClipPlane = 300;
        c.backgroundColor = Color::FromBytes(190, 225, 245);
    });
    // Only a starting place: the height equals the 17 of CrowdCamera's default offset, but it
    // stands at -20 where that offset has -12. CrowdCamera is given the player to follow from
    // there.
    camGo->transform()->SetPosition({0, 17, -20});
    camGo->AddComponent<CrowdCamera>([&](CrowdCamera& c) {
        c.target = player->transform();
        c.counter = player->GetComponent<BotCounter>();
    });

    // --- heads-up display: the clock, the ranking, the elimination panel ---
    GameObject* guiGo = world.CreateObject("GUIManager");
    auto* gui = guiGo->AddComponent<GUIManager>();
    GameObject* hud = HudCanvas(*gui);
    // A desktop's window reads the ranking, the clock and the level at the phone's letter sizes.
    hud->AddComponent<WideWindowHud>([](WideWindowHud& w) { w.phoneReference = kReference; });
    Label(*hud, "LevelCaption", "LEVEL", {1, 1}, {-95, -50}, {90, 40}, 22);
    // Only the number's label goes to the GUI manager. The word "LEVEL" is a label of its own, so
    // writing a new number leaves it alone.
    gui->LevelText = Label(*hud, "LevelText", "1", {1, 1}, {-35, -50}, {50, 40}, 30);

    GameObject* clock = Element(*hud, "Clock", {0.5f, 1}, {0, -50}, {170, 56});
    Fill(*clock, colors::BarBack);
    GameObject* clockFill = Element(*clock, "Fill", {0.5f, 0}, {0, 4}, {170, 8});
    Image* clockImg = Fill(*clockFill, kGold);
    // fillAmount has an effect only on a Filled image; with another type the strip would show at
    // full width from the start.
    clockImg->type = Image::Type::Filled;
    clockImg->fillAmount = 0;
    TextLabel* clockText = Label(*clock, "Time", "00:00", {0.5f, 0.5f}, {0, 4}, {170, 50}, 38);
    auto* timer = clock->AddComponent<TimerWithProgress>([&](TimerWithProgress& t) {
        t.OptionTimer = TimerOption::FROM;
        t.TimeTxtUI = clockText;
        t.ProgressImg = clockImg;
    });

    GameObject* list = Element(*hud, "Ranking", {0, 1}, {145, -240}, {200, 300});
    // RankBar gives each bar the same position, so without the stacking they would all lie on top
    // of one another.
    list->AddComponent<StackChildren>();
    // The name is fitted to 118 units at letter size 22, the size RankBar draws it at, which
    // leaves 6 to spare in the caption's 124.
    ProgressBarWidget* playerBar = RankBar(*list, kPlayerId, PlayerNameFitting("YOU", 118, 22), Color::FromBytes(40, 120, 240));
    std::vector<Ref<ProgressBarWidget>> rivalBars;
    // Bars are made for the largest number of rivals, not for one level's. Index i ties the bar,
    // its id and its colour together, so rivalBars must keep this order.
    for (int i = 0; i < kMaxRivals; ++i) rivalBars.emplace_back(RankBar(*list, RivalId(i), RivalId(i), RivalColor(i)));

    GameObject* elimPanel = Element(*hud, "EliminatePanel", {1, 1}, {-135, -150}, {250, 90});
    Fill(*elimPanel, Color(0.6f, 0.05f, 0.05f, 0.7f));
    Label(*elimPanel, "Caption", "ELIMINATING", {0.5f, 0.5f}, {0, 26}, {300, 30}, 22);
    TextLabel* who = Label(*elimPanel, "Who", "PLAYER", {0.5f, 0.5f}, {-45, -14}, {150, 44}, 32, kGold);
    TextLabel* left = Label(*elimPanel, "Left", "00:00", {0.5f, 0.5f}, {70, -14}, {100, 44}, 28);
    // Added to the managers and not to the panel, so hiding the panel doesn't stop the script. The
    // pointer is kept because NameOf can be set only once the field setup exists.
    auto* eliminate = managers->AddComponent<EliminateScript>([&](EliminateScript& e) {
        e.UIPanelGO = elimPanel;
        e.UIPlayerToKill = who;
        e.UITimeLeft = left;
    });

    // --- screens ---
    GameObject* screens = ScreensCanvas();
    StartLook look;
    look.title = kTitle;
    look.titleSize = 78;
    look.lines = {{"Hint", "Drag your leader into the bots to gather a crowd", 210, 24},
                  {"Hint2", "Bigger crowds steal smaller ones - the last one out each round goes", 170, 20}};
    AddStartScreen(*screens, *gui, look);
    AddLevelCard(*screens, *gui, "READY?");
    AddWonScreen(*screens, *gui, "LAST CROWD STANDING!", 52);
    // The smallest-crowd reason is just the line the screen starts with; the referee gets the
    // label below and can replace it.
    FlowScreen death = AddDeathScreen(*screens, *gui, "ELIMINATED!", 62, kSmallestReason);
    // Above the ranking.
    AddPauseScreen(*screens, *hud, *gui, {0, 1}, {42, -46});
    // Every bar is listed at first, so each gets its count label; each level lists those in it.
    gui->HealthBars = {playerBar};
    // The player's bar comes first, then the rivals' in index order.
    gui->HealthBars.insert(gui->HealthBars.end(), rivalBars.begin(), rivalBars.end());

    // --- the rules of the mode ---
    GameObject* rules = world.CreateObject("CrowdRules");
    GameObject* botsRoot = world.CreateObject("Bots");
    rules->AddComponent<CrowdReferee>([&](CrowdReferee& r) {
        r.player = player;
        r.playerDeath = playerDeath;
        // The line is looked up by its object name under the death panel. If no child is called
        // "Sub", lossReason stays empty, so a rename in the screen's builder has to be made here
        // too.
        if (Transform* why = death.panel->transform()->Find("Sub")) r.lossReason = Ref<TextLabel>(why->GetComponent<TextLabel>());
    });
    // The lists of bars and points are copied here, so anything added to the local ones afterwards
    // would not reach the setup.
    auto* setup = rules->AddComponent<CrowdLevelSetup>([&](CrowdLevelSetup& s) {
        s.player = player;
        s.playerBar = playerBar;
        s.rivalBars = rivalBars;
        s.timer = timer;
        s.ranking = list;
        s.levelPoints = points;
        s.botsRoot = botsRoot->transform();
    });
    managers->AddComponent<RankingManager>();
    // The panel names a rival as its bar and its head do.
    eliminate->NameOf = [ref = Ref<CrowdLevelSetup>(setup)](std::string_view id) {
        if (ref)
            for (const Ref<GameObject>& r : ref->Rivals())
                if (r && r->name == id) return RivalName(r.Get());
        return std::string();
    };
}

}  // namespace isle::crowdrun
