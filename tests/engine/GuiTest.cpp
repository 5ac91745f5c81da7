#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GuiSystem.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Slider.h"
#include "engine/TextLabel.h"
#include "support/EngineWorld.h"

using namespace isle;

namespace isle {
void PrintTo(const Rect& r, std::ostream* os) { *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")"; }
}  // namespace isle

namespace {

// A screen of the default 1080 × 2340 with one canvas, and helpers to put panels and buttons on it.
struct GuiFixture : ::testing::Test {
    test::EngineWorld w;
    GameObject* canvas = nullptr;
    std::vector<std::string> clicks;

    void SetUp() override { canvas = MakeCanvas("Canvas", 0); }

    GameObject* MakeCanvas(const char* name, int order) {
        auto* go = w.Create(name);
        go->AddComponent<Canvas>([&](Canvas& c) { c.sortingOrder = order; });
        return go;
    }
    // A rectangle centred at `centre` (pixels, with the canvas's bottom-left anchor).
    static RectTransform* Place(GameObject* go, Vec2 centre, Vec2 size) {
        return go->AddComponent<RectTransform>([&](RectTransform& r) {
            r.anchorMin = r.anchorMax = {0, 0};
            r.anchoredPosition = centre;
            r.sizeDelta = size;
        });
    }
    GameObject* Panel(const char* name, GameObject* parent, Vec2 centre = {540, 1170}, Vec2 size = {1080, 2340}) {
        auto* go = w.Create(name, parent->transform());
        Place(go, centre, size);
        return go;
    }
    Button* MakeButton(const char* name, GameObject* parent, Vec2 centre, Vec2 size = {200, 100}) {
        auto* go = w.Create(name, parent->transform());
        Place(go, centre, size);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        b->onClick.AddListener([this, n = std::string(name)] { clicks.push_back(n); });
        return b;
    }
};

}  // namespace

TEST_F(GuiFixture, TapRunsTheButtonUnderTheFingerOnly) {
    MakeButton("Play", canvas, {540, 600});
    MakeButton("Shop", canvas, {540, 900});
    w.Tap({560, 620});
    EXPECT_THAT(clicks, ::testing::ElementsAre("Play"));
    w.Tap({540, 900});
    w.Tap({10, 10});  // empty screen
    EXPECT_THAT(clicks, ::testing::ElementsAre("Play", "Shop"));
}

TEST_F(GuiFixture, ClickNeedsTheReleaseOnTheButtonItWentDownOn) {
    MakeButton("Play", canvas, {540, 600});
    MakeButton("Shop", canvas, {540, 900});
    w.Press({540, 600});
    w.Step();
    w.MoveTo({540, 900});
    w.Step();
    w.Release();
    w.Step();
    // Dragging off and back on still counts, as long as the release is on the same button.
    w.Press({540, 600});
    w.Step();
    w.MoveTo({540, 1500});
    w.Step();
    w.MoveTo({545, 605});
    w.Step();
    w.Release();
    w.Step();
    EXPECT_THAT(clicks, ::testing::ElementsAre("Play"));
    // The action runs once, in the frame of the release.
    w.Step(5);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(GuiFixture, OnlyTheTopmostOfOverlappingButtonsFires) {
    MakeButton("Back", canvas, {540, 600});
    MakeButton("Front", canvas, {540, 600});  // later sibling: drawn over the first
    w.Tap({540, 600});
    EXPECT_THAT(clicks, ::testing::ElementsAre("Front"));

    // A canvas with a higher sorting order is on top even when it was made first.
    clicks.clear();
    auto* popup = MakeCanvas("Popup", 5);
    MakeButton("Popup", popup, {540, 600});
    auto* low = MakeCanvas("Low", -1);
    MakeButton("Low", low, {540, 600});
    w.Tap({540, 600});
    EXPECT_THAT(clicks, ::testing::ElementsAre("Popup"));

    // A plain panel image over a button keeps the tap from it; a label over it lets it through.
    clicks.clear();
    popup->SetActive(false);
    auto* cover = Panel("Cover", canvas, {540, 600}, {400, 400});
    cover->AddComponent<TextLabel>()->text = "Hello";
    w.Tap({540, 600});
    EXPECT_THAT(clicks, ::testing::ElementsAre("Front"));
    cover->AddComponent<Image>();
    w.Tap({540, 600});
    EXPECT_THAT(clicks, ::testing::ElementsAre("Front"));
    EXPECT_TRUE(w->GetSystem<GuiSystem>().IsPointerOverGui());
}

TEST_F(GuiFixture, CanvasGroupsDecideWhetherButtonsBelowThemFire) {
    struct Case {
        const char* what;
        float alpha;
        bool interactable, blocksRaycasts, active;
        bool fires;
    };
    const Case cases[] = {
        {"shown", 1, true, true, true, true},
        {"faded out", 0, true, true, true, false},
        {"half faded", 0.5f, true, true, true, true},
        {"not interactable", 1, false, true, true, false},
        {"taps pass through", 1, true, false, true, false},
        {"panel hidden", 1, true, true, false, false},
    };
    for (const Case& c : cases) {
        clicks.clear();
        auto* panel = Panel(c.what, canvas);
        panel->AddComponent<CanvasGroup>([&](CanvasGroup& g) {
            g.alpha = c.alpha;
            g.interactable = c.interactable;
            g.blocksRaycasts = c.blocksRaycasts;
        });
        // Nested one level deeper, so the group acts through a parent.
        auto* inner = Panel("Inner", panel);
        MakeButton(c.what, inner, {540, 600});
        panel->SetActive(c.active);
        w.Tap({540, 600});
        EXPECT_EQ(clicks.size(), c.fires ? 1u : 0u) << c.what;
        w->DestroyImmediate(panel);
    }
}

TEST_F(GuiFixture, TransparentPanelOnTopLetsTapsReachTheButtonBelow) {
    MakeButton("Under", canvas, {540, 600});
    auto* overlay = Panel("FadedScreen", canvas);
    overlay->AddComponent<Image>();
    auto* group = overlay->AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0; });
    MakeButton("OnOverlay", overlay, {540, 600});
    w.Tap({540, 600});
    EXPECT_THAT(clicks, ::testing::ElementsAre("Under"));
    // Once the screen fades in, its own button takes the tap.
    group->alpha = 1;
    w.Tap({540, 600});
    EXPECT_THAT(clicks, ::testing::ElementsAre("Under", "OnOverlay"));
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(overlay->transform()->GetChild(0)->gameObject()), 1);
}

TEST_F(GuiFixture, DisabledOrNonInteractableButtonDoesNotFireAndStillBlocks) {
    MakeButton("Under", canvas, {540, 600});
    Button* top = MakeButton("Top", canvas, {540, 600});
    top->interactable = false;
    w.Tap({540, 600});
    top->SetEnabled(false);  // only its image is left to catch the tap
    w.Tap({540, 600});
    EXPECT_TRUE(clicks.empty());
}

// The game's own players read the enabled buttons instead of searching the world each frame, so
// the list must follow the screens as they come and go and keep the order a search would give.
TEST_F(GuiFixture, EnabledButtonsFollowTheScreensInTheWorldsOrder) {
    auto names = [&] {
        std::vector<std::string> out;
        for (Button* b : w->GetSystem<GuiSystem>().EnabledButtons()) out.push_back(b->gameObject()->name);
        return out;
    };
    using ::testing::ElementsAre;
    GameObject* spare = Panel("Spare", canvas);  // made first, its button added last
    GameObject* menu = Panel("Menu", canvas);
    Button* play = MakeButton("Play", menu, {540, 600});
    Button* shop = MakeButton("Shop", menu, {540, 900});
    MakeButton("Retry", canvas, {540, 1200});
    EXPECT_THAT(names(), ElementsAre("Play", "Shop", "Retry"));
    menu->SetActive(false);
    EXPECT_THAT(names(), ElementsAre("Retry"));
    spare->AddComponent<Button>();
    menu->SetActive(true);
    EXPECT_THAT(names(), ElementsAre("Spare", "Play", "Shop", "Retry"));
    shop->SetEnabled(false);
    Destroy(play->gameObject());
    w.Step();
    EXPECT_THAT(names(), ElementsAre("Spare", "Retry"));
    shop->SetEnabled(true);
    EXPECT_THAT(names(), ElementsAre("Spare", "Shop", "Retry"));
}

TEST_F(GuiFixture, RectanglesFollowAnchorsPivotsParentsAndCanvasScale) {
    auto* bar = w.Create("TopBar", canvas->transform());
    auto* barRt = bar->AddComponent<RectTransform>([](RectTransform& r) {
        r.anchorMin = {0, 1};
        r.anchorMax = {1, 1};
        r.pivot = {0.5f, 1};
        r.sizeDelta = {-40, 200};  // 20 px margins, 200 high
        r.anchoredPosition = {0, -10};
    });
    EXPECT_EQ(barRt->ScreenRect(), Rect(20, 2130, 1040, 200));
    auto* coin = w.Create("Coin", bar->transform());
    auto* coinRt = coin->AddComponent<RectTransform>([](RectTransform& r) {
        r.anchorMin = r.anchorMax = {1, 0.5f};
        r.pivot = {1, 0.5f};
        r.sizeDelta = {100, 50};
        r.anchoredPosition = {-10, 0};
    });
    EXPECT_EQ(coinRt->ScreenRect(), Rect(950, 2205, 100, 50));
    // A punch of the scale grows it around its pivot.
    coin->transform()->SetLocalScale({2, 2, 1});
    EXPECT_EQ(coinRt->ScreenRect(), Rect(850, 2180, 200, 100));

    // Laid out for half the screen's size, everything doubles (a rectangle on the canvas's own
    // object changes nothing: the canvas covers the screen).
    canvas->GetComponent<Canvas>()->referenceResolution = {540, 1170};
    canvas->AddComponent<RectTransform>();
    coin->transform()->SetLocalScale({1, 1, 1});
    EXPECT_EQ(barRt->ScreenRect(), Rect(40, 1920, 1000, 400));
    EXPECT_EQ(coinRt->ScreenRect(), Rect(820, 2070, 200, 100));
    coinRt->SetScreenPosition({300, 300});
    EXPECT_NEAR(coinRt->ScreenPosition().x, 300, 1e-3f);
    EXPECT_NEAR(coinRt->ScreenPosition().y, 300, 1e-3f);
}

// A layout made for a phone stays whole on any window when it fits inside: the smaller ratio wins;
// otherwise the two ratios are averaged (and a wide window cuts the layout's top and bottom).
TEST_F(GuiFixture, ACanvasThatFitsInsideKeepsItsWholeLayoutOnScreen) {
    struct Case {
        int width, height;
        bool fit;
        float scale;
    };
    Canvas* c = canvas->GetComponent<Canvas>();
    c->referenceResolution = {540, 1170};
    for (const Case& k : {Case{540, 1170, true, 1.f}, Case{1080, 2340, true, 2.f}, Case{1280, 720, true, 720.f / 1170},
                          Case{1080, 2400, true, 2.f}, Case{1280, 720, false, 1.2077f}}) {
        SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height) + (k.fit ? " fit" : " match"));
        w->GetSystem<DisplaySettings>().SetWindowSize(k.width, k.height);
        c->fitInside = k.fit;
        EXPECT_NEAR(c->scaleFactor(), k.scale, 1e-3f);
        if (k.fit) {
            EXPECT_LE(540 * c->scaleFactor(), k.width + 1e-3f);
            EXPECT_LE(1170 * c->scaleFactor(), k.height + 1e-3f);
        }
    }
}

TEST(Slider, ValueStaysBetweenTheEndsAndDrivesTheFill) {
    test::EngineWorld w;
    auto* go = w.Create("Progress");
    auto* fill = w.Create("Fill", go->transform())->AddComponent<Image>([](Image& i) { i.type = Image::Type::Filled; });
    auto* s = go->AddComponent<Slider>([&](Slider& sl) { sl.fillImage = fill; });
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s->SetMaxValue(10);
    s->SetValue(4);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.4f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.4f);
    s->SetValue(14);
    EXPECT_FLOAT_EQ(s->value(), 10);
    s->SetValue(-3);
    EXPECT_FLOAT_EQ(s->value(), 0);
    s->SetValue(0);  // unchanged: no notification
    EXPECT_THAT(seen, ::testing::ElementsAre(4, 10, 0));
    // Lowering the maximum below the value pulls the value down with it.
    s->SetValue(8);
    s->SetMaxValue(5);
    EXPECT_FLOAT_EQ(s->value(), 5);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1);
    // Equal ends do not divide by zero.
    s->SetMaxValue(0);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0);
}

TEST_F(GuiFixture, InputFieldFocusesOnTapAndEndsTheEditWithItsText) {
    auto* go = w.Create("Name", canvas->transform());
    Place(go, {540, 1500}, {600, 120});
    auto* field = go->AddComponent<InputField>([](InputField& f) { f.characterLimit = 5; });
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](std::string t) { ended.push_back(t); });
    field->AppendText("ignored");  // not focused yet
    w.Tap({540, 1500});
    ASSERT_TRUE(field->isFocused());
    auto& gui = w->GetSystem<GuiSystem>();
    EXPECT_EQ(gui.FocusedField(), field);
    gui.TypeText("Zoë Rush");  // as the window passes typed text on
    EXPECT_EQ(field->text, "Zoë R");  // five characters, the two-byte one whole
    w.Key(Key::Backspace, true);
    w.Step();
    w.Key(Key::Backspace, false);
    w.Step();
    EXPECT_EQ(field->text, "Zoë ");
    w.Tap({100, 100});  // a tap elsewhere ends the edit
    EXPECT_FALSE(field->isFocused());
    EXPECT_THAT(ended, ::testing::ElementsAre("Zoë "));
    gui.TypeText("lost");  // nothing focused
    EXPECT_EQ(field->text, "Zoë ");
    w.Tap({540, 1500});
    field->AppendText("X");
    w.Key(Key::Return, true);
    w.Step();
    EXPECT_THAT(ended, ::testing::ElementsAre("Zoë ", "Zoë X"));
}

// A field edited from the keyboard as a person types: held keys repeat after a moment, the caret
// moves with the arrows, Home and End, and typing goes in where it stands.
TEST_F(GuiFixture, InputFieldEditsAtTheCaretAndHeldKeysRepeat) {
    struct Step {
        const char* typed;  // text typed at this step, or null
        isle::Key key;      // else a key held ...
        float seconds;      // ... this long (0: down one frame, then up)
    };
    struct Case {
        const char* name;
        int limit;
        std::vector<Step> steps;
        const char* text;
        int caret;
    };
    const Case cases[] = {
        {"a tap of BackSpace takes one letter", 0, {{"Rushwood", {}, 0}, {nullptr, Key::Backspace, 0}}, "Rushwoo", 7},
        {"held shorter than the repeat delay, still one", 0, {{"Rushwood", {}, 0}, {nullptr, Key::Backspace, 0.3f}}, "Rushwoo", 7},
        {"held for a second, the name is gone", 0, {{"Rushwood", {}, 0}, {nullptr, Key::Backspace, 1.f}}, "", 0},
        {"held a little past the delay, a few go", 0, {{"Rushwood", {}, 0}, {nullptr, Key::Backspace, 0.7f}}, "Rus", 3},
        {"left twice, then typing goes in there", 0, {{"Zed", {}, 0}, {nullptr, Key::Left, 0}, {nullptr, Key::Left, 0}, {"o", {}, 0}},
         "Zoed", 2},
        {"a held arrow runs to the start and stops", 0, {{"Zed Rush", {}, 0}, {nullptr, Key::Left, 1.5f}, {"A", {}, 0}}, "AZed Rush", 1},
        {"right past the end stays at the end", 0, {{"Zed", {}, 0}, {nullptr, Key::Right, 1.f}, {"!", {}, 0}}, "Zed!", 4},
        {"BackSpace at the start takes nothing", 0, {{"Zed", {}, 0}, {nullptr, Key::Home, 0}, {nullptr, Key::Backspace, 0}}, "Zed", 0},
        {"Delete takes the letter after the caret", 0, {{"Zed", {}, 0}, {nullptr, Key::Home, 0}, {nullptr, Key::Delete, 0}}, "ed", 0},
        {"End after Home, then BackSpace", 0,
         {{"Zed", {}, 0}, {nullptr, Key::Home, 0}, {nullptr, Key::End, 0}, {nullptr, Key::Backspace, 0}}, "Ze", 2},
        {"a two-byte letter goes whole", 0, {{"Zo\xC3\xAB", {}, 0}, {nullptr, Key::Left, 0}, {nullptr, Key::Delete, 0}}, "Zo", 2},
        {"past the caret", 0, {{"Zo\xC3\xAB", {}, 0}, {nullptr, Key::Left, 0}, {nullptr, Key::Backspace, 0}}, "Z\xC3\xAB", 1},
        {"at the limit the typed text is cut, not what follows the caret", 5,
         {{"Abcd", {}, 0}, {nullptr, Key::Home, 0}, {"XYZ", {}, 0}}, "XAbcd", 1},
    };
    auto* go = w.Create("Name", canvas->transform());
    Place(go, {540, 1500}, {600, 120});
    auto* field = go->AddComponent<InputField>();
    auto& gui = w->GetSystem<GuiSystem>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->characterLimit = c.limit;
        field->SetTextWithoutNotify("");
        w.Tap({540, 1500});
        ASSERT_TRUE(field->isFocused());
        for (const Step& step : c.steps) {
            if (step.typed) {
                gui.TypeText(step.typed);
                continue;
            }
            w.Key(step.key, true);
            w.Step(std::max(1, static_cast<int>(std::lround(step.seconds / w.FrameTime()))));
            w.Key(step.key, false);
            w.Step();
        }
        EXPECT_EQ(field->text, c.text);
        EXPECT_EQ(field->caretPosition(), c.caret);
        w.Tap({100, 100});
    }
}

// A field that takes up its whole text when tapped: the first thing typed replaces it, a move of
// the caret keeps it and edits it as usual, Escape gives it back.
TEST_F(GuiFixture, AFieldSelectedWholeOnFocusIsReplacedByTheFirstTypingAndKeptByAMove) {
    struct Case {
        const char* name;
        const char* typed;  // typed before the key, or null
        isle::Key key;      // then tapped, or Key::None for none
        const char* after;  // typed after the key, or null
        const char* text;
        bool focused;
    };
    const Case cases[] = {
        {"typing replaces it", "Ann", Key::None, nullptr, "Ann", true},
        {"BackSpace clears it, then typing", nullptr, Key::Backspace, "Zed", "Zed", true},
        {"Delete clears it", nullptr, Key::Delete, nullptr, "", true},
        {"Home keeps it, typing goes in at the start", nullptr, Key::Home, "A", "APlayer", true},
        {"an arrow keeps it, typing goes in at the caret", nullptr, Key::Left, "x", "Playexr", true},
        {"Escape after typing gives it back", "Ann", Key::Escape, nullptr, "Player", false},
    };
    auto* go = w.Create("Name", canvas->transform());
    Place(go, {540, 1500}, {600, 120});
    auto* field = go->AddComponent<InputField>([](InputField& f) { f.selectAllOnFocus = true; });
    auto& gui = w->GetSystem<GuiSystem>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->SetTextWithoutNotify("Player");
        w.Tap({540, 1500});
        ASSERT_TRUE(field->isFocused());
        EXPECT_TRUE(field->allSelected());
        if (c.typed) gui.TypeText(c.typed);
        if (c.key != Key::None) {
            w.Key(c.key, true);
            w.Step();
            w.Key(c.key, false);
            w.Step();
        }
        if (c.after) gui.TypeText(c.after);
        EXPECT_EQ(field->text, c.text);
        EXPECT_EQ(field->isFocused(), c.focused);
        EXPECT_FALSE(field->allSelected());
        if (field->isFocused()) w.Tap({100, 100});
        w.Step();
    }
    // Without the setting a tap leaves the text to be added to.
    field->selectAllOnFocus = false;
    field->SetTextWithoutNotify("Player");
    w.Tap({540, 1500});
    EXPECT_FALSE(field->allSelected());
    gui.TypeText("s");
    EXPECT_EQ(field->text, "Players");
}

// Escape in a field leaves it as it was before the edit, and is the field's while it stays held
// (the shell does not also take it as "leave the game").
TEST_F(GuiFixture, EscapeInAFieldPutsTheTextBackAndIsTakenByTheField) {
    auto* go = w.Create("Name", canvas->transform());
    Place(go, {540, 1500}, {600, 120});
    auto* field = go->AddComponent<InputField>();
    field->SetTextWithoutNotify("Zed");
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](std::string t) { ended.push_back(t); });
    auto& gui = w->GetSystem<GuiSystem>();
    w.Tap({540, 1500});
    gui.TypeText("dy");
    EXPECT_EQ(field->text, "Zeddy");
    w.Key(Key::Escape, true);
    w.Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text, "Zed");
    EXPECT_THAT(ended, ::testing::ElementsAre("Zed"));
    w.Step(3);
    EXPECT_TRUE(gui.EscapeTaken());
    w.Key(Key::Escape, false);
    w.Step();
    EXPECT_FALSE(gui.EscapeTaken());
    w.Key(Key::Escape, true);  // with no field in edit, Escape is not the GUI's
    w.Step();
    EXPECT_FALSE(gui.EscapeTaken());
}

// A frame that took seconds (the game stalled while a key was held) repeats a few times only.
TEST(KeyRepeat, ALongFrameRepeatsAFewTimesNotForEveryIntervalItSpanned) {
    InputState in;
    in.QueueKey(Key::Backspace, true);
    in.BeginFrame(1.f / 60);
    EXPECT_EQ(in.GetKeyPresses(Key::Backspace), 1);
    in.BeginFrame(0.2f);  // within the delay
    EXPECT_EQ(in.GetKeyPresses(Key::Backspace), 0);
    in.BeginFrame(5.f);
    EXPECT_EQ(in.GetKeyPresses(Key::Backspace), InputState::kKeyRepeatMostPerFrame);
    in.BeginFrame(InputState::kKeyRepeatInterval * 1.2f);
    EXPECT_EQ(in.GetKeyPresses(Key::Backspace), 1);
    in.QueueKey(Key::Backspace, false);
    in.BeginFrame(1.f);
    EXPECT_EQ(in.GetKeyPresses(Key::Backspace), 0);
}

TEST(ActionList, RunsInOrderAndSurvivesChangesWhileRunning) {
    ActionList list;
    std::vector<int> calls;
    ActionList::ListenerId second = 0;
    list.AddListener([&] {
        calls.push_back(1);
        list.RemoveListener(second);               // skipped this run
        list.AddListener([&] { calls.push_back(4); });  // waits for the next run
    });
    second = list.AddListener([&] { calls.push_back(2); });
    list.AddListener([&] { calls.push_back(3); });
    list.Invoke();
    EXPECT_THAT(calls, ::testing::ElementsAre(1, 3));
    calls.clear();
    list.RemoveAllListeners();
    list.Invoke();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(list.ListenerCount(), 0);
}

// A one-shot tap handler takes itself off, and a handler may bind more; both go on running whole.
TEST(ActionList, AListenerThatRemovesItselfOrAddsOthersFinishesItsRun) {
    ActionList list;
    std::vector<std::string> calls;
    ActionList::ListenerId once = 0;
    once = list.AddListener([&list, &calls, &once, name = std::string("a one-shot handler with a long name")] {
        list.RemoveListener(once);
        calls.push_back(name);  // its own captures, still there after it took itself off
    });
    list.AddListener([&list, &calls] {
        // Enough new handlers to move the list's storage while this one runs.
        for (int i = 0; i < 64; ++i) list.AddListener([&calls] { calls.push_back("added"); });
        calls.push_back("binder");
    });
    list.Invoke();
    EXPECT_THAT(calls, ::testing::ElementsAre("a one-shot handler with a long name", "binder"));
    EXPECT_EQ(list.ListenerCount(), 65);
    calls.clear();
    list.Invoke();
    ASSERT_EQ(calls.size(), 65u);
    EXPECT_EQ(calls[0], "binder");
}

TEST(TextLabel, RichTextTagsAreReadOnlyWhenOn) {
    test::EngineWorld w;
    auto* label = w.Create("Combo")->AddComponent<TextLabel>();
    label->text = "x<color=#FF000080>3</color> <b>Combo</b> <wave>!";
    std::vector<TextLabel::Run> runs;
    label->Runs(runs);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[1].text, "3");
    EXPECT_EQ(runs[1].color, Color::FromBytes(255, 0, 0, 128));
    EXPECT_TRUE(runs[3].bold);
    EXPECT_EQ(label->VisibleText(), "x3 Combo <wave>!");  // unknown tags stay as written

    // Read again into the same list, as the renderer does each time the text changes: nothing of
    // the longer reading before is left behind, and closed colours fall back to the label's own.
    label->text = "<color=red><color=#00FF00>12</color> up</color> <b>";
    label->Runs(runs);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "12");
    EXPECT_EQ(runs[0].color, Color(0, 1, 0));
    EXPECT_EQ(runs[1].text, " up");
    EXPECT_EQ(runs[1].color, Color::Red());
    EXPECT_EQ(runs[2].text, " ");
    EXPECT_EQ(runs[2].color, label->color);
    EXPECT_FALSE(runs[2].bold);
    label->text = "x<color=#FF000080>3</color> <b>Combo</b> <wave>!";
    label->richText = false;
    EXPECT_EQ(label->VisibleText(), label->text);
    label->text = "<color=#GG0000>bad";
    label->richText = true;
    EXPECT_EQ(label->VisibleText(), "<color=#GG0000>bad");
}
