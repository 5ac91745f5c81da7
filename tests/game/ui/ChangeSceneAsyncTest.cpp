// The loading screens: progress on the bar and in the text, the held scene waiting for Space.

#include <gtest/gtest.h>

#include "engine/SceneLoading.h"
#include "game/ui/ChangeSceneAsync.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

// Stands in for the shell: takes the loads asked for and moves their progress as told.
struct FakeSceneServer {
    test::TestWorld& w;
    // Holding shared pointers keeps each operation alive while a test changes its progress through
    // a plain reference.
    std::vector<std::shared_ptr<SceneLoadOperation>> taken;

    void Serve() {
        for (auto& op : w->GetSystem<SceneLoading>().TakeRequests()) taken.push_back(op);
    }
    // Counts the loads taken since the list was last cleared, so a test that expects a second load
    // has to clear it first.
    SceneLoadOperation& Only() {
        Serve();
        EXPECT_EQ(taken.size(), 1u);
        return *taken.back();
    }
};

struct ImgScene {
    test::TestWorld w;
    // Keeps a reference to the world, so w has to be declared before it.
    FakeSceneServer server{w};
    Image* fill;
    TextLabel* text;
    ChangeSceneAsyncImg* loader;

    explicit ImgScene(bool withText = true) {
        fill = w.Create("Fill")->AddComponent<Image>([](Image& i) { i.type = Image::Type::Filled; });
        text = withText ? w.Create("Text")->AddComponent<TextLabel>() : nullptr;
        loader = w.Create("Loader")->AddComponent<ChangeSceneAsyncImg>([&](ChangeSceneAsyncImg& l) {
            l.loadingProgbar = fill;
            l.loadingText = text;
        });
    }
};

TEST(ChangeSceneAsyncImg, LoadsItsSceneOneSecondAfterItExists) {
    ImgScene s;
    // The two waits add up to 1.1 s: nothing is requested by 0.9 s, and the request is there once
    // the full second has passed.
    s.w.StepSeconds(0.9f);
    s.server.Serve();
    EXPECT_TRUE(s.server.taken.empty());
    s.w.StepSeconds(0.2f);
    auto& op = s.server.Only();
    EXPECT_EQ(op.sceneName, "SampleScene");
    EXPECT_TRUE(op.allowSceneActivation);
    EXPECT_EQ(s.loader->sceneAO.get(), &op);
}

TEST(ChangeSceneAsyncImg, ShowsTheProgressRoundedUpAndAFullBarOnceReady) {
    // The text rounds up while the bar keeps the exact value: 0.899 shows 90% but fills 0.899.
    // From 0.9 on the load counts as ready, so both jump to full.
    struct Case {
        float progress;
        const char* shown;
        float fill;
    };
    ImgScene s;
    s.w.StepSeconds(1.1f);
    auto& op = s.server.Only();
    for (auto [progress, shown, fill] : {Case{0.f, "0%", 0.f}, Case{0.42f, "42%", 0.42f}, Case{0.5f, "50%", 0.5f},
                                          Case{0.899f, "90%", 0.899f}, Case{0.9f, "100%", 1.f}, Case{1.f, "100%", 1.f}}) {
        op.progress = progress;
        s.w.Step();
        EXPECT_EQ(s.text->text, shown) << progress;
        EXPECT_FLOAT_EQ(s.fill->fillAmount, fill) << progress;
    }
    op.isDone = true;
    s.w.Step();
    op.progress = 0.3f;  // the routine has ended: nothing follows the operation any more
    s.w.Step();
    EXPECT_EQ(s.text->text, "100%");
}

TEST(ChangeSceneAsyncImg, WithoutATextLoadsAndShowsOnlyTheFill) {
    // The missing label must not stop the bar, and a load that activates by itself has no prompt
    // to show, so nothing is logged about it.
    ImgScene s(false);
    s.w.StepSeconds(1.1f);
    auto& op = s.server.Only();
    op.progress = 0.95f;
    s.w.Step();
    EXPECT_FLOAT_EQ(s.fill->fillAmount, 1.f);
    op.isDone = true;
    s.w.Step();
    EXPECT_FALSE(s.w.Logged("Please set"));
}

TEST(ChangeSceneAsyncImg, AHeldLoadWaitsOnSpace) {
    ImgScene s;
    GameObject* ui = s.w.Create("LoadingUI");
    ui->SetActive(false);
    s.loader->loadingUI = ui;
    s.w.StepSeconds(1.1f);
    // The loader's automatic load has to end first. Clearing the list then leaves the held load as
    // the one that Only finds.
    s.server.Only().isDone = true;  // the scene's own load is over
    s.server.taken.clear();
    s.w.Step();

    // The name passed to ChangeScene wins over the sceneName field, so TubeRun is requested and
    // not Menu.
    s.loader->sceneName = "Menu";
    s.loader->ChangeScene("TubeRun");
    EXPECT_TRUE(ui->activeSelf());
    s.w.StepSeconds(1.1f);
    auto& op = s.server.Only();
    EXPECT_EQ(op.sceneName, "TubeRun");
    EXPECT_FALSE(op.allowSceneActivation);
    // At 0.9 the scene is ready but held. Ten seconds without a key must change nothing, which
    // shows that Space releases it and not a timeout.
    op.progress = 0.9f;
    s.w.StepSeconds(10);
    EXPECT_EQ(s.text->text, "PRESS SPACE TO CONTINUE");
    EXPECT_FALSE(op.allowSceneActivation);
    s.w.Key(Key::Space, true);
    s.w.Step();
    EXPECT_TRUE(op.allowSceneActivation);
}

TEST(ChangeSceneAsyncImg, AHeldLoadWithoutATextSaysWhatIsMissing) {
    ImgScene s(false);
    // The message is logged within the call itself, with no step in between.
    s.loader->ChangeScene("TubeRun");
    EXPECT_TRUE(s.w.Logged("Please set the loadingText parameter"));
}

struct SliderScene {
    test::TestWorld w;
    FakeSceneServer server{w};
    GameObject* ui;
    Slider* bar;
    TextLabel* text;
    ChangeSceneAsync* loader;

    SliderScene() {
        ui = w.Create("LoadingUI");
        bar = w.Create("Bar", ui->transform())->AddComponent<Slider>();
        text = w.Create("Text", ui->transform())->AddComponent<TextLabel>();
        // The bar and the text are children of this object, so hiding it hides both until
        // ChangeScene shows it again.
        ui->SetActive(false);
        loader = w.Create("Loader")->AddComponent<ChangeSceneAsync>([&](ChangeSceneAsync& l) {
            l.loadingUI = ui;
            l.loadingProgbar = bar;
            l.loadingText = text;
        });
        w.Step();
    }
};

TEST(ChangeSceneAsync, ShowsLoadingThenHoldsTheReadySceneUntilSpace) {
    SliderScene s;
    s.w.StepSeconds(3);
    s.server.Serve();
    EXPECT_TRUE(s.server.taken.empty());  // nothing loads by itself

    // The screen and its text appear at once, while the request for the scene follows about a
    // second later.
    s.loader->ChangeScene("BombDrive");
    EXPECT_TRUE(s.ui->activeSelf());
    EXPECT_EQ(s.text->text, "LOADING...");
    s.w.StepSeconds(1.1f);
    auto& op = s.server.Only();
    EXPECT_EQ(op.sceneName, "BombDrive");
    EXPECT_FALSE(op.allowSceneActivation);

    op.progress = 0.5f;
    s.w.Step();
    // Below 0.9 the bar shows the progress unscaled, so 0.5 stays 0.5. At 0.9 it jumps to 1 and
    // the prompt replaces the loading text.
    EXPECT_FLOAT_EQ(s.bar->value(), 0.5f);
    EXPECT_EQ(s.text->text, "LOADING...");
    op.progress = 0.9f;
    s.w.StepSeconds(5);
    EXPECT_FLOAT_EQ(s.bar->value(), 1.f);
    EXPECT_EQ(s.text->text, "PRESS SPACE TO CONTINUE");
    EXPECT_FALSE(op.allowSceneActivation);
    s.w.Key(Key::Space, true);
    s.w.Step();
    EXPECT_TRUE(op.allowSceneActivation);
}

}  // namespace
}  // namespace isle
