/*
 * Builds the Demo scene in a test world and plays it through taps and time steps, with no real
 * window. The fixture registers the built-in scenes, builds the one under test, steps once and
 * keeps its painter, through which the tests reach the shapes, the tap count and the progress
 * fill. Taps are aimed at rectangles read from the laid-out interface, so they follow the layout
 * when it moves.
 */
#include "content/demo/DemoScene.h"

#include <gtest/gtest.h>

#include "content/BuiltInScenes.h"
#include "engine/Image.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/TextLabel.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

struct DemoSceneTest : ::testing::Test {
    test::TestWorld w;
    DemoPainter* painter = nullptr;
    void SetUp() override {
        // Fixed before the scene is built, so the rectangles the taps aim at come from a known
        // portrait size.
        w->GetSystem<DisplaySettings>().SetWindowSize(540, 1170);
        SceneRegistry registry;
        RegisterBuiltInScenes(registry);
        ASSERT_TRUE(registry.Build("Demo", w.world()));
        w.Step();
        painter = w->FindObjectOfType<DemoPainter>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use the painter
        // without checking it.
        ASSERT_NE(painter, nullptr);
    }
    Vec2 Centre(const char* name) { return w->Find(name)->GetComponent<RectTransform>()->ScreenRect().center(); }
};

TEST_F(DemoSceneTest, ShapesShareOneMaterialButShowTheirOwnColours) {
    ASSERT_GE(painter->shapes.size(), 3u);
    MeshRenderer* first = painter->shapes[0].Get();
    for (size_t i = 1; i < painter->shapes.size(); ++i) {
        MeshRenderer* r = painter->shapes[i].Get();
        EXPECT_EQ(r->sharedMaterial(), first->sharedMaterial());
        EXPECT_NE(r->GetEffectiveColor(), first->GetEffectiveColor());
    }
    // The shared material stays white: the colours differ per renderer, and painting one shape
    // must not tint the rest.
    EXPECT_EQ(first->sharedMaterial()->color, Color::White());
}

TEST_F(DemoSceneTest, TappingTheButtonRepaintsAndCounts) {
    w.Tap(Centre(demo::kPaintButton));
    EXPECT_EQ(painter->taps(), 1);
    EXPECT_EQ(painter->shapes[0]->GetEffectiveColor(), DemoPainter::ShapeColor(1, 0));
    EXPECT_EQ(w->Find("Taps")->GetComponent<TextLabel>()->text, "Taps: 1");

    // A tap on the panel beside the button changes nothing.
    Rect panel = w->Find(demo::kPanel)->GetComponent<RectTransform>()->ScreenRect();
    // Eight units in from the panel's minimum corner is still on the panel but clear of the
    // button.
    w.Tap({panel.xMin() + 8, panel.yMin() + 8});
    EXPECT_EQ(painter->taps(), 1);
}

TEST_F(DemoSceneTest, SparksFlyAndTheFillsMove) {
    float before = painter->progressFill->fillAmount;
    w.StepSeconds(1);
    EXPECT_GT(w->FindObjectOfType<ParticleSystem>()->particleCount(), 10);
    EXPECT_NE(painter->progressFill->fillAmount, before);
}

}  // namespace
}  // namespace isle
