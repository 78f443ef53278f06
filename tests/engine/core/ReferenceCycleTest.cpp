// Destroyed objects that referred to each other are freed: a destroyed game
// object lets go of its components and a destroyed component of its described
// references, whether or not it ever woke. A Ref still keeps what it points at
// readable (plain members), and a destroyed object lives at least until the
// next frame begins, so the call that destroyed it can finish on it.

#include <memory>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "support/EngineTest.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;

class Note : public engine::Asset {};

/// References in the shapes scene data gives them, plus one to its own
/// object taken at run time.
class Partner : public Component {
public:
    Ref<GameObject> other;
    Ref<Partner> partner;
    Ref<GameObject> self;
    std::vector<Ref<Component>> seen;
    Ref<Note> note;             // an asset: kept
    Ref<GameObject> cachedOwn;  // plain member, its own object
    int value = 0;
    void Awake() override { cachedOwn = gameObject(); }
    void Describe(engine::Describer& d) override {
        d.Field("other", other)
            .Field("partner", partner)
            .Field("self", self)
            .Field("seen", seen)
            .Field("note", note)
            .Field("value", value);
    }
};

/// Destroys its own object from inside Update and goes on using itself.
class SelfDestroyer : public Component {
public:
    int after = 0;
    void Update() override {
        engine::DestroyImmediate(gameObject());
        after = 1;  // `this` must still be valid here
        (void)name();
    }
};

/// Watches objects without keeping them.
struct Watch {
    std::vector<std::weak_ptr<engine::Object>> objects;
    template <class T>
    void Add(const Ref<T>& r) {
        objects.push_back(std::static_pointer_cast<engine::Object>(r.shared()));
    }
    [[nodiscard]] int Alive() const {
        int n = 0;
        for (const auto& w : objects) n += w.expired() ? 0 : 1;
        return n;
    }
};

class ReferenceCycleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch([](engine::TypeRegistry& t, engine::LoadHooks&) { t.Register<Partner>(); });
    }

    /// Two objects whose components point at each other, at each other's
    /// objects and at themselves; `active` false leaves them asleep.
    struct Pair {
        Ref<GameObject> a, b;
        Ref<Partner> pa, pb;
    };
    static Pair MakePair(bool active = true) {
        Pair p{GameObject::Create("A"), GameObject::Create("B"), {}, {}};
        p.a->SetActive(active);
        p.b->SetActive(active);
        p.pa = p.a->AddComponent<Partner>();
        p.pb = p.b->AddComponent<Partner>();
        for (auto [mine, theirs, own, others] :
             {std::tuple{p.pa, p.pb, p.a, p.b}, std::tuple{p.pb, p.pa, p.b, p.a}}) {
            mine->other = others;
            mine->partner = theirs;
            mine->self = own;
            mine->seen = {theirs, RefTo(&others->transform())};
            mine->value = 4;
        }
        return p;
    }
    /// Watches every object of the pair and lets go of the test's own Refs.
    static Watch WatchAndDrop(Pair& p) {
        Watch w;
        w.Add(p.a);
        w.Add(p.b);
        w.Add(p.pa);
        w.Add(p.pb);
        p = Pair{};
        return w;
    }
};

TEST_F(ReferenceCycleTest, ObjectsReferringToEachOtherAreFreedOnceDestroyed) {
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "awake" : "never woken");
        auto p = MakePair(active);
        const auto a = p.a, b = p.b;
        auto watch = WatchAndDrop(p);
        Step();
        ASSERT_EQ(watch.Alive(), 4) << "live objects are held by their scene";
        engine::Destroy(a);
        engine::Destroy(b);
        Step();  // the destroys run at the end of this frame
        EXPECT_EQ(watch.Alive(), 4) << "a destroyed object lives until the next frame begins";
        Step();
        EXPECT_EQ(watch.Alive(), 2) << "only what the test still refers to is left";
        EXPECT_TRUE(a.IsDestroyed());
        EXPECT_EQ(a->name(), "A") << "a Ref keeps a destroyed object readable";
        EXPECT_THROW((void)a->transform(), engine::MissingReferenceException);
    }
}

TEST_F(ReferenceCycleTest, ADestroyedComponentKeepsItsPlainValuesAndAssetsButNotSceneReferences) {
    auto p = MakePair();
    p.pa->note = Ref<Note>(std::make_shared<Note>());
    engine::DestroyImmediate(p.a);
    EXPECT_FALSE(p.pa);
    EXPECT_EQ(p.pa->value, 4);
    EXPECT_TRUE(p.pa->note) << "assets are not scene references";
    EXPECT_TRUE(p.pa->other.IsNull());
    EXPECT_TRUE(p.pa->partner.IsNull());
    EXPECT_TRUE(p.pa->self.IsNull());
    EXPECT_TRUE(p.pa->seen.empty() || !p.pa->seen[0]);
    EXPECT_TRUE(p.a->components().size() == 1) << "only the Transform stays";
    // The survivor's references to it read as destroyed; it carries on.
    ASSERT_TRUE(p.pb);
    EXPECT_FALSE(p.pb->other);
    EXPECT_TRUE(p.pb->partner.IsDestroyed());
    EXPECT_TRUE(p.pb->partner == nullptr);
    Step(2);
    EXPECT_TRUE(p.pb);
    EXPECT_EQ(p.pb->self->name(), "B");
}

TEST_F(ReferenceCycleTest, AnInstanceOfAPrefabWithCrossReferencesIsFreedWhenDestroyed) {
    auto root = GameObject::Create("Root");
    auto child = GameObject::Create("Child");
    child->transform().SetParent(&root->transform());
    auto pr = root->AddComponent<Partner>();
    auto pc = child->AddComponent<Partner>();
    pr->partner = pc;
    pc->partner = pr;
    pr->other = child;
    pc->other = root;
    pr->self = root;
    pc->self = child;
    pr->value = 3;

    Watch watch;
    {
        auto copy = engine::Instantiate(root);
        auto copied = copy->GetComponent<Partner>();
        auto copiedChild = copy->transform().GetChild(0).gameObject();
        ASSERT_TRUE(copied->partner.SameObject(copiedChild->GetComponent<Partner>().get()))
            << "references inside the copy point into the copy";
        watch.Add(copy);
        watch.Add(copiedChild);
        watch.Add(copied);
        watch.Add(copiedChild->GetComponent<Partner>());
        engine::Destroy(copy);
    }
    ASSERT_EQ(watch.Alive(), 4);
    Step(2);
    EXPECT_EQ(watch.Alive(), 0);
    // The original is untouched.
    ASSERT_TRUE(pr);
    EXPECT_TRUE(pr->partner.SameObject(pc.get()));
    EXPECT_TRUE(pc->other.SameObject(root.get()));
    EXPECT_EQ(pr->value, 3);
}

TEST_F(ReferenceCycleTest, UnloadedScenesAndAQuitFreeEveryObject) {
    auto p = MakePair();
    auto q = MakePair(false);
    auto watch = WatchAndDrop(p);
    auto asleep = WatchAndDrop(q);
    Quit();  // unloads every scene
    EXPECT_EQ(watch.Alive(), 0);
    EXPECT_EQ(asleep.Alive(), 0);
}

TEST_F(ReferenceCycleTest, DestroyingItsOwnObjectInsideACallIsSafe) {
    auto go = GameObject::Create("Doomed");
    auto d = go->AddComponent<SelfDestroyer>();
    Watch watch;
    watch.Add(d);
    d = Ref<SelfDestroyer>();
    Step();
    EXPECT_FALSE(go);
    EXPECT_EQ(watch.Alive(), 1);
    Step();
    EXPECT_EQ(watch.Alive(), 0);
}

}  // namespace
