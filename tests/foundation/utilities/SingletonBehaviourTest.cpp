/*
 * Checks how the single-instance base class finds, makes, keeps and gives up its instance, using
 * small types declared here and one that the test scene holds. The fixture launches the engine for
 * each test, which then loads another scene or calls a shutdown hook between reads of Instance().
 * Whether a hook comes before or after the first read decides the outcome, so the order of those
 * calls matters.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "foundation/utilities/SingletonBehaviour.h"
#include "foundation/utilities/UtilitiesTestTypes.h"
#include "support/EngineTest.h"

// Single-instance types of this test.
class LazySingleton : public Utilities::SingletonBehaviour<LazySingleton> {
public:
    void Awake() override { ++awakes; }
    int awakes = 0;
};

class ProbingSingleton : public Utilities::SingletonBehaviour<ProbingSingleton> {
public:
    void Awake() override { sawItselfDuringCreation = static_cast<bool>(Instance()); }
    // Starts true so that the test also fails if Awake never runs.
    bool sawItselfDuringCreation = true;
};

class QuitSingleton : public Utilities::SingletonBehaviour<QuitSingleton> {};

namespace {

using engine::GameObject;

int CountNamed(std::string_view name) {
    int n = 0;
    engine::ForEachObject(
        [&](GameObject& go) {
            // The comparison binds tighter than +=, so a match adds 1 and any other name adds 0.
            n += go.name() == name;
            return true;
        },
        true);
    return n;
}

class SingletonBehaviourTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch(
            [](engine::TypeRegistry& types, engine::LoadHooks&) {
                types.Register<PlacedSingleton>();
                types.Register<LazySingleton>();
            },
            TestData("utilities"));
    }
    // Gives the load two frames before checking the active scene. A failed ASSERT leaves only this
    // helper, so the calling test would still run on.
    void LoadStructure() {
        engine::SceneManager::LoadScene("Structure_01");
        Step(2);
        ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "Structure_01");
    }
};

TEST_F(SingletonBehaviourTest, FirstReadMakesOneNamedObjectThatSurvivesSceneLoads) {
    const auto first = LazySingleton::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject()->name(), "LazySingleton (singleton)");
    EXPECT_EQ(first->awakes, 1);
    EXPECT_EQ(LazySingleton::Instance(), first);
    EXPECT_EQ(CountNamed("LazySingleton (singleton)"), 1);

    LoadStructure();
    EXPECT_TRUE(first) << "marked to survive scene loads";
    EXPECT_EQ(LazySingleton::Instance(), first);
    EXPECT_EQ(CountNamed("LazySingleton (singleton)"), 1);
}

TEST_F(SingletonBehaviourTest, PlacedInstanceIsFoundAndDiesWithItsScene) {
    const auto placed = PlacedSingleton::Instance();
    ASSERT_TRUE(placed);
    // The name shows that the instance was found in the scene: one made on demand would be called
    // "PlacedSingleton (singleton)".
    EXPECT_EQ(placed->gameObject()->name(), "Placed");

    LoadStructure();
    EXPECT_FALSE(placed) << "not marked to survive";
    EXPECT_FALSE(PlacedSingleton::Instance()) << "the stored, destroyed instance reads as absent";
    EXPECT_TRUE(PlacedSingleton::Instance().IsDestroyed()) << "and no replacement is made";
    EXPECT_EQ(CountNamed("PlacedSingleton (singleton)"), 0);
}

TEST_F(SingletonBehaviourTest, ReadDuringItsOwnCreationYieldsNone) {
    const auto instance = ProbingSingleton::Instance();
    ASSERT_TRUE(instance);
    EXPECT_FALSE(instance->sawItselfDuringCreation);
    EXPECT_EQ(ProbingSingleton::Instance(), instance);
}

TEST_F(SingletonBehaviourTest, FirstReadAfterShutdownHooksWarnsOnceAndStaysNone) {
    struct Case {
        const char* what;
        void (*hook)(const engine::Ref<QuitSingleton>&);
    };
    const Case cases[] = {
        {"application quit", [](const engine::Ref<QuitSingleton>& c) { c->OnApplicationQuit(); }},
        {"destroyed",
         [](const engine::Ref<QuitSingleton>& c) { engine::DestroyImmediate(c->gameObject()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logs.Clear();
        // Instance() is not read before the hook, so nothing is stored when shutdown comes. In the
        // quit case the component is still alive, yet the reads below must yield none.
        const auto component = GameObject::Create("Early")->AddComponent<QuitSingleton>();
        c.hook(component);
        EXPECT_FALSE(QuitSingleton::Instance());
        EXPECT_FALSE(QuitSingleton::Instance());
        EXPECT_EQ(
            logs.Count("[Singleton] Instance 'QuitSingleton' already destroyed. Returning null."),
            1);
        EXPECT_EQ(CountNamed("QuitSingleton (singleton)"), 0);
        // Each case expects its own single warning, so the shutdown state left by one must not
        // reach the next.
        Relaunch();
    }
}

TEST_F(SingletonBehaviourTest, ShutdownAfterTheFirstReadKeepsTheStoredInstance) {
    // This read stores the instance before the quit hook runs, so later reads still return it and
    // log nothing.
    const auto instance = LazySingleton::Instance();
    instance->OnApplicationQuit();
    EXPECT_EQ(LazySingleton::Instance(), instance);
    EXPECT_FALSE(logs.Contains("[Singleton]"));
}

}  // namespace
