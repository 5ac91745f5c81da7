/*
 * Exercises feedback players, progress bars and the level start announcement, each in a small
 * world of its own. A feedback player passes initialise, play and stop calls to its steps in the
 * order they were added, and the tests watch this through a logging step or through what real
 * steps do to transforms, sounds and particles. Effects that last are checked after stepping the
 * world, immediate ones straight after the call.
 */
#include <gtest/gtest.h>

#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "framework/FeedbackPlayer.h"
#include "framework/FeedbackPlayerSteps.h"
#include "framework/LevelManager.h"
#include "framework/ProgressBarWidget.h"
#include "framework/RadialProgressBar.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

// Records what the player asked of it.
class LogStep : public FeedbackStep {
public:
    // The steps of a test share one log, so it shows their order relative to each other. It must
    // be set before the player is initialised or played, as each call writes through it.
    std::vector<std::string>* log = nullptr;
    void Initialize(GameObject* owner) override { log->push_back(label + " init " + owner->name); }
    // Position and intensity are cut to whole numbers to keep the text exact: x = 3 at intensity
    // 0.5 reads "play 3 5".
    void Play(Vec3 p, float intensity) override {
        log->push_back(label + " play " + std::to_string(static_cast<int>(p.x)) + " " +
                       std::to_string(static_cast<int>(intensity * 10)));
    }
    void Stop() override { log->push_back(label + " stop"); }
};

TEST(FeedbackPlayer, StepsRunInOrderAndInactiveOnesAreSkipped) {
    test::TestWorld w;
    std::vector<std::string> log;
    auto* player = w.Create("Hit")->AddComponent<FeedbackPlayer>();
    for (const char* name : {"a", "b", "c"})
        player->AddStep<LogStep>([&](LogStep& s) {
            s.label = name;
            s.log = &log;
            // The inactive step is missing from all three passes in the log below, initialisation
            // included.
            s.active = std::string(name) != "b";
        });
    GameObject* owner = w.Create("Thrower");
    player->Initialization(owner);
    player->PlayFeedbacks({3, 0, 0}, 0.5f);
    player->StopFeedbacks();
    EXPECT_EQ(log, (std::vector<std::string>{"a init Thrower", "c init Thrower", "a play 3 5", "c play 3 5", "a stop",
                                             "c stop"}));
}

TEST(FeedbackPlayer, APlayerNobodyInitialisedPlaysForItsOwnObject) {
    test::TestWorld w;
    std::vector<std::string> log;
    auto* player = w.Create("Coin")->AddComponent<FeedbackPlayer>();
    player->AddStep<LogStep>([&](LogStep& s) {
        s.label = "a";
        s.log = &log;
    });
    // Playing first triggers the missing initialisation, with the player's own object as owner.
    // The defaults are position zero and intensity 1, logged as "0 10".
    player->PlayFeedbacks();
    EXPECT_EQ(log, (std::vector<std::string>{"a init Coin", "a play 0 10"}));
}

TEST(FeedbackPlayer, RealStepsPunchShakeAndSound) {
    test::TestWorld w;
    GameObject* rig = w.Create("CameraRig");
    rig->transform()->SetPosition({0, 5, -10});
    GameObject* body = w.Create("Body");
    auto* player = body->AddComponent<FeedbackPlayer>();
    player->AddStep<FeedbackScalePunch>([](auto& s) { s.Duration = 0.2f; });
    player->AddStep<FeedbackCameraShake>([&](auto& s) { s.Target = rig->transform(); });
    player->AddStep<FeedbackSound>([](auto& s) { s.Clip = "Hit"; });
    player->Initialization(body);

    player->PlayFeedbacks({1, 2, 3}, 0.5f);
    // Halfway through the 0.2 second punch, so the body must be visibly enlarged while the camera
    // is still shaking.
    w.StepSeconds(0.1f);
    EXPECT_GT(body->transform()->LocalScale().x, 1.01f);
    EXPECT_NE(rig->transform()->Position(), Vec3(0, 5, -10));
    auto& sounds = w->GetSystem<SoundRequests>();
    ASSERT_EQ(sounds.Count("Hit"), 1);
    // The play call's intensity becomes the volume, and its position is where the sound is placed.
    EXPECT_EQ(sounds.Played()[0].volume, 0.5f);
    EXPECT_EQ(sounds.Played()[0].position, Vec3(1, 2, 3));

    player->PlayFeedbacks();  // a second punch starts from rest, not from the first one's swing
    // Longer than the punch, so both effects are over: the scale must be exactly its old value,
    // while the rig may differ by rounding.
    w.StepSeconds(0.3f);
    EXPECT_EQ(body->transform()->LocalScale(), Vec3(1, 1, 1));
    EXPECT_NEAR(glm::distance(rig->transform()->Position(), Vec3(0, 5, -10)), 0.f, 1e-4f);
}

TEST(FeedbackPlayer, ParticlesBurstWhereTheFeedbackPlays) {
    test::TestWorld w;
    auto* sparks = w.Create("Sparks")->AddComponent<ParticleSystem>([](ParticleSystem& p) {
        // Without playing on awake or looping, the particles counted below can only come from the
        // burst.
        p.playOnAwake = false;
        p.loop = false;
    });
    auto* player = w.Create("Hit")->AddComponent<FeedbackPlayer>();
    player->AddStep<FeedbackParticles>([&](auto& s) {
        s.Particles = sparks;
        s.BurstCount = 10;
    });
    player->PlayFeedbacks({4, 1, 0}, 0.5f);
    // Intensity scales the burst: 10 * 0.5 = 5. No frame runs in between, so none can have expired
    // yet.
    EXPECT_EQ(sparks->particleCount(), 5);
    EXPECT_EQ(sparks->transform()->Position(), Vec3(4, 1, 0));
}

TEST(ProgressBarWidget, FillsBetweenItsEnds) {
    test::TestWorld w;
    auto* fill = w.Create("Fill")->AddComponent<Image>();
    auto* ring = w.Create("Ring")->AddComponent<Image>();
    auto* bar = w.Create("Bar")->AddComponent<ProgressBarWidget>([&](auto& b) { b.ForegroundBar = fill; });
    auto* dash = w.Create("Dash")->AddComponent<RadialProgressBar>([&](auto& b) { b.Fill = ring; });
    struct Case {
        float current, min, max, fill;
    };
    // Inside the range the fill is (current - min) / (max - min), so 15 in 10..20 gives 0.5, and
    // values outside are clamped to 0 or 1. The last two cases have no usable range and read as
    // empty: 0..0 would divide by zero, and 10..0 would otherwise give 0.5.
    for (const Case& c : {Case{5, 0, 10, 0.5f}, Case{15, 10, 20, 0.5f}, Case{-3, 0, 10, 0}, Case{12, 0, 10, 1},
                          Case{0, 0, 0, 0}, Case{5, 10, 0, 0}}) {
        bar->UpdateBar(c.current, c.min, c.max);
        dash->UpdateBar(c.current, c.min, c.max);
        EXPECT_FLOAT_EQ(bar->BarProgress, c.fill) << c.current << " in " << c.min << ".." << c.max;
        EXPECT_FLOAT_EQ(dash->BarProgress, c.fill);
        // The images are updated within the call itself; no frame has to pass.
        EXPECT_FLOAT_EQ(fill->fillAmount, c.fill);
        EXPECT_FLOAT_EQ(ring->fillAmount, c.fill);
    }
}

TEST(LevelManager, AnnouncesTheLevelStartOnceWhenTheSceneStarts) {
    test::TestWorld w;
    struct Counter : EventListener<LevelEvent> {
        int starts = 0;
        void OnEvent(const LevelEvent& e) override { starts += e.EventType == LevelEventTypes::LevelStart; }
    } counter;
    // Listening begins before the manager exists, so an announcement made during its creation
    // would be counted and fail the zero check.
    EventStartListening<LevelEvent>(&counter);
    w.Create("LevelManager")->AddComponent<LevelManager>();
    EXPECT_EQ(counter.starts, 0);
    // Several frames show that the announcement belongs to the start and is not repeated on later
    // updates.
    w.Step(5);
    EXPECT_EQ(counter.starts, 1);
    EventStopListening<LevelEvent>(&counter);
}

}  // namespace
}  // namespace isle
