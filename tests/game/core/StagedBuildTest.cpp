// A scene built in stages (as a scene switch builds the next one) makes the same calls in the same
// order as a plain build, only spread over as many calls as it is asked to.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/ObjectPooler.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

std::vector<std::string> g_hooks;

class Noted : public Component {
public:
    std::string label;
    void Awake() override { g_hooks.push_back(label + " awake"); }
    void OnEnable() override { g_hooks.push_back(label + " enable"); }
    void OnDisable() override { g_hooks.push_back(label + " disable"); }
};

// A scene: a noted object, a pool of three copies of a noted template, then one more noted object.
void BuildScene(World& w) {
    World::BuildScope scope(w);
    w.CreateObject("First")->AddComponent<Noted>([](Noted& n) { n.label = "first"; });
    GameObject* parent = w.CreateObject("Pool");
    w.CreateObject("Pooler")->AddComponent<ObjectPooler>([&](ObjectPooler& p) {
        p.parentPooledObj = parent->transform();
        p.itemsToPool.push_back({MakePrefab("Axe", [](GameObject& go) {
                                     go.AddComponent<Noted>([](Noted& n) { n.label = "axe"; });
                                 }),
                                 3, false, true});
    });
    w.CreateObject("Last")->AddComponent<Noted>([](Noted& n) { n.label = "last"; });
}

TEST(StagedBuild, MakesThePlainBuildsCallsInItsOrderOverManySteps) {
    std::vector<std::string> plain;
    {
        test::TestWorld w;
        g_hooks.clear();
        BuildScene(w.world());
        plain = g_hooks;
        EXPECT_EQ(ObjectPooler::SharedInstance->pooledObjects.size(), 3u);
    }
    test::TestWorld w;
    g_hooks.clear();
    w->BeginStagedBuild();
    BuildScene(w.world());
    EXPECT_TRUE(g_hooks.empty()) << "the objects are made, their Awakes wait";
    std::vector<float> progress;
    int calls = 0;
    while (!w->ContinueBuild([] { return false; })) {
        progress.push_back(w->BuildProgress());
        ASSERT_LT(++calls, 100);
    }
    EXPECT_EQ(g_hooks, plain);
    EXPECT_THAT(plain, ::testing::Contains("axe awake"));
    // One Awake or one pooled copy a call: the scene's five components and the three copies.
    EXPECT_GE(calls, 7);
    EXPECT_FALSE(w->StagedBuildUnderWay());
    EXPECT_EQ(w->BuildProgress(), 1.f);
    EXPECT_GT(progress.back(), progress.front());
    EXPECT_EQ(ObjectPooler::SharedInstance->pooledObjects.size(), 3u);
}

}  // namespace
}  // namespace isle
