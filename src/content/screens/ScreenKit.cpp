/*
 * Builds the canvases, panels, labels, buttons and bars of a level's display and flow screens, and
 * wires them to the managers that show them and act on taps. Small builders stack up: an element
 * gets its image and label, a button is made of these, and a whole screen is a panel holding such
 * parts. The screen builders store their panels in the GUIManager they are given, which must exist
 * first; a tap then goes through a fade component or looks the managers up afresh. The MENU button
 * finds its own place, measuring what is drawn and taking the first free stretch along the side
 * edges.
 */
#include "content/screens/ScreenKit.h"

#include <algorithm>
#include <string>

#include "content/LevelSounds.h"
#include "content/SceneNames.h"
#include "content/screens/WideWindowHud.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/GuiSystem.h"
#include "engine/Input.h"
#include "engine/SceneLoading.h"
#include "engine/Screen.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "framework/ProgressBarWidget.h"
#include "framework/RadialProgressBar.h"
#include "game/core/MyGameManager.h"
#include "game/ui/FadeOutScreenButton.h"
#include "game/ui/FadeOutScreenLevel.h"
#include "game/ui/GUIManager.h"

namespace isle::screens {

// Copies the progress onto the image as it is, with no scaling here. When both sources are set the
// straight bar wins over the radial one; with neither, the fill keeps its last amount.
void BarFill::LateUpdate() {
    if (!fill) return;
    if (bar) fill->SetFillAmount(bar->BarProgress);
    else if (radial) fill->SetFillAmount(radial->BarProgress);
}

// Lays the children out downwards in their order, half a step in and then a step apart: a step of
// 40 gives -20, -60, -100. Only y is written, so a child keeps its own x.
void StackChildren::LateUpdate() {
    float y = -step * 0.5f;
    for (Transform* child : transform()->Children()) {
        // A switched-off child takes no slot, so those below it close up. A child without a
        // RectTransform is not moved but still uses one.
        if (!child->gameObject()->activeSelf()) continue;
        if (auto* r = child->gameObject()->GetComponent<RectTransform>()) r->anchoredPosition.y = y;
        y -= step;
    }
}

// Both anchors are the same point, so sizeDelta is the element's full size and position is its
// centre's offset from that point of the parent.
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

// The canvas scales from kReference, so the positions and sizes given to the builders here are in
// those units, not in pixels. The order decides the layering: the display uses 0 and the screens
// 10.
GameObject* CanvasObject(std::string name, int order) {
    GameObject* go = World::Require().CreateObject(std::move(name));
    go->AddComponent<Canvas>([&](Canvas& c) {
        c.sortingOrder = order;
        c.referenceResolution = kReference;
        c.fitInside = true;
    });
    go->AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
    return go;
}

Image* Fill(GameObject& go, Color color, bool catchesTaps) {
    return go.AddComponent<Image>([&](Image& i) {
        i.color = color;
        i.raycastTarget = catchesTaps;
    });
}

TextLabel* Label(GameObject& parent, std::string name, std::string text, Vec2 anchor, Vec2 position, Vec2 size,
                 float fontSize, Color color) {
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

// A hidden panel is both inactive and at alpha 0, so showing it takes switching it on and raising
// its group's alpha. The tint takes taps, which keeps a press beside the buttons from falling
// through to what lies beneath.
GameObject* Panel(GameObject& canvas, std::string name, Color tint, bool shown) {
    GameObject* go = World::Require().CreateObject(std::move(name), canvas.transform());
    go->AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
    Fill(*go, tint, true);
    go->AddComponent<CanvasGroup>([&](CanvasGroup& g) { g.alpha = shown ? 1.f : 0.f; });
    if (!shown) go->SetActive(false);
    return go;
}

Button* MakeButton(GameObject& parent, std::string name, std::string text, Color color, Vec2 anchor, Vec2 position,
                   Vec2 size, float fontSize) {
    GameObject* go = Element(parent, std::move(name), anchor, position, size);
    Fill(*go, color, true);
    Label(*go, "Text", std::move(text), {0.5f, 0.5f}, {0, 0}, size, fontSize);
    auto* button = go->AddComponent<Button>();
    ClickOnTap(*button);
    return button;
}

Button* BigButton(GameObject& panel, std::string name, std::string text, Color color, float y) {
    return MakeButton(panel, std::move(name), std::move(text), color, {0.5f, 0.5f}, {0, y}, {320, 110}, 46);
}

Image* BarImage(GameObject& back, Color color, Vec2 size) {
    // Anchored at the back's left middle and moved right by half its width, so the two cover each
    // other: 200 wide, its centre sits at 100 and it spans 0 to 200.
    GameObject* fillGo = Element(back, "Fill", {0, 0.5f}, {size.x * 0.5f, 0}, size);
    Image* fill = Fill(*fillGo, color);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    return fill;
}

ProgressBarWidget* Bar(GameObject& parent, std::string name, std::string playerID, Color color, Vec2 at, Vec2 size,
                       bool withNumbers) {
    GameObject* back = Element(parent, std::move(name), {0.5f, 1.f}, at, size);
    Fill(*back, colors::BarBack);
    Image* fill = BarImage(*back, color, size);
    if (withNumbers) Label(*back, "Numbers", "", {0.5f, 0.5f}, {0, 0}, size, size.y * 0.8f);
    auto* bar = back->AddComponent<ProgressBarWidget>([&](ProgressBarWidget& b) { b.PlayerID = std::move(playerID); });
    back->AddComponent<BarFill>([&](BarFill& f) {
        f.bar = Ref<ProgressBarWidget>(bar);
        f.fill = Ref<Image>(fill);
    });
    return bar;
}

// Starts at alpha 0, so the display stays unseen until the group's alpha is raised, and
// PauseMenu::CanPause refuses until then too. Call this before AddPauseScreen, which copies
// gui.HUDCVGrp as it stands at that moment.
GameObject* HudCanvas(GUIManager& gui) {
    GameObject* hud = CanvasObject("HUD", 0);
    gui.HUDMainCanvas = Ref<Canvas>(hud->GetComponent<Canvas>());
    gui.HUDCVGrp = Ref<CanvasGroup>(hud->AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0; }));
    return hud;
}

GameObject* ScreensCanvas() {
    GameObject* canvas = CanvasObject("Screens", 10);
    canvas->AddComponent<WideWindowHud>([](WideWindowHud& w) { w.phoneReference = kReference; });
    return canvas;
}

// Goes by the object's name alone, so a button that leads out of play must be built with one of
// these two constants.
bool LeavesPlay(const Button& button) {
    const std::string& name = button.gameObject()->name;
    return name == kMenuButton || name == kPauseButton;
}

// Placed as soon as it shows, and once more after the screen's first frame has laid itself out; not
// again until the screen changes shape, so a tap that has begun keeps its button under the finger.
void ClearSpot::OnEnable() {
    Place();
    looks_ = 1;
}

void ClearSpot::LateUpdate() {
    // The stored size is left alone here, so a change of shape during the press is still noticed
    // after the finger lifts.
    if (Input::PointerHeld()) return;  // a press under way keeps its button where it went down
    // A new shape lays the screens out again in the same frame: one more look once they stand.
    const bool reshaped = Screen::Width() != width_ || Screen::Height() != height_;
    // The comparison above has to come before Place, which stores the new size. After a change the
    // button is placed in this frame and the next, then rests.
    if (looks_ > 0 || reshaped) Place();
    if (reshaped) looks_ = 1;
    else if (looks_ > 0) --looks_;
}

namespace {
// The shared area of two rectangles, 0 when they only touch. Both sides must be tested: two
// negative ones, from rectangles apart in both directions, would multiply to a positive area.
float Overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
    return w > 0 && h > 0 ? w * h : 0;
}
}  // namespace

// What shows on the screen: images and texts of every canvas, not the button itself, nor its panel's
// tint, nor anything as large as a backdrop.
void ClearSpot::Collect(GameObject* go, float alpha, GameObject* panel) {
    // Returning at the button itself leaves out its label as well, or it would count as being in
    // its own way.
    if (!go->activeInHierarchy() || go == gameObject()) return;
    // Group alphas multiply on the way down, so a branch under a fully faded group is passed over
    // whole. Anything above zero counts in full, however faint.
    if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled()) alpha *= std::clamp(g->alpha, 0.f, 1.f);
    if (alpha <= 0) return;
    if (go != panel) {
        const auto* image = go->GetComponent<Image>();
        const auto* label = go->GetComponent<TextLabel>();
        const bool shows = (image && image->enabled() && image->color.a > 0) ||
                           (label && label->enabled() && !label->worldSpace && !label->text.empty());
        if (auto* r = go->GetComponent<RectTransform>(); shows && r) {
            const Rect rect = r->ScreenRect();
            const float screen = static_cast<float>(width_) * static_cast<float>(height_);
            // Only rectangles under a fifth of the screen count: on 1000 by 2000 pixels, those
            // below 400,000. The children of a larger one are still looked at.
            if (rect.width * rect.height < screen * 0.2f) taken_.push_back(rect);
        }
    }
    for (Transform* child : go->transform()->Children()) Collect(child->gameObject(), alpha, panel);
}

// Tries spots along the left and right edges from each corner and takes the one least covered.
// Without a RectTransform on both the button and its parent it stays where it was built.
void ClearSpot::Place() {
    // Stored first, as Collect measures its size limit against these.
    width_ = Screen::Width();
    height_ = Screen::Height();
    auto* rect = GetComponent<RectTransform>();
    Transform* parent = transform()->Parent();
    auto* panelRect = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!rect || !panelRect) return;

    taken_.clear();
    World::Require().GetSystem<GuiSystem>().CanvasesInOrder(canvases_);
    for (Canvas* c : canvases_) {
        Transform* above = c->transform()->Parent();
        // Collect multiplies only from the canvas downwards, so a canvas nested under another
        // object starts with the alpha its ancestors leave it.
        Collect(c->gameObject(), above ? CanvasGroup::EffectiveAlpha(above->gameObject()) : 1.f, parent->gameObject());
    }

    const RectTransform::Frame area = panelRect->ComputeFrame();
    // From here on lengths are in screen pixels, like the collected rectangles; the scale turns
    // canvas units into them.
    const Vec2 size = rect->sizeDelta * area.scale;
    const Vec2 gap = Vec2(margin) * area.scale;
    const Vec2 edge = Vec2(15) * area.scale;  // from the screen's edges
    const float step = 4 * area.scale.y;
    const float reach = area.rect.height * 0.25f;  // how far along an edge from its corner
    const float spots[][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};  // corners, in the order tried
    float best = -1;
    Vec2 bestAnchor{0, 1}, bestCentre{0, 0};
    for (const auto& corner : spots) {
        const Vec2 anchor{corner[0], corner[1]};
        const float x = anchor.x == 0 ? area.rect.xMin() + edge.x : area.rect.xMax() - edge.x - size.x;
        // Slides away from the corner, up or down its edge, in steps of 4 units and over at most a
        // quarter of the panel's height.
        for (float moved = 0; moved <= reach; moved += step) {
            const float y = anchor.y == 1 ? area.rect.yMax() - edge.y - size.y - moved : area.rect.yMin() + edge.y + moved;
            const Rect spot(x - gap.x, y - gap.y, size.x + 2 * gap.x, size.y + 2 * gap.y);
            float covered = 0;
            for (const Rect& r : taken_) covered += Overlap(spot, r);
            // Strictly less, so on a tie the earlier corner and the shorter slide win. The -1 in
            // best means nothing has been tried yet.
            if (best < 0 || covered < best) {
                best = covered;
                bestAnchor = anchor;
                bestCentre = {x + size.x * 0.5f, y + size.y * 0.5f};
            }
            if (covered == 0) break;
        }
        // A clear spot further along the first corner's edge therefore beats the next corner
        // itself.
        if (best == 0) break;
    }
    const Vec2 cornerPoint{area.rect.xMin() + bestAnchor.x * area.rect.width, area.rect.yMin() + bestAnchor.y * area.rect.height};
    rect->anchorMin = rect->anchorMax = bestAnchor;
    // Back to canvas units, measured from the chosen corner. At scale 2 a 130 by 64 button at the
    // top left has its centre 160 right and 94 down in pixels, which gives (80, -47).
    rect->anchoredPosition = (bestCentre - cornerPoint) / area.scale;
}

// The position given is only a start; ClearSpot moves the button once it can measure the screen.
// The world is looked up at the tap, and without one the tap does nothing.
Button* AddMenuButton(GameObject& panel) {
    Button* menu = MakeButton(panel, kMenuButton, "MENU", colors::Menu, {0, 1}, {80, -50}, {130, 64}, 30);
    menu->gameObject()->AddComponent<ClearSpot>();
    menu->onClick.AddListener([] {
        if (World* w = World::Current()) w->GetSystem<SceneLoading>().LoadSceneAsync(kMenuSceneName);
    });
    return menu;
}

namespace {
TextLabel* Title(GameObject& panel, std::string text, float y, Vec2 size, float fontSize, Color color) {
    return Label(panel, "Title", std::move(text), {0.5f, 0.5f}, {0, y}, size, fontSize, color);
}
}  // namespace

// The one flow screen built already showing; the level card and the end screens start hidden.
FlowScreen AddStartScreen(GameObject& canvas, GUIManager& gui, const StartLook& look) {
    FlowScreen s;
    s.panel = Panel(canvas, "StartScreen", colors::StartTint, true);
    s.title = Title(*s.panel, look.title, look.titleY, {520, 120}, look.titleSize, look.titleColor);
    WideAt(*s.title->gameObject(), {0, look.wideTitleY});
    for (const Line& l : look.lines) {
        TextLabel* line = Label(*s.panel, l.name, l.text, {0.5f, 0.5f}, {0, l.y}, {l.width, l.height}, l.fontSize);
        // Without a wide position of its own a line keeps its distance from the title: y 100 under
        // a title at 220 becomes 40 when the wide title sits at 160.
        WideAt(*line->gameObject(), {0, l.wideY.value_or(l.y - look.titleY + look.wideTitleY)});
    }
    // Unlike the lines, the passed count and the button fall back to their plain positions and do
    // not follow the title.
    const float widePassedY = look.widePassedY.value_or(look.passedY);
    TextLabel* caption = Label(*s.panel, "PassedCaption", "levels passed", {0.5f, 0.5f}, {0, look.passedY - 40}, {300, 40}, 24);
    WideAt(*caption->gameObject(), {0, widePassedY - 40});
    gui.LevelTxt = Ref<TextLabel>(Label(*s.panel, "LevelTxt", "0", {0.5f, 0.5f}, {0, look.passedY}, {200, 50}, 40));
    WideAt(*gui.LevelTxt->gameObject(), {0, widePassedY});
    s.button = BigButton(*s.panel, "PlayButton", "PLAY", colors::Play, look.buttonY);
    WideAt(*s.button->gameObject(), {0, look.wideButtonY.value_or(look.buttonY)});
    auto* fade = s.button->gameObject()->AddComponent<FadeOutScreenButton>();
    s.button->onClick.AddListener([ref = Ref<FadeOutScreenButton>(fade)] {
        if (ref) ref->ButtonAction(false);
    });
    AddMenuButton(*s.panel);
    gui.CanvasStartScreen = Ref<GameObject>(s.panel);
    return s;
}

// Laid out like the start screen but with the fade for levels on its button. Only the title has a
// wide position; GO is given none.
FlowScreen AddLevelCard(GameObject& canvas, GUIManager& gui, std::string title, float buttonY) {
    FlowScreen s;
    s.panel = Panel(canvas, "LevelCard", colors::CardTint, false);
    s.title = Title(*s.panel, std::move(title), 220, {500, 100}, 70, colors::Gold);
    WideAt(*s.title->gameObject(), {0, kWideTitleY});
    s.button = BigButton(*s.panel, "GoButton", "GO", colors::Play, buttonY);
    auto* fade = s.button->gameObject()->AddComponent<FadeOutScreenLevel>();
    s.button->onClick.AddListener([ref = Ref<FadeOutScreenLevel>(fade)] {
        if (ref) ref->ButtonAction(false);
    });
    AddMenuButton(*s.panel);
    gui.CanvasLevelScreen = Ref<GameObject>(s.panel);
    return s;
}

namespace {
// The shared part of the won and death screens. The button is left unset for the caller to add,
// and an empty subtitle makes no label.
FlowScreen EndScreen(GameObject& canvas, std::string name, Color tint, std::string title, float titleSize, Color titleColor,
                     std::string subtitle) {
    FlowScreen s;
    s.panel = Panel(canvas, std::move(name), tint, false);
    s.title = Title(*s.panel, std::move(title), 220, {520, 100}, titleSize, titleColor);
    WideAt(*s.title->gameObject(), {0, kWideTitleY});
    if (!subtitle.empty()) {
        TextLabel* sub = Label(*s.panel, "Sub", std::move(subtitle), {0.5f, 0.5f}, {0, 150}, {520, 40}, 24);
        WideAt(*sub->gameObject(), {0, 150 - kWideDrop});
    }
    return s;
}
}  // namespace

FlowScreen AddWonScreen(GameObject& canvas, GUIManager& gui, std::string title, float titleSize, std::string subtitle) {
    FlowScreen s = EndScreen(canvas, "WonScreen", colors::WonTint, std::move(title), titleSize, colors::Gold, std::move(subtitle));
    s.button = BigButton(*s.panel, "ContinueButton", "CONTINUE", colors::Continue, -120);
    // Takes its own screen down before moving on. Both managers are fetched at the tap, so the
    // listener holds no reference to the gui passed in, and a missing one just skips its step.
    s.button->onClick.AddListener([] {
        if (GUIManager* g = GUIManager::Instance()) g->SetWonScreen(false);
        if (MyGameManager* m = MyGameManager::Instance()) m->GoToNextLevel();
    });
    AddMenuButton(*s.panel);
    gui.CanvasWonScreen = Ref<GameObject>(s.panel);
    return s;
}

FlowScreen AddDeathScreen(GameObject& canvas, GUIManager& gui, std::string title, float titleSize, std::string subtitle) {
    FlowScreen s =
        EndScreen(canvas, "DeathScreen", colors::DeathTint, std::move(title), titleSize, Color::White(), std::move(subtitle));
    s.button = BigButton(*s.panel, "RetryButton", "RETRY", colors::Retry, -120);
    // The same order as on the won screen: the screen is taken down first, then the level
    // restarts.
    s.button->onClick.AddListener([] {
        if (GUIManager* g = GUIManager::Instance()) g->SetDeathScreen(false, 0);
        if (MyGameManager* m = MyGameManager::Instance()) m->RestartLevel();
    });
    AddMenuButton(*s.panel);
    gui.DeathScreen = Ref<GameObject>(s.panel);
    return s;
}

}  // namespace isle::screens
