// The vehicle on real physics: the sphere rolls it, rays find the ground, keys and touches drive it,
// the grip and the jump follow their numbers, and the level flow takes and gives control.

#include <gmock/gmock.h>

#include "VehicleFixture.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "game/vehicles/MobileControls.h"
#include "game/vehicles/VehicleTouch.h"

namespace isle {
namespace {

using test::CarOptions;
using test::MakeCar;
using test::MakeGround;

// Passed to MakeCar as its init. Key::None fills the second slot of each pair, so every action
// answers to a single key.
auto Keys = [](Vehicle& v) {
    v.accelerate = {Key::W, Key::None};
    v.brake = {Key::S, Key::None};
    v.steerLeft = {Key::A, Key::None};
    v.steerRight = {Key::D, Key::None};
    v.jump = {Key::Space, Key::None};
};

// The first steps let the car settle before the throttle. The body is not a child of the sphere,
// so finding it within 0.5 of the sphere after the drive shows that the vehicle carries it along.
TEST(Vehicle, HeldThrottleRollsTheSphereForwardAndTheCarRidesOnIt) {
    test::TestWorld w;
    MakeGround(w);
    auto car = MakeCar(w, {}, Keys);
    w.Step(5);
    w.Key(Key::W, true);
    w.StepSeconds(1.5f);
    const Vec3 sphere = car.sphere->Position();
    EXPECT_GT(sphere.z, 3.f);
    EXPECT_NEAR(sphere.x, 0, 0.2f);
    EXPECT_NEAR(math::Distance(car.vehicle->transform()->Position(), sphere), 0, 0.5f);
    EXPECT_GT(car.vehicle->currentSpeedTarget(), 20.f);
    EXPECT_TRUE(car.vehicle->isOnGround());
}

// When opposite inputs are held, right wins over left and brake wins over throttle. The single-key
// rows are there to show that A and W do work alone, so the first and third rows cannot pass
// through a dead key.
TEST(Vehicle, BothSteeringKeysTurnRightAndBothPedalsBrake) {
    struct Case {
        std::vector<Key> held;
        int steerSign, speedSign;
    };
    for (const Case& c : {Case{{Key::A, Key::D}, 1, 0}, Case{{Key::A}, -1, 0}, Case{{Key::W, Key::S}, 0, -1},
                          Case{{Key::W}, 0, 1}}) {
        test::TestWorld w;
        MakeGround(w);
        auto car = MakeCar(w, {}, Keys);
        w.Step(3);
        for (Key k : c.held) w.Key(k, true);
        w.Step(10);
        // Anything within 0.5 of zero counts as zero, so a small remainder in the target of the
        // unused control does not matter. The ten steps before give the used one time to get past
        // that limit.
        auto sign = [](float v) { return v > 0.5f ? 1 : (v < -0.5f ? -1 : 0); };
        EXPECT_EQ(sign(car.vehicle->currentRotateTarget()), c.steerSign);
        EXPECT_EQ(sign(car.vehicle->currentSpeedTarget()), c.speedSign);
    }
}

// Counted from the sphere's centre, the four heights give 0.5, 1.5, 3.5 and 3.5. The first is
// within both reaches, 1.5 only within the 2.0 of the steering ray, and 3.5 within neither. The
// second row therefore steers without steerInAir, and the last steers only because of it.
TEST(Vehicle, GroundRaysUseTheirOwnReachesAndSteeringInTheAirNeedsSteerInAir) {
    struct Case {
        float height;  // of the sphere's bottom above the ground
        bool steerInAir;
        bool onGround, nearGround, steers;
    };
    // The sphere's centre sits 0.5 above its bottom; the rays reach 1.1 (smoke) and 2.0 (steering).
    for (const Case& c : {Case{0, false, true, true, true}, Case{1.0f, false, false, true, true},
                          Case{3.f, false, false, false, false}, Case{3.f, true, false, false, true}}) {
        test::TestWorld w;
        MakeGround(w);
        auto car = MakeCar(w, {}, [&](Vehicle& v) { v.steerInAir = c.steerInAir; });
        car.sphere->SetKinematic(true);  // held where the case puts it
        car.sphere->transform()->SetPosition({0, 0.5f + c.height, 0});
        // The body is moved as well, since it does not hang on the sphere and would otherwise have
        // to catch up first.
        car.vehicle->transform()->SetPosition({0, 0.5f + c.height, 0});
        w.Step(2);
        EXPECT_EQ(car.vehicle->isOnGround(), c.onGround) << c.height;
        EXPECT_EQ(car.vehicle->isNearGround(), c.nearGround) << c.height;
        car.vehicle->ControlSteer(1);
        w.Step();
        EXPECT_EQ(car.vehicle->currentRotateTarget() > 0, c.steers) << c.height << " " << c.steerInAir;
    }
}

// The sphere weighs 10, so a jumpForce of 10 gives 20 × 10 / 10 = 20 units a second and 25 gives
// 50. The last row has the larger force but no ability, so the force alone must not lift the car.
TEST(Vehicle, JumpIsAnImpulseOfTwentyTimesJumpForceOnlyWhenAllowedAndNearTheGround) {
    struct Case {
        float jumpForce;
        bool jumpAbility;
        bool expectJump;
    };
    for (const Case& c : {Case{10, true, true}, Case{25, true, true}, Case{25, false, false}}) {
        test::TestWorld w;
        MakeGround(w);
        auto car = MakeCar(w, {}, [&](Vehicle& v) {
            v.jumpForce = c.jumpForce;
            v.jumpAbility = c.jumpAbility;
        });
        // A drag of 1 would take about 2% in one step, which is 1 unit of the 50 and as much as
        // the whole tolerance.
        car.sphere->drag = 0;
        // The car has to be resting on the ground, or the jump would be refused and the speed
        // before it would still be changing.
        w.Step(10);
        const float before = car.sphere->Velocity().y;
        car.vehicle->ControlJump();
        w.Step();
        const float dv = car.sphere->Velocity().y - before;
        // One step of gravity (and the extra pull in the air) comes off the impulse's 20 × force / mass.
        if (c.expectJump) EXPECT_NEAR(dv, 20.f * c.jumpForce / car.sphere->mass, 1.f) << c.jumpForce;
        else EXPECT_LT(dv, 0.5f);
    }
}

// The factor per step is 0.9 + drift / 10: a drift of 1 keeps all of the sideways speed, -1 keeps
// 0.8 of it and -4 keeps 0.5.
TEST(Vehicle, GripScalesTheSidewaysSpeedEachStepOnTheGround) {
    for (float drift : {1.f, -1.f, -4.f}) {
        test::TestWorld w;
        MakeGround(w);
        auto car = MakeCar(w, {}, [&](Vehicle& v) { v.drift = drift; });
        car.sphere->drag = 0;
        w.Step(10);
        // Sliding sideways, facing ahead.
        car.sphere->SetVelocity({6, 0, 0});
        w.Step();
        // The ratio is taken between two steps that both ran with the slide under way, not from
        // the speed that was just set by hand.
        const float before = car.sphere->Velocity().x;
        w.Step();
        const float ratio = car.sphere->Velocity().x / before;
        // The ground's friction takes a little more; the grip factor is the rest.
        EXPECT_NEAR(ratio, 0.9f + drift / 10.f, 0.08f) << drift;
    }
}

// The finger stays down while control comes back. The press is what starts a drag, and it came
// while the car was not controllable, so a full second of holding afterwards must neither raise an
// event nor move the car.
TEST(Vehicle, ATouchBegunWhileNotControllableNeitherReadiesNorDrives) {
    test::TestWorld w;
    MakeGround(w);
    test::MakeBombPool(w);
    auto car = MakeCar(w, {.touch = true, .withRelease = true});
    w.Step(3);
    car.vehicle->controllable = false;
    w.Press({200, 200});
    w.Step(3);
    car.vehicle->controllable = true;
    w.StepSeconds(1);
    EXPECT_EQ(w.events().Count("PREPAREBOMB"), 0);
    EXPECT_FALSE(car.vehicle->isDragging());
    EXPECT_LT(car.sphere->Position().z, 0.3f);
    // Lifting that finger throws nothing: no bomb was readied.
    w.Release();
    w.Step(2);
    EXPECT_EQ(w.events().Count("RELEASEBOMB"), 0);
}

// Follows one touch from press to lift. The events carry the vehicle's name, so Blue has to match
// both in the count and in the value of the release.
TEST(Vehicle, HeldFingerDrivesAndReadiesTheBombLiftingThrowsItWithTheSpheresVelocity) {
    test::TestWorld w;
    MakeGround(w);
    test::MakeBombPool(w);
    auto car = MakeCar(w, {.name = "Blue", .touch = true, .withRelease = true});
    w.Step(3);
    w.Press({200, 200});
    w.Step();
    ASSERT_EQ(w.events().Count("PREPAREBOMB", "Blue"), 1);
    ASSERT_NE(car.release->readiedBomb(), nullptr);
    EXPECT_EQ(car.release->readiedBomb()->transform()->Parent(), car.holder);
    w.StepSeconds(1.5f);
    EXPECT_GT(car.sphere->Position().z, 2.f);
    // Read before the finger lifts, since the step that throws the bomb also changes the speed a
    // little; the tolerance of 1.5 below covers that.
    const Vec3 v = car.sphere->Velocity();
    w.Release();
    w.Step();
    const test::RecordedEvent* released = w.events().Last("RELEASEBOMB");
    ASSERT_NE(released, nullptr);
    EXPECT_EQ(released->value, std::optional<std::string>("Blue"));
    // The event's pos holds a velocity here, not a place: it is what the bomb is thrown with.
    EXPECT_NEAR(released->pos.z, v.z, 1.5f);
    EXPECT_GT(released->pos.z, 3.f);
}

// Losing control and throwing the bomb are two separate moments. The event takes control at once,
// but the release is raised by the vehicle's next frame, so the count is still 0 right after the
// trigger and 1 a step later. It also ends the drag, although the finger never lifted.
TEST(Vehicle, CompletedLevelDuringAHeldTouchThrowsTheBombOnTheNextFrame) {
    test::TestWorld w;
    MakeGround(w);
    test::MakeBombPool(w);
    auto car = MakeCar(w, {.touch = true, .withRelease = true});
    w.Step(3);
    w.Press({200, 200});
    w.StepSeconds(1);
    GameEvent::Trigger(events::SectionCompleted);
    EXPECT_FALSE(car.vehicle->controllable);
    EXPECT_EQ(w.events().Count("RELEASEBOMB"), 0);
    const Vec3 v = car.sphere->Velocity();
    w.Step();
    ASSERT_EQ(w.events().Count("RELEASEBOMB"), 1);
    EXPECT_NEAR(w.events().Last("RELEASEBOMB")->pos.z, v.z, 0.8f);
    EXPECT_FALSE(car.vehicle->isDragging());
}

// The button is tapped at (50, 50), right on it, and the second press at (400, 400) is well clear.
// That second press shows that the car does answer to touch, so the first one was refused because
// of the button.
TEST(Vehicle, APressOnTheGuiIsNotTheDrives) {
    test::TestWorld w;
    MakeGround(w);
    auto car = MakeCar(w, {.touch = true});
    // A button-like element catching taps under the finger.
    GameObject* canvas = w.Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
    GameObject* button = w.Create("Button", canvas->transform());
    button->AddComponent<RectTransform>([](RectTransform& r) {
        r.anchorMin = r.anchorMax = {0, 0};
        r.anchoredPosition = {50, 50};
        r.sizeDelta = {100, 100};
    });
    button->AddComponent<Image>();
    w.Step(2);
    w.Press({50, 50});
    w.Step(3);
    EXPECT_FALSE(car.vehicle->isDragging());
    // Lifting the finger makes the next press a new one; a finger that slid off the button would
    // be a different case.
    w.Release();
    w.Step();
    w.Press({400, 400});
    w.Step(2);
    EXPECT_TRUE(car.vehicle->isDragging());
}

// Throttle and steering together leave the car displaced, moving and turned, so each of the three
// has something to undo. The checks follow the trigger without a step: the reset happens inside
// the event.
TEST(Vehicle, PreparedLevelPutsTheCarBackStillAtItsStartAndGivesControl) {
    test::TestWorld w;
    MakeGround(w);
    auto car = MakeCar(w, {.at = {3, 0, -2}}, Keys);
    w.Step(2);
    w.Key(Key::W, true);
    w.Key(Key::D, true);
    w.StepSeconds(1.5f);
    GameEvent::Trigger(events::SectionCompleted);
    EXPECT_FALSE(car.vehicle->controllable);
    // The keys go up first, so no input is left to drive the car when control returns.
    w.Key(Key::W, false);
    w.Key(Key::D, false);
    GameEvent::Trigger(events::SectionPrepare, "RESTART");
    EXPECT_TRUE(car.vehicle->controllable);
    // The car was made at (3, 0, -2) on the ground, and the centre of its sphere is one radius of
    // 0.5 above that.
    EXPECT_NEAR(math::Distance(car.sphere->Position(), {3, 0.5f, -2}), 0, 0.01f);
    EXPECT_NEAR(math::Magnitude(car.sphere->Velocity()), 0, 0.01f);
    EXPECT_NEAR(math::Angle(car.vehicle->transform()->Rotation(), kIdentity), 0, 0.1f);
}

// A drift of 1 makes the grip factor 1, so the sideways speed lasts until the check. The check
// before the push shows that a car at rest does not smoke.
TEST(Vehicle, SkiddingFastOnTheGroundSmokes) {
    test::TestWorld w;
    MakeGround(w);
    auto car = MakeCar(w, {}, [](Vehicle& v) { v.drift = 1; });
    w.Step(5);
    EXPECT_FALSE(car.vehicle->smokeOn());
    car.sphere->SetVelocity({20, 0, 0});  // sideways to the car's heading
    w.Step(2);
    EXPECT_TRUE(car.vehicle->smokeOn());
}

// The car has neither key bindings from the test nor touch control, so what moves the targets
// comes from the buttons. A pressed button stays down through all ten steps until ReleaseButton.
TEST(MobileControls, ButtonsSteerAndDriveWithRightAndBrakeWinning) {
    struct Case {
        std::vector<const char*> pressed;
        int steerSign, speedSign;
    };
    for (const Case& c : {Case{{"left", "right"}, 1, 0}, Case{{"left"}, -1, 0}, Case{{"accelerate", "brake"}, 0, -1},
                          Case{{"accelerate"}, 0, 1}}) {
        test::TestWorld w;
        MakeGround(w);
        auto car = MakeCar(w);
        auto* controls = car.vehicle->gameObject()->AddComponent<MobileControls>(
            [&](MobileControls& m) { m.vehicle = Ref<Vehicle>(car.vehicle); });
        // The four known names are there before any press, which is why the unknown one later
        // makes the count 5.
        EXPECT_EQ(controls->controls.size(), 4u);
        w.Step(3);
        for (const char* name : c.pressed) controls->PressButton(name);
        w.Step(10);
        auto sign = [](float v) { return v > 0.5f ? 1 : (v < -0.5f ? -1 : 0); };
        EXPECT_EQ(sign(car.vehicle->currentRotateTarget()), c.steerSign);
        EXPECT_EQ(sign(car.vehicle->currentSpeedTarget()), c.speedSign);
        for (const char* name : c.pressed) controls->ReleaseButton(name);
        controls->PressButton("horn");  // a name it did not have is added
        EXPECT_EQ(controls->controls.size(), 5u);
    }
}

// The same finger on a plain Vehicle with a release readies a bomb and loses control on a
// completed level. This class must do neither, and it still has to drive.
TEST(VehicleTouch, AFingerOnlyThrottlesAndRaisesNoEvents) {
    test::TestWorld w;
    MakeGround(w);
    auto car = MakeCar<VehicleTouch>(w, {.touch = true});
    w.Step(3);
    w.Press({200, 200});
    w.StepSeconds(1.f);
    EXPECT_GT(car.sphere->Position().z, 1.f);
    EXPECT_EQ(w.events().Count("PREPAREBOMB"), 0);
    GameEvent::Trigger(events::SectionCompleted);
    EXPECT_TRUE(car.vehicle->controllable);  // it hears nothing
    // It rides above its sphere.
    w.Step();
    EXPECT_NEAR(car.vehicle->transform()->Position().y - car.sphere->Position().y, 0.35f, 0.05f);
    // Left alone and slow, it rolls to a stop.
    w.Release();
    // The sphere's drag of 1 alone brings the speed down to about 5% in three seconds.
    w.StepSeconds(3);
    EXPECT_LT(math::Magnitude(car.sphere->Velocity()), 0.5f);
}

}  // namespace
}  // namespace isle
