// The on-screen joystick read through the pointer, as a thumb or the mouse moves it.

#include <gmock/gmock.h>

#include "engine/Canvas.h"
#include "engine/GuiSystem.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "framework/HoldButton.h"
#include "framework/InputManager.h"
#include "framework/Joystick.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

TEST(Joystick, OffsetsReadAsAxesClampedToOneWithADeadZone) {
    struct Case {
        Vec2 offset;
        Vec2 axes;
    };
    const float r = 100;
    for (const Case& c : {Case{{0, 0}, {0, 0}}, Case{{10, 0}, {0, 0}}, Case{{50, 0}, {0.5f, 0}}, Case{{-100, 0}, {-1, 0}},
                          Case{{0, 300}, {0, 1}}, Case{{300, 400}, {0.6f, 0.8f}}, Case{{-60, -80}, {-0.6f, -0.8f}}}) {
        const Vec2 a = Joystick::AxesFor(c.offset, r, 0.15f);
        EXPECT_NEAR(a.x, c.axes.x, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(a.y, c.axes.y, 1e-4f) << c.offset.x << "," << c.offset.y;
    }
    EXPECT_EQ(Joystick::AxesFor({50, 50}, 0, 0.1f), Vec2(0, 0));
}

struct Pad {
    Joystick* joystick;
    RectTransform* base;
    RectTransform* knob;
    InputManager* input;
};

// A canvas at one unit a pixel with the joystick's area on the lower left 400 × 400 pixels (or
// centred elsewhere, for a second stick on the same canvas).
Pad MakePad(test::TestWorld& w, Vec2 centre = {200, 200}) {
    GameObject* canvas = w->Find("Canvas");
    if (!canvas) {
        canvas = w.Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
    }
    GameObject* area = w.Create("Area", canvas->transform());
    area->AddComponent<RectTransform>([&](RectTransform& r) {
        r.anchorMin = r.anchorMax = {0, 0};
        r.anchoredPosition = centre;
        r.sizeDelta = {400, 400};
    });
    GameObject* base = w.Create("Base", area->transform());
    auto* baseRect = base->AddComponent<RectTransform>([](RectTransform& r) { r.sizeDelta = {200, 200}; });
    base->AddComponent<Image>([](Image& i) { i.raycastTarget = false; });
    GameObject* knob = w.Create("Knob", base->transform());
    auto* knobRect = knob->AddComponent<RectTransform>([](RectTransform& r) { r.sizeDelta = {80, 80}; });
    auto* j = area->AddComponent<Joystick>([&](Joystick& js) {
        js.background = Ref<RectTransform>(baseRect);
        js.handle = Ref<RectTransform>(knobRect);
    });
    InputManager* input = nullptr;  // the scene's primary movement is the first stick's
    if (GameObject* there = w->Find("Input")) input = there->GetComponent<InputManager>();
    else input = w.Create("Input")->AddComponent<InputManager>([&](InputManager& m) { m.joystick = Ref<Joystick>(j); });
    return {j, baseRect, knobRect, input};
}

TEST(Joystick, TheBaseComesUnderTheFirstPressInItsAreaAndTheKnobFollowsToTheRim) {
    test::TestWorld w;
    Pad p = MakePad(w);
    w.Step();
    const Vec2 rest = p.base->ScreenPosition();
    w.Press({100, 120});
    w.Step();
    EXPECT_TRUE(p.joystick->IsHeld());
    EXPECT_NEAR(p.base->ScreenPosition().x, 100, 0.5f);
    EXPECT_NEAR(p.base->ScreenPosition().y, 120, 0.5f);
    EXPECT_EQ(p.joystick->Direction(), Vec2(0, 0));
    w.MoveTo({150, 120});  // half the base's half width to the right
    w.Step();
    EXPECT_NEAR(p.joystick->Horizontal(), 0.5f, 0.01f);
    EXPECT_NEAR(p.input->PrimaryMovement().x, 0.5f, 0.01f);
    EXPECT_NEAR(p.knob->ScreenPosition().x, 150, 0.5f);
    w.MoveTo({100, 500});  // far past the rim, straight up
    w.Step();
    EXPECT_NEAR(p.joystick->Vertical(), 1, 0.01f);
    EXPECT_NEAR(p.knob->ScreenPosition().y, 220, 0.5f);  // held at the rim
    w.Release();
    w.Step();
    EXPECT_FALSE(p.joystick->IsHeld());
    EXPECT_EQ(p.joystick->Direction(), Vec2(0, 0));
    EXPECT_NEAR(p.base->ScreenPosition().x, rest.x, 0.5f);
    EXPECT_NEAR(p.knob->ScreenPosition().x, rest.x, 0.5f);
}

TEST(Joystick, APressOutsideItsAreaLeavesItAlone) {
    test::TestWorld w;
    Pad p = MakePad(w);
    w.Step();
    w.Press({700, 700});
    w.Step();
    w.MoveTo({100, 100});  // a drag that started elsewhere does not take it over
    w.Step();
    EXPECT_FALSE(p.joystick->IsHeld());
    EXPECT_EQ(p.input->PrimaryMovement(), Vec2(0, 0));
}

// Two people at one touch screen: each stick follows the thumb that landed in its own area, moves
// with that thumb only, and lets go when that thumb lifts, whatever the other does.
TEST(Joystick, OnATouchScreenEachStickFollowsItsOwnFinger) {
    test::TestWorld w;
    Pad low = MakePad(w, {200, 200});
    Pad high = MakePad(w, {200, 1400});
    w.Step();
    auto& in = w->input();
    in.QueueTouch(7, TouchPhase::Began, {200, 1400});  // the first thumb down is the screen's pointer
    w.Step();
    in.QueueTouch(3, TouchPhase::Began, {200, 200});
    w.Step();
    EXPECT_TRUE(high.joystick->IsHeld());
    EXPECT_TRUE(low.joystick->IsHeld());
    in.QueueTouch(3, TouchPhase::Moved, {260, 200});  // the lower thumb leans right
    in.QueueTouch(7, TouchPhase::Moved, {200, 1360});  // the upper one pulls down
    w.Step();
    EXPECT_GT(low.joystick->Horizontal(), 0.5f);
    EXPECT_NEAR(low.joystick->Vertical(), 0, 0.01f);
    EXPECT_NEAR(high.joystick->Horizontal(), 0, 0.01f);
    EXPECT_LT(high.joystick->Vertical(), -0.3f);
    // The upper thumb slides down into the lower stick's area: it still steers its own stick.
    in.QueueTouch(7, TouchPhase::Moved, {230, 300});
    w.Step();
    EXPECT_GT(low.joystick->Horizontal(), 0.5f);
    EXPECT_TRUE(high.joystick->IsHeld());
    EXPECT_LT(high.joystick->Vertical(), -0.9f);
    in.QueueTouch(7, TouchPhase::Ended, {230, 300});
    w.Step();
    EXPECT_FALSE(high.joystick->IsHeld());
    EXPECT_TRUE(low.joystick->IsHeld());
    EXPECT_GT(low.joystick->Horizontal(), 0.5f);
    in.QueueTouch(3, TouchPhase::Ended, {260, 200});
    w.Step();
    EXPECT_FALSE(low.joystick->IsHeld());
    EXPECT_EQ(low.joystick->Direction(), Vec2(0, 0));
}

TEST(HoldButton, APressOnItRunsOnPressAndLiftingTheFingerAnywhereRunsOnRelease) {
    test::TestWorld w;
    GameObject* canvas = w.Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
    GameObject* b = w.Create("Jump", canvas->transform());
    b->AddComponent<RectTransform>([](RectTransform& r) {
        r.anchorMin = r.anchorMax = {0, 0};
        r.anchoredPosition = {300, 300};
        r.sizeDelta = {100, 100};
    });
    b->AddComponent<Image>();
    auto* hold = b->AddComponent<HoldButton>();
    std::vector<std::string> log;
    hold->onPress.AddListener([&] { log.push_back("press"); });
    hold->onRelease.AddListener([&] { log.push_back("release"); });
    w.Press({100, 100});  // beside it
    w.Step();
    w.Release();
    w.Step();
    EXPECT_TRUE(log.empty());
    w.Press({310, 290});
    w.Step();
    EXPECT_TRUE(hold->IsPressed());
    EXPECT_TRUE(w->GetSystem<GuiSystem>().IsPointerOverGui());
    w.MoveTo({600, 600});
    w.Step(3);
    w.Release();
    w.Step();
    EXPECT_THAT(log, testing::ElementsAre("press", "release"));
}

// On a touch screen a held button, like a stick, follows the one finger that landed on it: a thumb
// already down elsewhere neither keeps it from being pressed nor lets it go, and a thumb landing on
// it inside a stick's area is the button's, not the stick's.
TEST(HoldButton, OnATouchScreenItFollowsTheFingerThatLandedOnIt) {
    test::TestWorld w;
    Pad p = MakePad(w);  // the stick's area: the lower left 400 x 400 pixels
    GameObject* b = w.Create("Jump", w->Find("Canvas")->transform());
    b->AddComponent<RectTransform>([](RectTransform& r) {
        r.anchorMin = r.anchorMax = {0, 0};
        r.anchoredPosition = {380, 100};  // its left half over the stick's area
        r.sizeDelta = {100, 100};
    });
    b->AddComponent<Image>();
    auto* hold = b->AddComponent<HoldButton>();
    std::vector<std::string> log;
    hold->onPress.AddListener([&] { log.push_back("press"); });
    hold->onRelease.AddListener([&] { log.push_back("release"); });
    w.Step();
    auto& in = w->input();
    in.QueueTouch(7, TouchPhase::Began, {600, 900});  // the screen's pointer, away from both
    w.Step();
    in.QueueTouch(3, TouchPhase::Began, {350, 100});
    w.Step();
    EXPECT_TRUE(hold->IsPressed());
    EXPECT_FALSE(p.joystick->IsHeld());
    in.QueueTouch(7, TouchPhase::Ended, {600, 900});
    in.QueueTouch(3, TouchPhase::Moved, {200, 200});  // slides onto the stick's area: still the button's
    w.Step(2);
    EXPECT_TRUE(hold->IsPressed());
    EXPECT_FALSE(p.joystick->IsHeld());
    in.QueueTouch(5, TouchPhase::Began, {100, 100});  // another thumb takes the stick
    in.QueueTouch(3, TouchPhase::Ended, {200, 200});
    w.Step();
    EXPECT_FALSE(hold->IsPressed());
    EXPECT_TRUE(p.joystick->IsHeld());
    in.QueueTouch(5, TouchPhase::Ended, {100, 100});
    w.Step();
    EXPECT_THAT(log, testing::ElementsAre("press", "release"));
}

}  // namespace
}  // namespace isle
