/*
 * Checks how objects and components live and die in a stepped world, then how transforms keep
 * their poses right under a hierarchy. The lifecycle tests attach probes whose hooks append to a
 * shared journal, advance the world and compare the entire list, so a missing, repeated or
 * reordered hook fails. Fields are mostly set in the callback given to AddComponent, because on an
 * active object Awake runs before that call returns. The transform tests compare engine results
 * with values worked out by hand or composed from the local position, rotation and scale.
 */
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "support/EngineWorld.h"

namespace isle {
namespace {

using ::testing::ElementsAre;

// Writes every hook it receives into a shared journal, tagged with its name.
struct Journal {
    std::vector<std::string> lines;
};

class Probe : public Component {
public:
    // Null turns recording off, for tests that need a probe only as something to find or refer to.
    Journal* journal = nullptr;
    std::string id = "p";
    // Counted instead of journalled, so stepping the world adds no entries to the lists being
    // compared.
    int updates = 0;
    void Note(const char* what) {
        if (journal) journal->lines.push_back(id + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

TEST(ObjectLifecycle, HooksRunInOrderAndFieldsAreSetBeforeAwake) {
    Journal j;  // outlives the world, whose teardown still writes to it
    test::EngineWorld w;
    auto* go = w.Create("Thrower");
    bool sawField = false;
    // Looks at its field before the base hook writes anything. The default id is "p", so seeing
    // "reader" proves the callback ran before Awake; the callback must also set the saw pointer,
    // which Awake dereferences.
    struct Reader : Probe {
        bool* saw = nullptr;
        void Awake() override {
            *saw = id == "reader";
            Probe::Awake();
        }
    };
    go->AddComponent<Reader>([&](Reader& r) {
        r.journal = &j;
        r.id = "reader";
        r.saw = &sawField;
    });
    EXPECT_TRUE(sawField);
    EXPECT_THAT(j.lines, ElementsAre("reader.Awake", "reader.OnEnable"));
    // Start waits for the first step, unlike Awake and OnEnable, which were already journalled
    // when AddComponent returned.
    w.Step();
    EXPECT_THAT(j.lines, ElementsAre("reader.Awake", "reader.OnEnable", "reader.Start"));
    w.world().Destroy(go);
    EXPECT_EQ(j.lines.size(), 3u);  // destruction waits for the end of the frame
    w.Step();
    EXPECT_THAT(j.lines, ElementsAre("reader.Awake", "reader.OnEnable", "reader.Start", "reader.OnDisable",
                                     "reader.OnDestroy"));
}

TEST(ObjectLifecycle, ActivationEnablesAndDisablesEverythingBelow) {
    Journal j;  // outlives the world, whose teardown still writes to it
    test::EngineWorld w;
    auto* root = w.Create("Root");
    auto* child = w.Create("Child", root->transform());
    root->AddComponent<Probe>([&](Probe& p) { p.journal = &j, p.id = "root"; });
    child->AddComponent<Probe>([&](Probe& p) { p.journal = &j, p.id = "child"; });
    // Drops the Awake and OnEnable entries from setting up, so the counts below start at zero.
    j.lines.clear();

    root->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched by its parent, which is why reactivating the root alone
    // brings the child back.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_THAT(j.lines, ElementsAre("root.OnDisable", "child.OnDisable"));

    // A component added under an inactive parent waits for activation to wake.
    auto* late = child->AddComponent<Probe>([&](Probe& p) { p.journal = &j, p.id = "late"; });
    EXPECT_EQ(j.lines.size(), 2u);
    // Components that have already woken get only OnEnable, parent before child; the late one gets
    // its postponed Awake first.
    root->SetActive(true);
    EXPECT_THAT(j.lines, ElementsAre("root.OnDisable", "child.OnDisable", "root.OnEnable", "child.OnEnable",
                                     "late.Awake", "late.OnEnable"));
    w.Step();
    EXPECT_EQ(late->updates, 1);

    // Disabling one component stops its Update only.
    late->SetEnabled(false);
    w.Step();
    EXPECT_EQ(late->updates, 1);
    // Two steps have run since reactivation, so 2 updates. The child holds two probes, and
    // GetComponent returns the one added first, not the disabled one.
    EXPECT_EQ(child->GetComponent<Probe>()->updates, 2);
}

TEST(ObjectLifecycle, BuildScopeDefersAwakeUntilTheBuilderIsDone) {
    Journal j;  // outlives the world, whose teardown still writes to it
    test::EngineWorld w;
    {
        // Holds the hooks back until the closing brace destroys the scope, so fields may be set
        // after AddComponent has returned.
        World::BuildScope scope(w.world());
        auto* go = w.Create("Section");
        auto* p = go->AddComponent<Probe>();
        p->journal = &j;
        p->id = "late-field";
        EXPECT_TRUE(j.lines.empty());
    }
    // An Awake run inside AddComponent would have met a null journal and the default id, so this
    // entry shows that both fields were set first.
    EXPECT_THAT(j.lines, ElementsAre("late-field.Awake", "late-field.OnEnable"));
}

TEST(ObjectLifecycle, RefsReadEmptyOnceTheTargetIsDestroyed) {
    test::EngineWorld w;
    auto* parent = w.Create("Parent");
    auto* child = w.Create("Child", parent->transform());
    auto* probe = child->AddComponent<Probe>();
    Ref<GameObject> childRef = child;
    Ref<Probe> probeRef = probe;
    // A ref to a derived type converts to a ref to its base and empties along with it.
    Ref<Component> asBase = probeRef;
    // Only the parent is named, yet the child and its probe must go too. With a delay of 0.5 s
    // they are still there at 0.4 s and gone at 0.6 s.
    w.world().Destroy(parent, 0.5f);
    w.StepSeconds(0.4f);
    EXPECT_TRUE(childRef);
    w.StepSeconds(0.2f);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(w.world().ObjectCount(), 0u);
}

TEST(ObjectLifecycle, DestroyingAComponentLeavesItsObject) {
    Journal j;  // outlives the world, whose teardown still writes to it
    test::EngineWorld w;
    auto* go = w.Create("Bomb");
    auto* p = go->AddComponent<Probe>([&](Probe& x) { x.journal = &j; });
    w.world().Destroy(p);
    w.Step();
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    // There is no Start entry: destruction was requested before the first step, so the component
    // goes without starting.
    EXPECT_THAT(j.lines, ElementsAre("p.Awake", "p.OnEnable", "p.OnDisable", "p.OnDestroy"));
}

TEST(ObjectLifecycle, LookupFindsChildrenParentsAndObjectsByTagNameAndType) {
    test::EngineWorld w;
    auto* root = w.Create("Enemy");
    root->tag = "Enemy";
    auto* hips = w.Create("Hips", root->transform());
    auto* hand = w.Create("Hand", hips->transform());
    auto* probe = hand->AddComponent<Probe>();
    // Makes the hand inactive in the hierarchy as well, so the searches below skip its probe
    // unless they are passed true.
    hips->SetActive(false);

    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), probe);
    // The path is relative to the root and leaves out its name; inactive objects on it are still
    // found.
    EXPECT_EQ(root->transform()->Find("Hips/Hand"), hand->transform());
    EXPECT_EQ(w->FindWithTag("Enemy"), root);
    EXPECT_EQ(w->Find("Hand"), nullptr);  // inactive objects are not found by name
    EXPECT_EQ(w->FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(w->FindObjectOfType<Probe>(true), probe);
    hips->SetActive(true);
    // The search begins at the object itself, so the hand's own transform is returned and not that
    // of the hips.
    EXPECT_EQ(hand->GetComponentInParent<Transform>(), hand->transform());
    EXPECT_EQ(w->Find("Hand"), hand);
}

TEST(ObjectLifecycle, PrefabCopiesCarryTheCloneSuffixTagAndBuilderFields) {
    test::EngineWorld w;
    auto prefab = MakePrefab(
        "Axe",
        [](GameObject& root) {
            auto* model = root.world().CreateObject("Model", root.transform());
            model->transform()->SetLocalPosition({0, 1, 0});
            root.AddComponent<Probe>()->id = "axe";
        },
        "Weapon");
    auto* parent = w.Create("Hand");
    parent->transform()->SetPosition({1, 2, 3});
    auto* copy = prefab->Instantiate(parent->transform());
    EXPECT_EQ(copy->name, "Axe(Clone)");
    EXPECT_EQ(copy->tag, "Weapon");
    EXPECT_EQ(copy->GetComponent<Probe>()->id, "axe");
    EXPECT_EQ(copy->transform()->Position(), Vec3(1, 2, 3));
    // The model's local offset (0, 1, 0) is added to the parent's (1, 2, 3), giving (1, 3, 3).
    EXPECT_EQ(copy->transform()->GetChild(0)->Position(), Vec3(1, 3, 3));
}

TEST(Transform, ParentingKeepsTheWorldPoseOrTheLocalValues) {
    test::EngineWorld w;
    auto* a = w.Create("A");
    a->transform()->SetPosition({10, 0, 0});
    a->transform()->SetRotation(math::Euler(0, 90, 0));
    a->transform()->SetLocalScale({2, 2, 2});
    auto* b = w.Create("B");
    b->transform()->SetPosition({10, 0, 5});

    // True keeps the world pose by rewriting the locals: under a parent scaled by 2, a world scale
    // of 1 needs a local scale of 0.5.
    b->transform()->SetParent(a->transform(), true);
    Vec3 p = b->transform()->Position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    EXPECT_NEAR(b->transform()->LossyScale().x, 1, 1e-5);

    auto* c = w.Create("C");
    c->transform()->SetLocalPosition({0, 0, 1});
    c->transform()->SetParent(a->transform(), false);
    p = c->transform()->Position();  // local (0, 0, 1) turned 90° about y and doubled
    EXPECT_NEAR(p.x, 12, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);

    // Children are indexed in the order they were attached, so b comes before c until c is moved
    // to the front.
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 0);
    c->transform()->SetSiblingIndex(0);
    EXPECT_EQ(a->transform()->GetChild(0), c->transform());
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);

    // A parent cannot become its own child's child.
    a->transform()->SetParent(c->transform());
    // The request is refused with an error in the console, and a stays a root.
    EXPECT_EQ(a->transform()->Parent(), nullptr);
    EXPECT_TRUE(w.console().Entries().back().level == LogLevel::Error);
}

// World values are kept between reads; every kind of change above an object must reach it. Each
// step is checked against the pose composed by hand from the locals.
TEST(Transform, KeptWorldValuesFollowEveryChangeAboveThem) {
    test::EngineWorld w;
    auto* root = w.Create("Root");
    auto* mid = w.Create("Mid", root->transform());
    auto* leaf = w.Create("Leaf", mid->transform());
    auto* other = w.Create("Other");
    leaf->transform()->SetLocalPosition({0, 0, 1});
    auto expected = [&] {
        Mat4 m(1.f);
        // The chain is looked up again on each call, outermost first, so it follows reparenting.
        // The first entry is null once the middle object is a root.
        for (Transform* t : {leaf->transform()->Parent()->Parent(), leaf->transform()->Parent(), leaf->transform()})
            if (t)
                m = m * glm::translate(Mat4(1.f), t->LocalPosition()) * glm::mat4_cast(t->LocalRotation()) *
                    glm::scale(Mat4(1.f), t->LocalScale());
        // The fourth column of a glm matrix is its translation, here the leaf's world position.
        return Vec3(m[3]);
    };
    // Reads the pose in three ways, since a stale value could show in one and not the others. Each
    // call also leaves freshly read values behind for the next change to outdate.
    auto same = [&](const char* step) {
        Vec3 want = expected(), got = leaf->transform()->Position();
        EXPECT_NEAR(glm::distance(want, got), 0, 1e-4) << step;
        EXPECT_NEAR(glm::distance(leaf->transform()->TransformPoint({0, 0, 0}), want), 0, 1e-4) << step;
        EXPECT_NEAR(glm::distance(leaf->transform()->InverseTransformPoint(want), Vec3(0)), 0, 1e-4) << step;
    };
    same("at rest");
    root->transform()->SetPosition({3, 0, 0});
    same("root moved");
    mid->transform()->SetLocalEulerAngles({0, 90, 0});
    same("middle turned");
    // The middle's turn took the leaf's offset from (0, 0, 1) to (1, 0, 0), so doubling x moves
    // the leaf from x = 4 to x = 5.
    root->transform()->SetLocalScale({2, 1, 1});
    same("root scaled");
    root->transform()->Rotate({0, 0, 30});
    same("root rotated");
    other->transform()->SetPosition({0, 5, 0});
    mid->transform()->SetParent(other->transform(), false);
    same("middle moved to another parent");
    other->transform()->Translate({1, 1, 1});
    same("new parent moved");
    // The middle takes its world pose into its own locals, so the leaf must stay at (2, 6, 1).
    mid->transform()->SetParent(nullptr, true);
    same("middle made a root, world pose kept");
    EXPECT_EQ(leaf->transform()->LossyScale(), mid->transform()->LossyScale());
    // Two unit quaternions with a dot product of 1 are the same rotation; the leaf has no turn of
    // its own.
    EXPECT_NEAR(glm::dot(leaf->transform()->Rotation(), mid->transform()->Rotation()), 1, 1e-5);
}

// What is made from a pose (bounds, a body's place) is kept while the pose's version stays, and a part
// keeps its local matrix while its own values stay. A set to another value moves the versions on; after
// any set, to the value held or another, the pose below is right.
TEST(Transform, ASetMovesThePoseVersionOnAndKeepsThePoseBelowRight) {
    test::EngineWorld w;
    auto* parent = w.Create("Parent");
    auto* child = w.Create("Child", parent->transform());
    Transform* p = parent->transform();
    p->SetPosition({1, 2, 3});
    p->SetLocalEulerAngles({0, 30, 0});
    p->SetLocalScale({2, 2, 2});
    child->transform()->SetLocalPosition({0, 0, 1});
    // With change false, set writes the value already held; with true, a different one.
    struct Setter {
        const char* name;
        std::function<void(Transform*, bool change)> set;
    };
    const Setter setters[] = {
        {"SetPosition", [](Transform* t, bool c) { t->SetPosition(c ? Vec3(1, 2, 4) : t->Position()); }},
        {"SetLocalPosition", [](Transform* t, bool c) { t->SetLocalPosition(t->LocalPosition() + Vec3(c ? 1.f : 0.f)); }},
        {"SetLocalEulerAngles", [](Transform* t, bool c) { t->SetLocalEulerAngles(c ? Vec3(0, 45, 0) : Vec3(0, 30, 0)); }},
        {"SetLocalScale", [](Transform* t, bool c) { t->SetLocalScale(c ? Vec3(3, 3, 3) : t->LocalScale()); }},
    };
    for (const Setter& s : setters) {
        // The Euler setter leaves 45° behind, so the angles are put back before the next setter
        // runs.
        p->SetLocalEulerAngles({0, 30, 0});
        // The repeat goes first, while the starting value is still held; the real change then
        // stays in place for the setters after it.
        for (bool change : {false, true}) {
            const uint32_t before = p->PoseVersion(), childBefore = child->transform()->PoseVersion();
            s.set(p, change);
            // Only a real change has to move the versions, the child's included, because its world
            // pose depends on the parent. A repeated set may leave them or move them.
            if (change) {
                EXPECT_NE(p->PoseVersion(), before) << s.name;
                EXPECT_NE(child->transform()->PoseVersion(), childBefore) << s.name;
            }
            // The parent is a root, so its local matrix is also its world matrix.
            const Mat4 composed = glm::translate(Mat4(1.f), p->LocalPosition()) * glm::mat4_cast(p->LocalRotation()) *
                                  glm::scale(Mat4(1.f), p->LocalScale());
            // The child sits at local (0, 0, 1); the final 1 in the vector makes the parent's
            // translation count.
            EXPECT_NEAR(glm::distance(child->transform()->Position(), Vec3(composed * Vec4(0, 0, 1, 1))), 0, 1e-5f)
                << s.name << change;
        }
    }
}

}  // namespace
}  // namespace isle
