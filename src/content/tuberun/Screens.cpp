#include "content/tuberun/Screens.h"

#include "content/throwrace/Palette.h"
#include "content/throwrace/Screens.h"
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

namespace ui = throwrace::ui;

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
        if (from && to) to->anchoredPosition = from->anchoredPosition;
    }
}

void NameMirror::LateUpdate() {
    auto* label = GetComponent<TextLabel>();
    if (!label) return;
    if (!source_)
        if (GameObject* r = World::Require().Find(runner))
            if (Transform* t = r->transform()->Find("Character/Model/Hips/Chest/Head/Name")) source_ = Ref<TextLabel>(t->gameObject()->GetComponent<TextLabel>());
    if (source_ && label->text != source_->text) label->text = source_->text;
}

namespace {

constexpr Vec2 kReference{540, 1170};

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

GameObject* CanvasObject(std::string name, int order) {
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
    return go->AddComponent<Button>();
}

const Color kRunnerColors[] = {Color::FromBytes(40, 120, 240), Color::FromBytes(230, 70, 60), Color::FromBytes(240, 200, 40),
                               Color::FromBytes(50, 180, 120)};

// One runner's row: its bar in the ranking's list, and beside it (in a layer of its own) its name
// and the crown shown while it leads.
ProgressBarWidget* RankBar(GameObject& list, GameObject& names, const std::string& id, const std::string& name,
                           const std::string& runner, Color color) {
    GameObject* row = Element(list, "Rank" + id, {0, 1}, {0, 0}, {250, 38});
    row->GetComponent<RectTransform>()->pivot = {0, 1};
    Fill(*row, ui::BarBack);
    GameObject* fillGo = Element(*row, "Fill", {0, 0.5f}, {125, 0}, {250, 38});
    Image* fill = Fill(*fillGo, Color(color.r, color.g, color.b, 0.85f));
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    auto* bar = row->AddComponent<ProgressBarWidget>([&](ProgressBarWidget& b) { b.PlayerID = id; });
    row->AddComponent<throwrace::BarFill>([&](throwrace::BarFill& f) {
        f.bar = Ref<ProgressBarWidget>(bar);
        f.fill = Ref<Image>(fill);
    });

    GameObject* side = Element(names, "Name" + id, {0, 1}, {0, 0}, {250, 38});
    side->GetComponent<RectTransform>()->pivot = {0, 1};
    TextLabel* label = Label(*side, "Name", name, {0, 0.5f}, {130, 0}, {230, 38}, 22);
    label->alignment = TextAlignment::Left;
    if (name.empty()) label->gameObject()->AddComponent<NameMirror>([&](NameMirror& m) { m.runner = runner; });
    GameObject* crownHolder = Element(*side, "CrownHolder", {1, 0.5f}, {24, 0}, {34, 30});
    GameObject* crown = Element(*crownHolder, "Crown", {0.5f, 0.5f}, {0, 0}, {34, 30});
    Fill(*crown, throwrace::Palette::Get().gold->color);
    Label(*crown, "C", "1", {0.5f, 0.5f}, {0, 0}, {34, 30}, 20, Color::FromBytes(120, 70, 0));
    crownHolder->AddComponent<CrownCntrl>([&](CrownCntrl& c) {
        c.Crown = Ref<GameObject>(crown);
        c.PlName = id;
    });
    list.GetComponent<RankingList>()->beside.emplace_back(Ref<GameObject>(row), Ref<GameObject>(side));
    return bar;
}

}  // namespace

Screens BuildScreens(GUIManager& gui, TimerWithProgress& timer, EliminateScript& eliminate) {
    Screens s;
    const Color gold = throwrace::Palette::Get().gold->color;

    // --- heads-up display ---
    GameObject* hud = CanvasObject("HUD", 0);
    gui.HUDMainCanvas = Ref<Canvas>(hud->GetComponent<Canvas>());
    gui.HUDCVGrp = Ref<CanvasGroup>(hud->AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0; }));
    // Hidden under the start screen until play begins.
    hud->SetActive(false);

    GameObject* levelBadge = Element(*hud, "LevelBadge", {1, 1}, {-100, -112}, {170, 48});
    Fill(*levelBadge, ui::BarBack);
    Label(*levelBadge, "Caption", "LEVEL", {0.5f, 0.5f}, {-26, 0}, {90, 40}, 22);
    gui.LevelTxtFrom = Ref<TextLabel>(Label(*levelBadge, "Number", "1", {0.5f, 0.5f}, {46, 0}, {60, 44}, 32, gold));

    // The clock: the time left over a bar that fills as it runs out.
    GameObject* clock = Element(*hud, "Clock", {1, 1}, {-100, -50}, {170, 60});
    Fill(*clock, ui::BarBack);
    GameObject* clockFill = Element(*clock, "Fill", {0.5f, 0}, {0, 4}, {170, 8});
    Image* clockImage = Fill(*clockFill, ui::StartButton);
    clockImage->type = Image::Type::Filled;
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
    gui.HealthBars = {Ref<ProgressBarWidget>(RankBar(*list, *names, "Player1", "YOU", "Player", kRunnerColors[0])),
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

    s.hint = Label(*hud, "Hint", "TAP TO STACK A TUBE", {0.5f, 0}, {0, 320}, {500, 50}, 34);

    // --- full-screen panels ---
    GameObject* screens = CanvasObject("Screens", 10);

    GameObject* start = Panel(*screens, "StartScreen", Color(0.05f, 0.15f, 0.3f, 0.45f), true);
    Label(*start, "Title", "TUBE RUSH", {0.5f, 0.5f}, {0, 330}, {520, 120}, 84, gold);
    Label(*start, "Hint", "Tap to stack tubes under your runner", {0.5f, 0.5f}, {0, 235}, {500, 50}, 26);
    Label(*start, "Hint2", "Climb the walls, cross the gaps,", {0.5f, 0.5f}, {0, 190}, {500, 44}, 24);
    Label(*start, "Hint3", "and never be last when the clock strikes!", {0.5f, 0.5f}, {0, 155}, {500, 44}, 24);
    Label(*start, "PassedCaption", "levels passed", {0.5f, 0.5f}, {0, -330}, {300, 40}, 24);
    gui.LevelTxt = Ref<TextLabel>(Label(*start, "LevelTxt", "0", {0.5f, 0.5f}, {0, -290}, {200, 50}, 40));
    s.startButton = BigButton(*start, "PlayButton", "PLAY", ui::StartButton, -120);
    auto* fadeStart = s.startButton->gameObject()->AddComponent<FadeOutScreenButton>();
    s.startButton->onClick.AddListener([ref = Ref<FadeOutScreenButton>(fadeStart)] {
        if (ref) ref->ButtonAction(false);
    });
    gui.CanvasStartScreen = Ref<GameObject>(start);

    GameObject* card = Panel(*screens, "LevelCard", Color(0.05f, 0.15f, 0.3f, 0.35f), false);
    s.levelTitle = Label(*card, "Title", "LEVEL 1", {0.5f, 0.5f}, {0, 220}, {500, 100}, 70, gold);
    s.levelButton = BigButton(*card, "GoButton", "GO", ui::StartButton, -120);
    auto* fadeLevel = s.levelButton->gameObject()->AddComponent<FadeOutScreenLevel>();
    s.levelButton->onClick.AddListener([ref = Ref<FadeOutScreenLevel>(fadeLevel)] {
        if (ref) ref->ButtonAction(false);
    });
    gui.CanvasLevelScreen = Ref<GameObject>(card);

    GameObject* won = Panel(*screens, "WonScreen", Color(0.1f, 0.3f, 0.1f, 0.55f), false);
    Label(*won, "Title", "FIRST ACROSS!", {0.5f, 0.5f}, {0, 220}, {520, 100}, 66, gold);
    s.continueButton = BigButton(*won, "ContinueButton", "CONTINUE", ui::ContinueButton, -120);
    s.continueButton->onClick.AddListener([] {
        if (GUIManager* g = GUIManager::Instance()) g->SetWonScreen(false);
        if (MyGameManager* m = MyGameManager::Instance()) m->GoToNextLevel();
    });
    gui.CanvasWonScreen = Ref<GameObject>(won);

    GameObject* death = Panel(*screens, "DeathScreen", Color(0.3f, 0.05f, 0.05f, 0.55f), false);
    s.deathTitle = Label(*death, "Title", "KNOCKED OUT!", {0.5f, 0.5f}, {0, 220}, {520, 100}, 62);
    s.retryButton = BigButton(*death, "RetryButton", "RETRY", ui::RetryButton, -120);
    s.retryButton->onClick.AddListener([] {
        if (GUIManager* g = GUIManager::Instance()) g->SetDeathScreen(false, 0);
        if (MyGameManager* m = MyGameManager::Instance()) m->RestartLevel();
    });
    gui.DeathScreen = Ref<GameObject>(death);
    return s;
}

}  // namespace isle::tuberun
