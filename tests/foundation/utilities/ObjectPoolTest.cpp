/*
 * Checks the pooling of game objects: Spawn hands out a free copy of a template or makes a new
 * one, and Recycle switches a copy off and parks it under the pool. The fixture builds one
 * template whose component notes its wakes and the position at each switch-on, which shows the
 * order of placing and enabling. Copies are kept per template in creation order, and a recycled
 * copy is inactive until it is spawned again. Delayed recycling runs as a routine, on the pool or
 * on a caller's component, so tests must step frames for it to finish.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "foundation/Foundation.h"
#include "foundation/utilities/ObjectPool.h"
#include "foundation/utilities/ObjectPoolExtensions.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;

/// A pooled effect that notes where it stood when switched on.
class Effect : public engine::Component {
public:
    Effect() = default;
    // Copies only the base part, so awakes and enabledAt take their default values. Without this a
    // copy could carry over what the template had recorded, and checks such as one wake per
    // instance would no longer hold.
    Effect(const Effect& other) : Component(other) {}  // copies start with no history
    void Awake() override { ++awakes; }
    void OnEnable() override { enabledAt.push_back(transform().position()); }
    int awakes = 0;
    std::vector<Vector3> enabledAt;
};

int FindGameObjectCount(std::string_view name) {
    int n = 0;
    engine::ForEachObject(
        [&](GameObject& go) {
            n += go.name() == name;
            return true;
        },
        true);
    return n;
}

/// A caller's own host for Dispose.
class Shooter : public engine::Component {};

class ObjectPoolTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch([](engine::TypeRegistry& types, engine::LoadHooks&) {
            foundation::RegisterFoundationTypes(types);
            types.Register<Effect>();
            types.Register<Shooter>();
        });
        original = GameObject::Create("Spark");
        original->AddComponent<Effect>();
        // Unlike any position passed to Spawn below, so a test can tell the template's own pose
        // from a requested one.
        original->transform().SetPosition({7, 8, 9});
    }
    // SetUp does not ask for the pool, so a test can place its own before the single instance is
    // first requested.
    Ref<ObjectPool> Pool() { return ObjectPool::Instance(); }
    Ref<GameObject> SpawnAt(float x) {
        return Pool()->Spawn(original, {x, 0, 0}, Quaternion::identity(), nullptr);
    }

    Ref<GameObject> original;
};

TEST_F(ObjectPoolTest, SpawnHandsOutTheOldestFreeInstanceAndGrowsWhenNoneIsFree) {
    const auto a = SpawnAt(1), b = SpawnAt(2), c = SpawnAt(3);
    ASSERT_EQ(Pool()->InstancesOf(original).size(), 3u);
    // c is recycled before a. A pool that reused in order of recycling would return c first, so
    // getting a shows that creation order decides.
    Pool()->Recycle(c);
    Pool()->Recycle(a);

    EXPECT_EQ(SpawnAt(4), a) << "the first free one in creation order";
    EXPECT_EQ(SpawnAt(5), c);
    const auto d = SpawnAt(6);
    EXPECT_TRUE(d != a && d != b && d != c) << "all in use: a fourth is made";
    EXPECT_EQ(Pool()->InstancesOf(original), (std::vector<Ref<GameObject>>{a, b, c, d}));
}

TEST_F(ObjectPoolTest, ReusedInstanceIsPlacedBeforeItsEnableHooksRun) {
    const auto a = SpawnAt(1);
    Pool()->Recycle(a);
    const auto parent = GameObject::Create("Muzzle");
    parent->transform().SetPosition({0, 10, 0});
    const auto again =
        Pool()->Spawn(original, {5, 5, 5}, Quaternion::Euler({0, 90, 0}), &parent->transform());
    ASSERT_EQ(again, a);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->transform().parent(), &parent->transform());
    // The parent stands at y 10, so a point taken as local would end at y 15; the requested
    // position is a world one. The last entry was noted in OnEnable during reuse, which proves
    // that placing came first.
    EXPECT_EQ(again->GetComponent<Effect>()->enabledAt.back(), (Vector3{5, 5, 5}));
    EXPECT_EQ(again->GetComponent<Effect>()->awakes, 1) << "reuse does not wake it again";
}

TEST_F(ObjectPoolTest, ACopyOfAnInactiveTemplateIsInUseWhenReturned) {
    // A copy of an inactive template starts out inactive and would look free to the next Spawn. It
    // has to be switched on before it is returned, or two callers would get the same object.
    original->SetActive(false);
    const auto a = SpawnAt(1);
    const auto b = SpawnAt(2);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b) << "two callers never share one instance";
    for (const auto& copy : {a, b}) {
        EXPECT_TRUE(copy->activeSelf());
        EXPECT_EQ(copy->GetComponent<Effect>()->awakes, 1);
    }
    // A single entry means the copy was switched on once, and only after it was placed.
    EXPECT_EQ(a->GetComponent<Effect>()->enabledAt, (std::vector<Vector3>{{1, 0, 0}}))
        << "switched on where it was placed, as a reused one is";
    EXPECT_FALSE(original->activeSelf()) << "the template stays as it was";
    Pool()->Recycle(a);
    EXPECT_EQ(SpawnAt(3), a) << "and comes back once recycled";
}

TEST_F(ObjectPoolTest, RecycleMovesToTheOriginUnderThePoolButDelayedRecycleKeepsThePosition) {
    const auto now = SpawnAt(3);
    Pool()->Recycle(now);
    EXPECT_FALSE(now->activeSelf());
    EXPECT_EQ(now->transform().parent(), &Pool()->transform());
    EXPECT_EQ(now->transform().position(), Vector3::zero());

    const auto later = SpawnAt(4);
    // Moved away from its spawn point, so that the kept position differs from both that point and
    // the origin.
    later->transform().SetPosition({3, 4, 5});
    Pool()->Recycle(later, 1.0f);
    EXPECT_EQ(later->transform().position(), (Vector3{3, 4, 5}));
    StepSeconds(1.1);
    EXPECT_FALSE(later->activeSelf());
    EXPECT_EQ(later->transform().parent(), &Pool()->transform());
    EXPECT_EQ(later->transform().position(), (Vector3{3, 4, 5}));
}

TEST_F(ObjectPoolTest, DelayedRecycleRunsOnScaledTime) {
    struct Case {
        float timeScale;
        double realSeconds;
        bool recycled;
    };
    // The 1 s delay counts scaled time: 1.5 s at scale 0.5 is 0.75 s and too short, while 2.1 s
    // gives 1.05 s and is enough. At scale 0 it never runs out.
    const Case cases[] = {
        {1.0f, 1.1, true}, {0.5f, 1.5, false}, {0.5f, 2.1, true}, {0.0f, 10.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << c.timeScale << ", " << c.realSeconds << " s");
        engine::Time::SetTimeScale(c.timeScale);
        const auto instance = SpawnAt(1);
        ObjectPoolExtensions::RecycleDelay(instance, 1.0f);
        StepSeconds(c.realSeconds);
        EXPECT_EQ(!instance->activeSelf(), c.recycled);
        // Clears up between rows. A row that did not finish leaves a delayed recycle pending, and
        // it would switch off the instance that the next row reuses unless the pool's routines are
        // stopped.
        engine::Time::SetTimeScale(1.0f);
        Pool()->Recycle(instance);
        Pool()->StopAllRoutines();
        Step();
    }
}

TEST_F(ObjectPoolTest, AbsentObjectsAreReportedAndDestroyedInstancesNeverReturn) {
    Pool()->Recycle(Ref<GameObject>());
    EXPECT_EQ(logs.Count("<OBJECTPOOL> <RECYLE> Sceneobject NULL"), 1);

    const auto a = SpawnAt(1), b = SpawnAt(2);
    Pool()->Recycle(a, 0.5f);
    // Destroyed while its recycle is pending, so the routine wakes to an object that is gone. It
    // must log the same line as a null argument, which raises the count to 2.
    engine::DestroyImmediate(a);
    StepSeconds(0.6);
    EXPECT_EQ(logs.Count("<OBJECTPOOL> <RECYLE> Sceneobject NULL"), 2)
        << "delayed recycle of a destroyed object";

    Pool()->Recycle(b);
    EXPECT_EQ(SpawnAt(3), b);
    // The destroyed instance is dropped from the list as well, so later spawns cannot meet it.
    EXPECT_EQ(Pool()->InstancesOf(original), (std::vector<Ref<GameObject>>{b}));

    logs.Clear();
    const auto c = SpawnAt(4);
    engine::DestroyImmediate(c);
    ObjectPoolExtensions::RecycleDelay(c, 0.1f);
    StepSeconds(0.5);
    EXPECT_FALSE(logs.Contains("Sceneobject NULL"))
        << "the extension ignores gone objects silently";
}

TEST_F(ObjectPoolTest, StartupPoolsAreMadeInactiveUnderThePoolKeepingLocalPlacement) {
    original->transform().SetLocalPosition({1, 2, 3});
    const auto other = GameObject::Create("Smoke");
    const auto host = GameObject::Create("Pool");
    host->SetActive(false);  // so the fields are set before it wakes
    host->transform().SetPosition({100, 0, 0});
    auto pool = host->AddComponent<ObjectPool>();
    // The third entry repeats the first template and ends start-up there. Two sparks and one smoke
    // were made by then, hence three children, and the last entry is not reached.
    pool->SetStartupPools({{original, 2}, {other, 1}, {original, 5}, {other, 4}});
    host->SetActive(true);

    const auto sparks = pool->InstancesOf(original);
    ASSERT_EQ(sparks.size(), 2u);
    for (const auto& s : sparks) {
        EXPECT_FALSE(s->activeSelf());
        EXPECT_EQ(s->transform().parent(), &host->transform());
        // The host stands at x 100, so this shows that the template's local position was copied
        // and not its world position.
        EXPECT_EQ(s->transform().localPosition(), (Vector3{1, 2, 3}));
        EXPECT_EQ(s->GetComponent<Effect>()->awakes, 1) << "woken while still active";
    }
    EXPECT_EQ(pool->InstancesOf(other).size(), 1u);
    EXPECT_EQ(logs.Count("is listed twice; pool start-up stops here."), 1);
    EXPECT_EQ(host->transform().childCount(), 3) << "nothing is made for or after the duplicate";

    // Instance has to find the placed pool; otherwise it would create a second one under the
    // singleton name counted below.
    EXPECT_EQ(ObjectPool::Instance(), pool) << "a placed pool is the single instance";
    EXPECT_EQ(FindGameObjectCount("ObjectPool (singleton)"), 0);
}

TEST_F(ObjectPoolTest, ExtensionsWithoutPlacementUseTheTemplatesOwnPose) {
    original->transform().SetRotation(Quaternion::Euler({0, 45, 0}));
    const auto spawned = ObjectPoolExtensions::Spawn(original);
    EXPECT_EQ(spawned->transform().position(), (Vector3{7, 8, 9}));
    EXPECT_TRUE(Quaternion::Angle(spawned->transform().rotation(), Quaternion::Euler({0, 45, 0})) <
                0.01f);
    EXPECT_EQ(spawned->transform().parent(), nullptr);

    const auto parent = GameObject::Create("Holder");
    // Spawning by component copies the whole object and returns the matching component of the
    // copy.
    const auto effect =
        ObjectPoolExtensions::Spawn(original->GetComponent<Effect>(), &parent->transform());
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->transform().parent(), &parent->transform());
    EXPECT_EQ(effect->transform().position(), (Vector3{7, 8, 9}));

    // An absent template is the pool's logged refusal, not a null dereference.
    EXPECT_FALSE(ObjectPoolExtensions::Spawn(engine::Ref<GameObject>()));
    EXPECT_FALSE(ObjectPoolExtensions::Spawn(engine::Ref<GameObject>(), &parent->transform()));
    EXPECT_EQ(logs.Count("ObjectPool: Spawn of an absent template."), 2);
}

TEST_F(ObjectPoolTest, DisposeRunsOnTheCallersHostAndDiesWithIt) {
    const auto kept = SpawnAt(1), dropped = SpawnAt(2);
    const auto shooter = GameObject::Create("Shooter")->AddComponent<Shooter>();
    const auto doomed = GameObject::Create("Doomed")->AddComponent<Shooter>();
    shooter->StartRoutine(ObjectPool::Dispose(kept, 1.0f));
    doomed->StartRoutine(ObjectPool::Dispose(dropped, 1.0f));
    // A routine lives on the component that started it. Destroying this host before the second is
    // over ends its Dispose, so that instance is never recycled.
    engine::DestroyImmediate(doomed->gameObject());
    StepSeconds(1.1);
    EXPECT_FALSE(kept->activeSelf());
    // Dispose sends the instance to the origin, unlike the pool's own delayed recycle, which keeps
    // the position.
    EXPECT_EQ(kept->transform().position(), Vector3::zero());
    EXPECT_TRUE(dropped->activeSelf());
}

TEST_F(ObjectPoolTest, DeleteDictionaryRecyclesInUseInstancesOfActiveTemplates) {
    const auto a = SpawnAt(1), b = SpawnAt(2);
    Pool()->DeleteDictionary();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());

    const auto c = SpawnAt(3);
    // The state of the template, not of the instance, decides here: c is active and in use, yet it
    // is skipped once its template is off.
    original->SetActive(false);
    Pool()->DeleteDictionary();
    EXPECT_TRUE(c->activeSelf()) << "templates switched off are left alone";
}

}  // namespace
