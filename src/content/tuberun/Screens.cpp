/*
 * Builds the tube race's display and full-screen panels and keeps the ranking's rows laid out
 * while it runs. BuildScreens creates the objects once, hooks their labels and images into the
 * screens manager, the clock and the elimination countdown, and returns the buttons and labels its
 * caller needs. The ranking lives in two parallel layers, bars in one and names with crowns in the
 * other. RankBar pairs them up, RankingList moves them together, and NameMirror copies the rivals'
 * names from the labels over their heads.
 */
#include "content/tuberun/Screens.h"

#include "content/PlayerName.h"
#include "content/screens/PauseScreen.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/WideWindowHud.h"
#include "content/throwrace/Palette.h"
#include "content/tuberun/TubeRunScene.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "framework/ProgressBarWidget.h"
#include "game/core/MyGameManager.h"
#include "game/ui/CrownCntrl.h"
#include "game/ui/EliminateScript.h"
#include "game/ui/FadeOutScreenButton.h"
#include "game/ui/FadeOutScreenLevel.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PlayerUIMgr.h"
#include "game/ui/TimerWithProgress.h"

namespace isle::tuberun {

using namespace screens;

// Places the visible bars without gaps: a hidden bar uses up no row. With the second of four
// hidden, the others stand at 0, -44 and -88. Names and crowns are placed afterwards, because they
// copy the position their bar has just been given.
void RankingList::LateUpdate() {
    Transform* t = transform();
    int row = 0;
    for (int i = 0; i < t->ChildCount(); ++i) {
        GameObject* bar = t->GetChild(i)->gameObject();
        if (!bar->activeSelf()) continue;
        if (auto* r = bar->GetComponent<RectTransform>()) r->anchoredPosition = {r->anchoredPosition.x, -rowHeight * static_cast<float>(row)};
        ++row;
    }
    for (auto& [bar, other] : beside) {
        if (!bar || !other) continue;
        if (other->activeSelf() != bar->activeSelf()) other->SetActive(bar->activeSelf());
        auto* from = bar->GetComponent<RectTransform>();
        auto* to = other->GetComponent<RectTransform>();
        // Copying the position is enough to line them up because both layers have the same anchor,
        // offset and pivot. Move one layer in BuildScreens and the other must follow.
        if (from && to) to->anchoredPosition = from->anchoredPosition;
    }
}

void NameMirror::LateUpdate() {
    auto* label = GetComponent<TextLabel>();
    if (!label) return;
    // Looked for again each frame until it is found, since the runner may not exist yet when the
    // display is built. The path spells out the object names given in Runners.cpp, and renaming
    // one there leaves the row blank.
    if (!source_)
        if (GameObject* r = World::Require().Find(runner))
            if (Transform* t = r->transform()->Find("Character/Model/Hips/Chest/Head/Overhead/Name")) source_ = Ref<TextLabel>(t->gameObject()->GetComponent<TextLabel>());
    // Written only when the text differs, so an unchanged name costs a comparison and no new text.
    if (source_ && label->text != source_->text) label->text = source_->text;
}

namespace {

// Index 0 is the player and 1 to 3 are the rivals, in the order their rows are made.
const Color kRunnerColors[] = {Color::FromBytes(40, 120, 240), Color::FromBytes(230, 70, 60), Color::FromBytes(240, 200, 40),
                               Color::FromBytes(50, 180, 120)};

// One runner's row: its bar in the ranking's list, and beside it (in a layer of its own) its name
// and the crown shown while it leads.
ProgressBarWidget* RankBar(GameObject& list, GameObject& names, const std::string& id, const std::string& name,
                           const std::string& runner, Color color) {
    // The id goes into the object names "Rank" + id here and "Name" + id below; the elimination
    // panel finds a runner's name through the second.
    GameObject* row = Element(list, "Rank" + id, {0, 1}, {0, 0}, {250, 38});
    // Pivot at the top left, so the offsets RankingList sets count down from the top of the list.
    // Rows are 38 high and 44 apart, which leaves 6 between them.
    row->GetComponent<RectTransform>()->pivot = {0, 1};
    Fill(*row, colors::BarBack);
    Image* fill = BarImage(*row, Color(color.r, color.g, color.b, 0.85f), {250, 38});
    auto* bar = row->AddComponent<ProgressBarWidget>([&](ProgressBarWidget& b) { b.PlayerID = id; });
    row->AddComponent<BarFill>([&](BarFill& f) {
        f.bar = Ref<ProgressBarWidget>(bar);
        f.fill = Ref<Image>(fill);
    });

    GameObject* side = Element(names, "Name" + id, {0, 1}, {0, 0}, {250, 38});
    side->GetComponent<RectTransform>()->pivot = {0, 1};
    TextLabel* label = Label(*side, "Name", name, {0, 0.5f}, {130, 0}, {230, 38}, 22);
    label->alignment = TextAlignment::Left;
    // An empty name marks a rival, whose name is not known yet. The mirror searches by runner
    // name, not by ranking id.
    if (name.empty()) label->gameObject()->AddComponent<NameMirror>([&](NameMirror& m) { m.runner = runner; });
    GameObject* crownHolder = Element(*side, "CrownHolder", {1, 0.5f}, {24, 0}, {34, 30});
    GameObject* crown = Element(*crownHolder, "Crown", {0.5f, 0.5f}, {0, 0}, {34, 30});
    Fill(*crown, throwrace::Palette::Get().gold->color);
    Label(*crown, "C", "1", {0.5f, 0.5f}, {0, 0}, {34, 30}, 20, Color::FromBytes(120, 70, 0));
    // On the holder and not on the crown, so the component doesn't sit on the object it is given
    // to control.
    crownHolder->AddComponent<CrownCntrl>([&](CrownCntrl& c) {
        c.Crown = Ref<GameObject>(crown);
        c.PlName = id;
    });
    // The list must already have its RankingList, as the result isn't checked; BuildScreens adds
    // it before the first row.
    list.GetComponent<RankingList>()->beside.emplace_back(Ref<GameObject>(row), Ref<GameObject>(side));
    return bar;
}

}  // namespace

// Expects a fresh GUIManager, timer and elimination script, and writes into their fields. The
// display comes first, because the ranking's name layer is used by the elimination panel and the
// display itself is passed to the pause screen at the end.
Screens BuildScreens(GUIManager& gui, TimerWithProgress& timer, EliminateScript& eliminate) {
    // Holds plain pointers to parts of the canvases. It owns none of them, so they are good only
    // while those objects exist.
    Screens s;
    const Color gold = throwrace::Palette::Get().gold->color;

    // --- heads-up display ---
    GameObject* hud = HudCanvas(gui);
    // A desktop's window reads the ranking and the clock at the phone's letter sizes.
    hud->AddComponent<WideWindowHud>([](WideWindowHud& w) { w.phoneReference = kReference; });
    // Hidden under the start screen until play begins.
    hud->SetActive(false);

    GameObject* levelBadge = Element(*hud, "LevelBadge", {1, 1}, {-100, -112}, {170, 48});
    Fill(*levelBadge, colors::BarBack);
    Label(*levelBadge, "Caption", "LEVEL", {0.5f, 0.5f}, {-26, 0}, {90, 40}, 22);
    gui.LevelTxtFrom = Ref<TextLabel>(Label(*levelBadge, "Number", "1", {0.5f, 0.5f}, {46, 0}, {60, 44}, 32, gold));

    // The clock: the time left over a bar that fills as it runs out.
    GameObject* clock = Element(*hud, "Clock", {1, 1}, {-100, -50}, {170, 60});
    Fill(*clock, colors::BarBack);
    GameObject* clockFill = Element(*clock, "Fill", {0.5f, 0}, {0, 4}, {170, 8});
    Image* clockImage = Fill(*clockFill, colors::Play);
    clockImage->type = Image::Type::Filled;
    // Starts empty, as no time has passed yet.
    clockImage->fillAmount = 0;
    TextLabel* clockText = Label(*clock, "Time", "00:00", {0.5f, 0.5f}, {0, 3}, {170, 56}, 40);
    timer.TimeTxtUI = Ref<TextLabel>(clockText);
    timer.ProgressImg = Ref<Image>(clockImage);

    // The ranking: player first in the list until the first ranking orders it.
    GameObject* list = Element(*hud, "Ranking", {0, 1}, {16, -20}, {250, 200});
    list->GetComponent<RectTransform>()->pivot = {0, 1};
    list->AddComponent<RankingList>();
    GameObject* names = Element(*hud, "RankingNames", {0, 1}, {16, -20}, {250, 200});
    names->GetComponent<RectTransform>()->pivot = {0, 1};
    // The 218 and 22 belong with RankBar's label, which is 230 wide at size 22; change them
    // together. The rivals pass an empty name to get a mirror.
    gui.HealthBars = {Ref<ProgressBarWidget>(RankBar(*list, *names, "Player1", PlayerNameFitting("YOU", 218, 22), "Player", kRunnerColors[0])),
                      Ref<ProgressBarWidget>(RankBar(*list, *names, "Bot1", "", "Bot1", kRunnerColors[1])),
                      Ref<ProgressBarWidget>(RankBar(*list, *names, "Bot2", "", "Bot2", kRunnerColors[2])),
                      Ref<ProgressBarWidget>(RankBar(*list, *names, "Bot3", "", "Bot3", kRunnerColors[3]))};

    // Who goes at the end of this round.
    GameObject* elim = Element(*hud, "EliminatePanel", {0.5f, 0}, {0, 120}, {420, 120});
    Fill(*elim, Color(0.55f, 0.05f, 0.1f, 0.8f));
    Label(*elim, "Caption", "ELIMINATION IN", {0.5f, 0.5f}, {-50, 28}, {260, 36}, 24);
    TextLabel* left = Label(*elim, "TimeLeft", "00:00", {0.5f, 0.5f}, {120, 28}, {120, 36}, 28, gold);
    TextLabel* who = Label(*elim, "Who", "PLAYER", {0.5f, 0.5f}, {0, -22}, {400, 56}, 44);
    eliminate.UIPanelGO = Ref<GameObject>(elim);
    eliminate.UITimeLeft = Ref<TextLabel>(left);
    eliminate.UIPlayerToKill = Ref<TextLabel>(who);
    s.eliminatePanel = elim;
    // A rival is named on the panel as on its ranking row.
    eliminate.NameOf = [rows = Ref<GameObject>(names)](std::string_view id) {
        // For "Bot2" this looks up "NameBot2/Name". If the layer has gone or the id has no row,
        // the answer is an empty string.
        Transform* t = rows ? rows->transform()->Find("Name" + std::string(id) + "/Name") : nullptr;
        auto* label = t ? t->gameObject()->GetComponent<TextLabel>() : nullptr;
        return label ? label->text : std::string();
    };

    s.hint = Label(*hud, "Hint", "TAP TO STACK A TUBE", {0.5f, 0}, {0, 320}, {500, 50}, 34);
    // A wide window's panels stand lower in its shorter column: the hint goes under their buttons,
    // over the elimination panel.
    WideAt(*s.hint->gameObject(), {0, 205});

    // --- full-screen panels ---
    GameObject* screens = ScreensCanvas();
    StartLook look;
    look.title = kTitle;
    look.titleY = 330;
    look.titleColor = gold;
    look.lines = {{"Hint", "Tap to stack tubes under your runner", 235, 26, 50, 500, 80},
                  {"Hint2", "Climb the walls, cross the gaps,", 190, 24, 44, 500, 40},
                  {"Hint3", "and never be last when the clock strikes!", 155, 24, 44, 500, 10},
                  {"Hint4", "A wall needs one tube more than its white bands", 105, 22, 40, 520, -35}};
    s.startButton = AddStartScreen(*screens, gui, look).button;
    FlowScreen card = AddLevelCard(*screens, gui, "LEVEL 1");
    s.levelTitle = card.title;
    s.levelButton = card.button;
    s.continueButton = AddWonScreen(*screens, gui, "FIRST ACROSS!", 66).button;
    // The line under the title says what ended the run; the director fills it.
    FlowScreen death = AddDeathScreen(*screens, gui, "KNOCKED OUT!", 62, "too few tubes under you for a wall or a gap");
    s.deathTitle = death.title;
    // The reason's label is found by its name inside the panel. If there is no "Sub", deathReason
    // stays null.
    if (Transform* why = death.panel->transform()->Find("Sub")) s.deathReason = why->GetComponent<TextLabel>();
    s.retryButton = death.button;
    // Under the level badge, clear of the ranking's crowns.
    AddPauseScreen(*screens, *hud, gui, {1, 1}, {-44, -180});
    return s;
}

}  // namespace isle::tuberun
