// Scene events wired in prefab data and assets loaded by address: persistent
// calls with bound constants and the event's own argument, run-time
// listeners, Instantiate remapping, and addressable completion, failure and
// release on the virtual clock.

#include <gtest/gtest.h>

#include "engine/core/Addressables.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"

namespace {

using engine::Addressables;
using engine::AsyncOperationStatus;
using engine::GameObject;
using engine::Ref;

// Target of the persistent calls. It records each call as text, so a test can check order,
// receiver name and argument in one comparison.
class Lamp : public engine::Component {
public:
    std::vector<std::string> calls;
    void Describe(engine::Describer& d) override {
        d.Receiver("Light", [this](const engine::Value& v) {
            // Stays -1 if the value is not an int, so a wrongly typed argument shows up in the
            // record as "Light -1" instead of passing unnoticed.
            int n = -1;
            (void)v.TryGet(n);
            calls.push_back("Light " + std::to_string(n));
        });
        d.Receiver("Echo", [this](const engine::Value& v) {
            int n = -1;
            (void)v.TryGet(n);
            calls.push_back("Echo " + std::to_string(n));
        });
    }
};

// Holds the event. Since onFire is described like an ordinary field, its persistent calls are
// loaded from the prefab data and carried over by Instantiate.
class Switchboard : public engine::Component {
public:
    std::string label;
    engine::SceneEvent<int> onFire;
    void Describe(engine::Describer& d) override {
        d.Field("label", label).Field("onFire", onFire);
    }
};

class SceneEventTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch(
            [](engine::TypeRegistry& t, engine::LoadHooks&) {
                t.Register<Lamp>();
                t.Register<Switchboard>();
            },
            TestData("engine/addressables"));
    }

    // Starts the load and runs the one frame it needs to finish. On failure the returned reference
    // is empty, so a test that uses it directly depends on the prefab being present.
    Ref<GameObject> LoadBoard() {
        auto handle = Addressables::InstantiateAsync("Parts/Switchboard");
        Step();
        EXPECT_EQ(handle->Status(), AsyncOperationStatus::Succeeded);
        return handle->Result();
    }
};

TEST_F(SceneEventTest, PersistentCallsRunInOrderWithConstantsThenListeners) {
    auto board = LoadBoard();
    ASSERT_TRUE(board);
    auto sw = board->GetComponent<Switchboard>();
    auto lamp = board->GetComponentInChildren<Lamp>();
    auto shutter = board->transform().Find("Shutter");
    ASSERT_TRUE(sw && lamp && shutter);
    std::vector<int> heard;
    // Added in code, so this listener belongs to this event instance only and is not part of the
    // described data.
    sw->onFire += engine::Delegate<void(int)>([&](int n) { heard.push_back(n); });

    sw->onFire.Invoke(42);

    // The bound constant wins over the event's argument; the third call gets the argument.
    EXPECT_EQ(lamp->calls, (std::vector<std::string>{"Light 7", "Echo 42"}));
    // The shutter starts out active, so finding it off shows that a persistent call reached it
    // too.
    EXPECT_FALSE(shutter->gameObject()->activeSelf());
    EXPECT_EQ(heard, (std::vector<int>{42}));
}

// Covers two ways in which a call can lose its target: the component is destroyed, or the listener
// is taken off.
TEST_F(SceneEventTest, DestroyedTargetsAreSkippedAndRemovedListenersStaySilent) {
    auto board = LoadBoard();
    auto sw = board->GetComponent<Switchboard>();
    auto lamp = board->GetComponentInChildren<Lamp>();
    int heard = 0;
    const engine::Delegate<void(int)> listener([&](int) { ++heard; });
    sw->onFire += listener;
    sw->onFire += listener;
    // Removing takes off one registration, not every equal one: two added and one removed leaves a
    // single call.
    sw->onFire -= listener;
    // Destroys the lamp on the spot, so the event still holds calls aimed at it when it fires.
    // Those are passed over quietly, unlike a live target that lacks the receiver.
    engine::DestroyImmediate(Ref<engine::Component>(lamp));

    sw->onFire.Invoke(1);

    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(logs.Contains("has no receiver"));
}

TEST_F(SceneEventTest, InstantiateRemapsTargetsIntoTheCopyAndDropsRunTimeListeners) {
    auto board = LoadBoard();
    int heard = 0;
    board->GetComponent<Switchboard>()->onFire +=
        engine::Delegate<void(int)>([&](int) { ++heard; });

    // References to objects inside the copied tree must point into the copy. If they kept their
    // old targets, firing the copy would drive the original's lamp and shutter, which the checks
    // below rule out.
    auto copy = engine::Instantiate(board);
    auto copySwitch = copy->GetComponent<Switchboard>();
    copySwitch->onFire.Invoke(5);

    EXPECT_EQ(copy->GetComponentInChildren<Lamp>()->calls,
              (std::vector<std::string>{"Light 7", "Echo 5"}));
    EXPECT_TRUE(board->GetComponentInChildren<Lamp>()->calls.empty());
    EXPECT_TRUE(board->transform().Find("Shutter")->gameObject()->activeSelf());
    EXPECT_EQ(heard, 0);
}

TEST_F(SceneEventTest, AMissingReceiverIsLoggedAndTheRestStillRuns) {
    auto board = LoadBoard();
    auto sw = board->GetComponent<Switchboard>();
    auto lamp = board->GetComponentInChildren<Lamp>();
    // Duplicates the first call so that a broken one can stand ahead of the working ones. Passing
    // an element of the vector to its own insert is allowed for a single value.
    sw->onFire.calls.insert(sw->onFire.calls.begin(), sw->onFire.calls.front());
    sw->onFire.calls.front().method = "Nope";

    sw->onFire.Invoke(3);

    EXPECT_TRUE(logs.Contains("'Lamp' has no receiver 'Nope'"));
    // The two intact lamp calls, "Light" and "Echo", still ran after the failed one.
    EXPECT_EQ(lamp->calls.size(), 2u);
}

TEST_F(SceneEventTest, AddressableInstanceCompletesOnALaterFrameUnderItsParent) {
    auto parent = GameObject::Create("Level root");
    auto handle = Addressables::InstantiateAsync("Parts/Switchboard", &parent->transform());
    int completions = 0;
    // Attaching after the request is in time, because completion waits for a later frame even when
    // the asset could be read at once.
    handle->Completed += engine::Delegate<void(engine::AddressableOperation&)>(
        [&](engine::AddressableOperation&) { ++completions; });
    EXPECT_FALSE(handle->IsDone());
    EXPECT_FALSE(engine::FindGameObject("Board"));

    Step();

    ASSERT_TRUE(handle->IsDone());
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(handle->Result());
    EXPECT_EQ(handle->Result()->transform().parent(), &parent->transform());
    EXPECT_EQ(handle->Result()->GetComponent<Switchboard>()->label, "board");
    // Further frames must not report the same completion again.
    Step(3);
    EXPECT_EQ(completions, 1);
}

// With 0.5 seconds set, 0.45 seconds leaves the load unfinished but past half, and 0.1 more brings
// it to 0.55, beyond the limit.
TEST_F(SceneEventTest, LoadSecondsHoldCompletionInRealTime) {
    Addressables::SetLoadSeconds(0.5);
    auto handle = Addressables::InstantiateAsync("Parts/Switchboard");
    StepSeconds(0.45);
    EXPECT_FALSE(handle->IsDone());
    EXPECT_GT(handle->PercentComplete(), 0.5f);
    StepSeconds(0.1);
    EXPECT_EQ(handle->Status(), AsyncOperationStatus::Succeeded);
}

TEST_F(SceneEventTest, UnknownUnsafeOrMalformedAddressesFailVisibly) {
    // Among these, the second climbs out of the folder and back in to a prefab that exists, so it
    // must be refused for its form and not because nothing is there.
    for (const std::string address :
         {"Parts/Missing", "../addressables/Addressables/Parts/Switchboard", "/etc/passwd", "",
          "Parts/Broken"}) {
        SCOPED_TRACE(address);
        auto handle = Addressables::InstantiateAsync(address);
        bool completed = false;
        handle->Completed += engine::Delegate<void(engine::AddressableOperation&)>(
            [&](engine::AddressableOperation&) { completed = true; });
        Step();
        EXPECT_TRUE(completed);
        EXPECT_EQ(handle->Status(), AsyncOperationStatus::Failed);
        EXPECT_FALSE(handle->Result());
        EXPECT_FALSE(handle->Error().empty());
        // The error kept on the handle is also the text logged, so a failure is visible even if
        // the caller never looks at the handle.
        EXPECT_TRUE(logs.Contains(handle->Error()));
    }
    EXPECT_FALSE(engine::FindGameObject("Board"));
}

TEST_F(SceneEventTest, ReleaseDestroysTheInstanceOrCancelsALoad) {
    auto loaded = Addressables::InstantiateAsync("Parts/Switchboard");
    auto cancelled = Addressables::InstantiateAsync("Parts/Switchboard");
    // Released before any frame has run, so the load is dropped: it never completes and creates no
    // second board.
    Addressables::Release(cancelled);
    Step();
    ASSERT_TRUE(loaded->Result());
    EXPECT_FALSE(cancelled->IsDone());
    EXPECT_EQ(engine::FindObjectsOfType<Switchboard>().size(), 1u);

    auto instance = loaded->Result();
    // Only instances made through Addressables are accepted, and the false result tells the caller
    // that nothing was released.
    EXPECT_FALSE(Addressables::ReleaseInstance(GameObject::Create("Stranger")));
    Addressables::Release(loaded);
    Step();
    // The reference held by the test does not keep the instance alive; it reads as empty once the
    // object is destroyed.
    EXPECT_FALSE(instance);
    EXPECT_FALSE(loaded->Result());
}

}  // namespace
