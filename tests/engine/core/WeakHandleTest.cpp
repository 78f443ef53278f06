// Weak handles: they reach their object while it lives without keeping it,
// tell a destroyed object from a freed one, and compare by identity.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WeakHandle.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::WeakHandle;

class WeakHandleTest : public testing_support::EngineTest {
protected:
    // The base fixture is set up before the launch, so each test creates its objects in a running
    // engine.
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }
};

TEST_F(WeakHandleTest, ReachesItsObjectUntilDestroyedAndKeepsNothingAlive) {
    auto object = GameObject::Create("Watched");
    const WeakHandle<GameObject> weak(object);
    ASSERT_TRUE(weak.Lock());
    EXPECT_EQ(weak.Lock().get(), object.get());

    engine::DestroyImmediate(object);
    EXPECT_FALSE(weak.Lock()) << "a destroyed object reads as gone";
    EXPECT_FALSE(weak.Expired()) << "the test's Ref still holds it";
    // Lock still hands out the pointer of a destroyed object while someone holds it; the handle's
    // truth test is what reports the destruction.
    EXPECT_EQ(weak.Lock().get(), object.get());

    // Expiry is checked once the test has dropped its own Ref and a frame has run.
    object.Reset();
    Step();
    EXPECT_TRUE(weak.Expired());
    EXPECT_EQ(weak.Lock().get(), nullptr);
}

TEST_F(WeakHandleTest, ComparesByIdentityAlsoOnceTheObjectIsFreed) {
    auto a = GameObject::Create("A");
    auto b = GameObject::Create("B");
    // One handle is made from a Ref and one from a raw pointer, and both must count as the same
    // object.
    const WeakHandle<GameObject> first(a), again(a.get()), other(b);
    EXPECT_EQ(first, again);
    EXPECT_FALSE(first == other);
    EXPECT_EQ(WeakHandle<GameObject>(), WeakHandle<GameObject>(nullptr));
    EXPECT_FALSE(first == WeakHandle<GameObject>());

    engine::DestroyImmediate(a);
    a.Reset();
    Step();
    ASSERT_TRUE(first.Expired());
    // Comparing Lock results would not do here: they are null for freed and empty handles alike,
    // yet those must differ.
    EXPECT_EQ(first, again);
    EXPECT_FALSE(first == other);
    EXPECT_FALSE(first == WeakHandle<GameObject>()) << "a freed object is not no object";
}

}  // namespace
