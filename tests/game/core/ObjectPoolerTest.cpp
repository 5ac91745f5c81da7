#include <gtest/gtest.h>

#include "game/core/ObjectPooler.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

struct PoolFixture {
    test::TestWorld w;
    GameObject* parent = nullptr;
    ObjectPooler* pool = nullptr;

    // Rows: name, tag, amount, expand, deactivateOnReturn.
    struct Row {
        const char* name;
        const char* tag;
        int amount;
        bool expand;
        bool keep;
    };
    explicit PoolFixture(std::initializer_list<Row> rows) {
        parent = w.Create("Pool");
        pool = w.Create("Pooler")->AddComponent<ObjectPooler>([&](ObjectPooler& p) {
            p.parentPooledObj = parent->transform();
            for (const Row& r : rows)
                p.itemsToPool.push_back(
                    {MakePrefab(r.name, [](GameObject&) {}, r.tag), r.amount, r.expand, r.keep});
        });
    }
    GameObject* Take(GameObject* o) {
        if (o) o->SetActive(true);
        return o;
    }
};

TEST(ObjectPool, FillsAtCreationAndHandsOutFreeCopiesByNameOrTag) {
    PoolFixture f({{"Axe", "Weapon", 2, false, true}, {"Island", "Section", 1, false, true}});
    EXPECT_EQ(ObjectPooler::SharedInstance.Get(), f.pool);
    ASSERT_EQ(f.pool->pooledObjects.size(), 3u);
    for (auto& o : f.pool->pooledObjects) {
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(o->transform()->Parent(), f.parent->transform());
    }
    // Until it is activated, a copy stays free: two requests give the same one.
    GameObject* a = f.pool->GetPooledObjectByName("Axe");
    EXPECT_EQ(f.pool->GetPooledObjectByName("Axe(Clone)"), a);
    EXPECT_EQ(a->name, "Axe(Clone)");
    f.Take(a);
    GameObject* b = f.Take(f.pool->GetPooledObjectByName("Axe"));
    EXPECT_NE(a, b);
    EXPECT_EQ(f.pool->GetPooledObjectByName("Axe"), nullptr);  // none free, may not grow
    EXPECT_EQ(f.pool->GetPooledObjectByTag("Section")->name, "Island(Clone)");
    EXPECT_TRUE(f.pool->AnyActiveWithTag("Weapon"));
    EXPECT_FALSE(f.pool->AnyActiveWithTag("Section"));

    // A copy under an inactive parent counts as free.
    GameObject* holder = f.w.Create("Holder");
    holder->SetActive(false);
    b->transform()->SetParent(holder->transform());
    EXPECT_EQ(f.pool->GetPooledObjectByName("Axe"), b);
}

TEST(ObjectPool, GrowsByABatchByNameAndByOneByTag) {
    PoolFixture f({{"Bomb", "Bomb", 3, true, true}, {"Empty", "Bomb", 0, true, true}, {"Late", "Bomb", 2, true, true}});
    for (int i = 0; i < 3; ++i) f.Take(f.pool->GetPooledObjectByName("Bomb"));
    GameObject* grown = f.pool->GetPooledObjectByName("Bomb");
    EXPECT_EQ(f.pool->pooledObjects.size(), 3u + 0u + 2u + 3u);
    EXPECT_EQ(grown, f.pool->pooledObjects.back().Get());  // the last of the batch

    size_t before = f.pool->pooledObjects.size();
    for (auto& o : f.pool->pooledObjects) o->SetActive(true);
    GameObject* byTag = f.pool->GetPooledObjectByTag("Bomb");
    EXPECT_EQ(f.pool->pooledObjects.size(), before + 1);
    EXPECT_EQ(byTag->name, "Bomb(Clone)");  // the first growable template with that tag

    // The first growable match decides: an amount of 0 gives none, even when a later one matches.
    PoolFixture g({{"Tube", "Tube", 0, true, true}, {"Tube", "Tube", 2, true, true}});
    for (auto& o : g.pool->pooledObjects) o->SetActive(true);
    EXPECT_EQ(g.pool->GetPooledObjectByName("Tube"), nullptr);
}

TEST(ObjectPool, ReturnKeepsOrDestroysByTheTemplatesRule) {
    PoolFixture f({{"Keep", "A", 1, false, true}, {"Drop", "B", 2, false, false}});
    GameObject* keep = f.Take(f.pool->GetPooledObjectByName("Keep"));
    GameObject* drop = f.Take(f.pool->GetPooledObjectByName("Drop"));
    auto* elsewhere = f.w.Create("Level");
    keep->transform()->SetParent(elsewhere->transform());

    f.pool->ReturnToPool(keep);
    EXPECT_FALSE(keep->activeSelf());
    EXPECT_EQ(keep->transform()->Parent(), f.parent->transform());

    Ref<GameObject> dropRef = drop;
    f.pool->ReturnToPool(drop);
    EXPECT_EQ(f.pool->pooledObjects.size(), 2u);
    f.w.Step();
    EXPECT_FALSE(dropRef);

    // An object the pool did not make, named like a kept template, is parked but not listed.
    GameObject* stranger = f.w.Create("Keep(Clone)");
    f.pool->ReturnToPool(stranger);
    EXPECT_FALSE(stranger->activeSelf());
    EXPECT_EQ(f.pool->pooledObjects.size(), 2u);
    f.pool->ReturnToPool(nullptr);
}

TEST(ObjectPool, DisableAllVisitsEveryEntryDropsTheGoneAndDestroysRegisteredEnemies) {
    PoolFixture f({{"Drop", "B", 2, false, false}, {"Keep", "A", 2, false, true}});
    for (auto& o : f.pool->pooledObjects) o->SetActive(true);
    f.w->Destroy(f.pool->pooledObjects[3].Get());  // destroyed by other code
    GameObject* thrower = f.w.Create("Bot");
    GameObject* gone = f.w.Create("Gone");
    f.pool->AddEnemy(thrower);
    f.pool->AddEnemy(gone);
    f.w->Destroy(gone);
    f.w.Step();
    Ref<GameObject> throwerRef = thrower;

    f.pool->DisableAll();
    f.w.Step();
    // Both copies of "Drop" were destroyed one after the other without skipping; the vanished one was
    // dropped from the list; the remaining keeper is parked.
    ASSERT_EQ(f.pool->pooledObjects.size(), 1u);
    EXPECT_FALSE(f.pool->pooledObjects[0]->activeSelf());
    EXPECT_FALSE(throwerRef);
    EXPECT_TRUE(f.pool->pooledEnemies.empty());
}

TEST(ObjectPool, NamesMatchWhateverCloneSuffixesTheyCarry) {
    struct Case {
        std::optional<std::string_view> a, b;
        bool match;
    };
    for (const Case& c : std::initializer_list<Case>{{"Axe", "Axe(Clone)", true},
                                                     {"Axe(Clone)(Clone)", "Axe", true},
                                                     {"Axe", "axe", false},
                                                     {"(Clone)", "", true},
                                                     {std::nullopt, std::nullopt, true},
                                                     {std::nullopt, "", false},
                                                     {"Ax(Clone)e", "Axe", true}})
        EXPECT_EQ(ObjectPooler::StringsMatch(c.a, c.b), c.match) << (c.a ? *c.a : "<none>") << " / " << (c.b ? *c.b : "<none>");
}

}  // namespace
}  // namespace isle
