/*
 * Builds SDL events by hand, sends them through FeedSdlEvent into a test world's input, and checks
 * what the game reads after a step. Mouse events count window units and fingers count fractions of
 * the window, both from the top left, while the input answers in drawable pixels from the bottom
 * left. Events only show once the world has stepped, so each check follows a step.
 */
#include "render/SdlInput.h"

#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace isle {
namespace {

// A 540 × 1170 window drawn at double density.
const PointerMapping kMapping{540, 1170, 1080, 2340};

// A which of SDL_TOUCH_MOUSEID marks the mouse event SDL makes up from a touch; the default 0
// stands for a real mouse.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 3) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct SdlInputTest : ::testing::Test {
    test::TestWorld w;
    int downs = 0, ups = 0;
    void Feed(const SDL_Event& e) { FeedSdlEvent(e, kMapping, w->input()); }
    // Adds up the presses and releases seen over several steps, so one reported twice shows as a
    // count of 2.
    void StepCounting() {
        w.Step();
        downs += w->input().PointerDown();
        ups += w->input().PointerUp();
    }
};

TEST_F(SdlInputTest, MouseClickIsOnePressAtDrawablePixelsFromTheBottomLeft) {
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 1170));
    StepCounting();
    EXPECT_TRUE(w->input().PointerHeld());
    // 100 × 1080 / 540 = 200 across; 1170 is the window's bottom edge, which is 0 counted from
    // below.
    EXPECT_EQ(w->input().PointerPosition(), Vec2(200, 0));
    Feed(MouseButton(SDL_MOUSEBUTTONUP, 270, 0));
    StepCounting();
    // 270 doubles to 540, and the top edge becomes the full height of 2340.
    EXPECT_EQ(w->input().PointerPosition(), Vec2(540, 2340));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
}

TEST_F(SdlInputTest, TouchAndItsSyntheticMouseCopyCountOnce) {
    // SDL sends both for one finger; only the touch may reach the game.
    Feed(Finger(SDL_FINGERDOWN, 0.25f, 0.75f));
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 135, 877, SDL_TOUCH_MOUSEID));
    StepCounting();
    // 0.25 × 1080 = 270 and (1 - 0.75) × 2340 = 585.
    EXPECT_EQ(w->input().PointerPosition(), Vec2(270, 585));
    Feed(Finger(SDL_FINGERUP, 0.25f, 0.75f));
    Feed(MouseButton(SDL_MOUSEBUTTONUP, 135, 877, SDL_TOUCH_MOUSEID));
    StepCounting();
    // One more step with nothing fed, to bring out a second release that came late.
    StepCounting();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(w->input().PointerHeld());
}

TEST_F(SdlInputTest, KeysDriveTheAxesAndRepeatsAreIgnored) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_d;
    Feed(down);
    SDL_Event repeat = down;
    repeat.key.repeat = 1;
    Feed(repeat);
    w.Step();
    EXPECT_TRUE(w->input().GetKeyDown(Key::D));
    EXPECT_EQ(w->input().GetAxisRaw("Horizontal"), 1.f);
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    Feed(up);
    w.Step();
    EXPECT_FALSE(w->input().GetKey(Key::D));
    EXPECT_EQ(KeyFromSdl(SDLK_ESCAPE), Key::Escape);
    EXPECT_EQ(KeyFromSdl(SDLK_7), Key::Alpha7);
    EXPECT_EQ(KeyFromSdl(SDLK_F12), Key::F12);
    // A key without a counterpart in the engine maps to None.
    EXPECT_EQ(KeyFromSdl(SDLK_CAPSLOCK), Key::None);
}

TEST_F(SdlInputTest, LosingTheFocusLetsGoOfHeldKeysAndThePointer) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LEFT;
    Feed(key);
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    StepCounting();
    ASSERT_EQ(w->input().GetAxisRaw("Horizontal"), -1.f);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up or button-up is fed, so the loss of focus alone has to release both. The pointer's
    // release still counts as an ordinary one, hence the single up below.
    Feed(lost);
    StepCounting();
    EXPECT_FALSE(w->input().GetKey(Key::Left));
    EXPECT_EQ(w->input().GetAxisRaw("Horizontal"), 0.f);
    EXPECT_FALSE(w->input().PointerHeld());
    EXPECT_EQ(ups, 1);
}

}  // namespace
}  // namespace isle
