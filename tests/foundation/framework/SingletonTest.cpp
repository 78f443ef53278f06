// Single-instance bases: plain and component lookup, object naming, adoption
// of a placed instance, the after-quit rule, and the second-result rules of
// the asynchronous bases.

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "foundation/framework/AsyncSingleton.h"
#include "foundation/framework/AsyncSingletonBehaviour.h"
#include "foundation/framework/Singleton.h"
#include "foundation/framework/SingletonBehaviour.h"
#include "support/EngineTest.h"

namespace singleton_test {

using QuorvaleGames::Rigwright::AsyncSingleton;
using QuorvaleGames::Rigwright::AsyncSingletonBehaviour;
using QuorvaleGames::Rigwright::InitializationResult;
using QuorvaleGames::Rigwright::ResultSetter;
using QuorvaleGames::Rigwright::Singleton;
using QuorvaleGames::Rigwright::SingletonBehaviour;
constexpr auto kOk = InitializationResult::Initialized;
constexpr auto kFailed = InitializationResult::FailedToInitialize;

class DataStore : public Singleton<DataStore> {
public:
    // A mark to tell the same object from a new one: it keeps a written 5 until the instance is
    // replaced, and starts again at 0.
    int value = 0;
};

class AudioHub : public SingletonBehaviour<AudioHub> {
public:
    int quits = 0;

protected:
    // Counts the quit and passes it on, since the override would otherwise replace the base
    // class's own quit handling.
    void OnQuit() override {
        ++quits;
        SingletonBehaviour::OnQuit();
    }
};
class PlacedHub : public SingletonBehaviour<PlacedHub> {};
class LateHub : public SingletonBehaviour<LateHub> {};

class PlayerRecord : public AsyncSingleton<PlayerRecord> {
public:
    using AsyncSingleton::Initialize;
    int starts = 0;
    ResultSetter pending;
    // Reads the stored result itself, so a test can see that a late report changed neither the
    // callbacks nor the value.
    [[nodiscard]] InitializationResult Stored() const { return InitResult().Value(); }

protected:
    // Has no guard of its own: each call counts a start and replaces pending with the new setter.
    void Initialize(ResultSetter setResult) override {
        ++starts;
        pending = std::move(setResult);
    }
};

class StartupChain : public AsyncSingletonBehaviour<StartupChain> {
public:
    using AsyncSingletonBehaviour::Initialize;
    int starts = 0;
    ResultSetter pending;

protected:
    void Initialize(ResultSetter setResult) override {
        ++starts;
        pending = std::move(setResult);
    }
};

// PlacedHub is the one type here that comes out of scene data, so the engine has to know it before
// loading; the other components are added in code.
void Register(engine::TypeRegistry& types, engine::LoadHooks&) {
    types.Register<PlacedHub>();
}

class SingletonTest : public testing_support::EngineTest {
protected:
    // Starts the engine on the test scenes with PlacedHub registered, then drops the launch lines
    // so that log counts begin at zero.
    void SetUp() override {
        EngineTest::SetUp();
        Launch(Register, TestData("framework/scenes"));
        logs.Clear();
    }
};

TEST_F(SingletonTest, PlainSingletonIsMadeOnceAndAfreshOnTheNextLaunch) {
    DataStore::Instance().value = 5;
    EXPECT_EQ(&DataStore::Instance(), &DataStore::Instance());
    EXPECT_EQ(DataStore::Instance().value, 5);
    Relaunch();
    EXPECT_EQ(DataStore::Instance().value, 0);
}

TEST_F(SingletonTest, AMissingComponentIsMadeOnItsOwnObjectThatSurvivesSceneChanges) {
    auto hub = AudioHub::Instance();
    ASSERT_TRUE(hub);
    // The object made for a component found nowhere is named after its type in square brackets,
    // and it lives in the persistent scene, which is why the scene change below leaves it alone.
    EXPECT_EQ(hub->gameObject()->name(), "[AudioHub]");
    EXPECT_EQ(hub->gameObject()->scene(), &engine::Engine::Get().Scenes().Persistent());
    EXPECT_TRUE(AudioHub::Instance().SameObject(hub.get()));

    engine::SceneManager::LoadScene(1);
    Step(2);
    // Confirms that the scene really changed; otherwise the survival of hub would prove nothing.
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Next");
    EXPECT_TRUE(hub);
    EXPECT_FALSE(logs.Contains("has already destroyed"));
}

TEST_F(SingletonTest, AComponentPlacedInTheSceneIsAdoptedAndDiesWithItsScene) {
    auto placed = PlacedHub::Instance();
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->gameObject()->name(), "Placed");
    // Adopting the placed component must not also create the bracketed object that a failed search
    // would lead to.
    EXPECT_FALSE(engine::FindGameObject("[PlacedHub]"));

    engine::SceneManager::LoadScene(1);
    Step(2);
    // Unlike a component made on demand, an adopted one stays in its own scene and is destroyed
    // along with it.
    EXPECT_TRUE(placed.IsDestroyed());
    // The outcome of the first lookup stays, destroyed or not.
    EXPECT_TRUE(PlacedHub::Instance().SameObject(placed.get()));
    EXPECT_FALSE(logs.Contains("has already destroyed"));
}

TEST_F(SingletonTest, AfterQuitAFirstAccessWarnsAndYieldsNullWhileAnEarlierInstanceStays) {
    auto hub = AudioHub::Instance();
    // The component exists, but Instance() is not called for it before the quit, so no lookup
    // result is stored for its type.
    engine::GameObject::Create("Stray")->AddComponent<LateHub>();  // never asked for
    engine::Engine::Shutdown();

    EXPECT_EQ(hub->quits, 1);
    // The lookup made before the quit still answers with the same object; the null result applies
    // to types first asked for afterwards.
    EXPECT_TRUE(AudioHub::Instance().SameObject(hub.get()));
    EXPECT_FALSE(LateHub::Instance());
    const auto entries = logs.Entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().type, engine::LogType::Warning);
    EXPECT_EQ(entries.back().Printed(), "LateHub has already destroyed, returning null.");
    EXPECT_FALSE(LateHub::Instance());
    // The second access returned null from the stored outcome without searching or warning again,
    // so the count stays at 1.
    EXPECT_EQ(logs.Count("has already destroyed"), 1) << "the null outcome is kept";
}

TEST_F(SingletonTest, ADestroyedInstanceEndsTheLookupOfItsType) {
    auto stray = engine::GameObject::Create("Stray");
    stray->AddComponent<LateHub>();
    engine::DestroyImmediate(stray);
    // No quit is involved here: destroying the component is enough to make the first lookup return
    // null, and no replacement "[LateHub]" is created.
    EXPECT_FALSE(LateHub::Instance());
    EXPECT_TRUE(logs.Contains("LateHub has already destroyed, returning null."));
}

TEST_F(SingletonTest, AsyncSingletonIgnoresASecondResult) {
    auto& record = PlayerRecord::Instance();
    std::vector<InitializationResult> ready;
    record.WhenReady([&](InitializationResult r) { ready.push_back(r); });
    record.Initialize();
    EXPECT_FALSE(PlayerRecord::IsReady());
    record.pending(kFailed);
    // IsReady means that a result has arrived, not that the start succeeded; here the result is a
    // failure.
    EXPECT_TRUE(PlayerRecord::IsReady());
    record.pending(kOk);
    EXPECT_EQ(ready, std::vector<InitializationResult>{kFailed});
    EXPECT_EQ(record.Stored(), kFailed);

    // No guard: a second call runs the start work again, its report is ignored too.
    record.Initialize();
    // The second start also hands out a new setter, yet its report is ignored because the stored
    // result is already final.
    EXPECT_EQ(record.starts, 2);
    record.pending(kOk);
    EXPECT_EQ(record.Stored(), kFailed);
    record.WhenReady([&](InitializationResult r) { ready.push_back(r); });
    // The first entry comes from the original report, the second from the callback just
    // registered, which is run at once with the stored failure.
    EXPECT_EQ(ready, (std::vector<InitializationResult>{kFailed, kFailed}));
}

TEST_F(SingletonTest, AsyncSingletonBehaviourTakesASecondResultIntoStateOnly) {
    auto chain = StartupChain::Instance();
    ASSERT_TRUE(chain);
    std::vector<InitializationResult> ready, observed;
    int initialized = 0, failed = 0;
    chain->WhenReady([&](InitializationResult r) { ready.push_back(r); });
    // Subscribing calls the handler immediately with init set; skipping that call leaves only real
    // changes in observed.
    chain->State().Subscribe([&](bool init, InitializationResult r) {
        if (!init) observed.push_back(r);
    });
    chain->Initialize();
    chain->pending(kFailed);
    EXPECT_TRUE(StartupChain::IsReady());
    EXPECT_EQ(ready, std::vector<InitializationResult>{kFailed});
    EXPECT_TRUE(observed.empty()) << "failure over the initial failure is no change";

    chain->WhenInitialized([&] { ++initialized; });
    chain->WhenFailedToInitialize([&] { ++failed; });
    // With a failure already stored, WhenFailedToInitialize runs its callback at once, while the
    // WhenInitialized callback before it is discarded rather than held.
    EXPECT_EQ(failed, 1);

    // The second report goes into State() and reaches its subscribers, but WhenReady callbacks are
    // not called again, so ready keeps one entry.
    chain->pending(kOk);
    EXPECT_EQ(chain->State().Value(), kOk);
    EXPECT_EQ(observed, std::vector<InitializationResult>{kOk});
    EXPECT_EQ(ready.size(), 1u);
    EXPECT_EQ(initialized, 0) << "registered after the failure: never runs";

    chain->WhenInitialized([&] { ++initialized; });
    EXPECT_EQ(initialized, 1) << "ready and now Initialized: at once";
}

TEST_F(SingletonTest, AsyncSingletonBehaviourHeldCallbacksWaitForTheirResult) {
    auto chain = StartupChain::Instance();
    int initialized = 0, failed = 0;
    chain->WhenInitialized([&] { ++initialized; });
    chain->WhenFailedToInitialize([&] { ++failed; });
    chain->Initialize();
    // The success releases the WhenInitialized callback; the one waiting for a failure is never
    // run.
    chain->pending(kOk);
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(failed, 0);
}

}  // namespace singleton_test
