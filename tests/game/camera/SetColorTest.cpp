/*
 * Checks the components that recolour objects and fog: a painted object's colours, a blinking
 * feedback step on such an object, and fades of the fog and of a two-colour backdrop. Colours are
 * read back through the renderer's effective colour, because the shared material normally keeps
 * its own. Fades move on only as the world steps, so most checks step to a time shortly before or
 * after the expected end.
 */
#include <gtest/gtest.h>

#include "engine/MeshRenderer.h"
#include "engine/Screen.h"
#include "framework/FeedbackPlayer.h"
#include "game/camera/ChangeColor.h"
#include "game/camera/FeedbackFlickerNew.h"
#include "game/camera/SetColor.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

const Color kBlue(0, 0, 1), kGreen(0, 1, 0);

struct Painted {
    GameObject* go;
    MeshRenderer* renderer;
    SetColor* color;
};

// Each slot gets a white material of its own, so any other colour read back was written by
// SetColor. Slot 0 shows Color1 and slot 1 shows Color2. The renderer has to be added first, since
// the colours are written when SetColor is created.
Painted MakePainted(test::TestWorld& w, int materials, Color first = kBlue) {
    Painted p;
    p.go = w.Create("Painted");
    p.renderer = p.go->AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        for (int i = 0; i < materials; ++i) r.sharedMaterials.push_back(Material::Create("M", Color::White()));
    });
    p.color = p.go->AddComponent<SetColor>([&](SetColor& c) {
        c.Color1 = first;
        c.Color2 = kGreen;
    });
    return p;
}

TEST(SetColor, ColoursAreWrittenPerRendererAtCreation) {
    test::TestWorld w;
    Painted one = MakePainted(w, 1);
    Painted two = MakePainted(w, 2);
    EXPECT_EQ(one.renderer->GetEffectiveColor(0), kBlue);
    EXPECT_EQ(two.renderer->GetEffectiveColor(1), kGreen);
    EXPECT_EQ(one.renderer->sharedMaterials[0]->color, Color::White());  // the shared material is untouched
    // The colour given at creation is also kept as the start colour.
    EXPECT_EQ(one.color->Color1_start, kBlue);
}

TEST(SetColor, OneMaterialFadesAndTwoChangeAtOnce) {
    test::TestWorld w;
    Painted one = MakePainted(w, 1);
    Painted two = MakePainted(w, 2);
    w.Step();  // calls come during a frame, with its frame time
    for (Painted* p : {&one, &two}) {
        p->color->Color1 = Color::Red();
        p->color->Color2 = Color::Black();
        p->color->DoChangeColor(0.5f);
    }
    // With two materials the time is ignored and both slots have their new colours when the call
    // returns.
    EXPECT_EQ(two.renderer->GetEffectiveColor(0), Color::Red());
    EXPECT_EQ(two.renderer->GetEffectiveColor(1), Color::Black());
    Color early = one.renderer->GetEffectiveColor(0);
    // The call itself already makes the first small move: one frame at 60 a second out of 0.5
    // seconds is about 0.03.
    EXPECT_GT(early.r, 0.f);
    EXPECT_LT(early.r, 0.1f);
    w.StepSeconds(0.25f);
    // Each step starts from the colour reached, so half the time gets well past half the way.
    EXPECT_GT(one.renderer->GetEffectiveColor(0).r, 0.6f);
    w.StepSeconds(0.27f);
    // After 0.52 seconds the fade is over and rests exactly on its goal, not merely near it.
    EXPECT_EQ(one.renderer->GetEffectiveColor(0), Color::Red());
}

TEST(SetColor, AnInactiveObjectColoursItsSharedMaterial) {
    test::TestWorld w;
    Painted p = MakePainted(w, 1);
    auto shared = Material::Create("Shared", Color::White());
    p.color->MatNameChange = shared;
    p.go->SetActive(false);
    p.color->Color1 = Color::Red();
    // No frame is stepped here: for an inactive object the colour is set at once in the material
    // named above, and the renderer keeps showing blue.
    p.color->DoChangeColor(0.5f);
    EXPECT_EQ(shared->color, Color::Red());
    EXPECT_EQ(p.renderer->GetEffectiveColor(0), kBlue);
}

TEST(SetColor, AFlashGoesToTheFlashColourAndBack) {
    test::TestWorld w;
    Painted p = MakePainted(w, 1);
    p.color->flashColor = Color::White();
    p.color->Flash(0.1f);
    // The flash takes 0.1 seconds to reach white and as long again to return. The second wait is
    // 0.12, which leaves room for a frame of rounding.
    w.StepSeconds(0.1f);
    EXPECT_EQ(p.renderer->GetEffectiveColor(0), Color::White());
    w.StepSeconds(0.12f);
    EXPECT_EQ(p.renderer->GetEffectiveColor(0), kBlue);
}

TEST(SetColor, RandomColourIsBrightAndSaturated) {
    test::TestWorld w;
    GameObject* go = w.Create("Random");
    go->AddComponent<MeshRenderer>([](MeshRenderer& r) { r.sharedMaterials = {Material::Create("M", Color::White())}; });
    auto* c = go->AddComponent<SetColor>([](SetColor& s) { s.SetRandomOnStart = true; });
    // The largest channel is the brightness, here at least a half. The smallest is brightness
    // times one minus saturation, so full saturation makes it 0.
    float hi = std::max({c->Color1.r, c->Color1.g, c->Color1.b});
    float lo = std::min({c->Color1.r, c->Color1.g, c->Color1.b});
    EXPECT_GE(hi, 0.5f - 1e-5f);
    EXPECT_NEAR(lo, 0.f, 1e-5f);  // saturation 1
    // The start colour is the random one, not the colour the component had before it.
    EXPECT_EQ(c->Color1_start, c->Color1);
}

// The world is declared before the painted object because members are built in that order and the
// object is made in the world.
struct Flicker {
    test::TestWorld w;
    Painted p;
    FeedbackPlayer* player;
    FeedbackFlickerNew* step;
    explicit Flicker(Color flicker) : p(MakePainted(w, 1)) {
        player = w.Create("Feedback")->AddComponent<FeedbackPlayer>();
        step = player->AddStep<FeedbackFlickerNew>([&](FeedbackFlickerNew& f) {
            f.BoundRenderer = p.renderer;
            f.FlickerColor = flicker;
        });
        // Called once the step has been added and set up, and before any test plays the feedback.
        player->Initialization(p.go);
    }
    Color shown() const { return p.renderer->GetEffectiveColor(0); }
};

TEST(FeedbackFlickerNew, BlinksForAMomentAndEndsOnItsOwnColour) {
    Flicker f(Color::Red());
    f.player->PlayFeedbacks();
    EXPECT_TRUE(f.step->flickering());
    int blinks = 0, frames = 0;
    bool red = false;
    // The frame limit keeps a blink that does not end from hanging the run; the range check below
    // then fails instead.
    while (f.step->flickering() && frames < 60) {
        f.w.Step();
        ++frames;
        bool nowRed = f.shown().r > 0.5f;
        // Counts a blink only on the frame where red begins, so one lasting several frames counts
        // once.
        blinks += nowRed && !red;
        red = nowRed;
    }
    // Half blinks of 0.04 s take three frames at 60 a second, so 0.2 s holds two blinks.
    EXPECT_GE(blinks, 2);
    // 0.2 seconds is 12 frames at 60 a second. Up to 18 are allowed, so that a blink under way at
    // the end can finish.
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 18);
    f.w.Step(5);
    EXPECT_EQ(f.shown(), kBlue);
}

TEST(FeedbackFlickerNew, AFlickerColourEqualToItsOwnDoesNothing) {
    Flicker f(kBlue);
    f.player->PlayFeedbacks();
    // Playing does not even begin a flicker when the two colours are the same.
    EXPECT_FALSE(f.step->flickering());
    f.w.StepSeconds(0.3f);
    EXPECT_EQ(f.shown(), kBlue);
}

TEST(FeedbackFlickerNew, StopAndResetReturnToItsOwnColour) {
    Flicker f(Color::Red());
    f.player->PlayFeedbacks();
    f.w.StepSeconds(0.05f);
    f.player->StopFeedbacks();
    // Stopping ends the flicker but leaves the colour reached on show; the reset brings the
    // object's own colour back.
    EXPECT_FALSE(f.step->flickering());
    ASSERT_NE(f.shown(), kBlue);  // stopped half way through a blink
    f.player->ResetFeedbacks();
    EXPECT_EQ(f.p.color->Color1, kBlue);
    EXPECT_EQ(f.shown(), kBlue);  // at once
}

TEST(ChangeColor, FogFadesToItsColour) {
    test::TestWorld w;
    // The fog colour is a static setting and not part of an object, so the start value is set
    // explicitly.
    RenderSettings::SetFogColor(Color::Black());
    auto* cc = w.Create("Sky")->AddComponent<ChangeColor>();
    cc->DoChangeFog(0.5f, Color(0, 0, 0, 0));  // transparent black keeps the white default
    w.StepSeconds(0.25f);
    // Half the time gives half the way, unlike SetColor's fade, which is past 0.6 by then.
    EXPECT_NEAR(RenderSettings::fogColor().r, 0.5f, 0.05f);  // linear from the start value
    w.StepSeconds(0.3f);
    EXPECT_EQ(RenderSettings::fogColor(), Color::White());
    cc->DoChangeFog(0.5f, kGreen);
    w.StepSeconds(0.6f);
    // A colour that is given replaces the component's stored one, and the fog ends on it.
    EXPECT_EQ(cc->FogColor, kGreen);
    EXPECT_EQ(RenderSettings::fogColor(), kGreen);
}

TEST(ChangeColor, TheGradientFadesBothEnds) {
    test::TestWorld w;
    GameObject* go = w.Create("Backdrop");
    auto* r = go->AddComponent<MeshRenderer>([](MeshRenderer& m) {
        // Both ends start white, so the blue and the green below can only come from the fade.
        m.sharedMaterials = {Material::TwoTone("Sky", Color::White(), Color::White())};
    });
    auto* cc = go->AddComponent<ChangeColor>([](ChangeColor& c) {
        c.Color1 = kBlue;
        c.Color2 = kGreen;
    });
    cc->DoChangeColor(0.5f);
    w.StepSeconds(0.55f);
    // Color1 goes to the top and Color2 to the bottom, each read by its property name from the one
    // material in slot 0.
    EXPECT_EQ(r->GetEffectiveColor(0, "_TopColor"), kBlue);
    EXPECT_EQ(r->GetEffectiveColor(0, "_BottomColor"), kGreen);
}

}  // namespace
}  // namespace isle
