// What a component keeps instead of looking up every frame: its object's
// Transform and the sibling components it asks for (CachedComponent). Both
// answer as the lookup would, follow destruction, additions and copies, and
// throw as before once the component or its object is gone.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/CachedComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Ref;

struct Target : engine::Component {
    int id = 0;
    void Describe(engine::Describer& d) override { d.Field("id", id); }
};

// The asker passes itself on each call, so the lookup starts from the component that asks now. A
// cache copied along with its component can therefore tell that it has a new owner.
struct Asker : engine::Component {
    [[nodiscard]] Target* Find() const { return target.Get(*this); }
    engine::CachedComponent<Target> target;
};

/// The name of what `call` throws; "nothing" when it returns.
std::string ThrownBy(const std::function<void()>& call) {
    // The two engine exceptions are turned into names so that results compare as text and a
    // mismatch shows which kind was thrown.
    try {
        call();
    } catch (const engine::MissingReferenceException&) {
        return "MissingReferenceException";
    } catch (const engine::NullReferenceException&) {
        return "NullReferenceException";
    } catch (...) {
        return "another exception";
    }
    return "nothing";
}

/// transform() throws as it always did once its owner is gone, and the cached
/// sibling throws what GetComponent throws.
void ExpectBothThrowAsTheLookupsDo(const Asker& asker) {
    // The transform must fail with one fixed exception. The sibling's exception is learned from
    // GetComponent in the same state, since it may differ with the way the owner ended.
    EXPECT_EQ(ThrownBy([&] { (void)asker.transform(); }), "MissingReferenceException");
    const std::string lookup = ThrownBy([&] { (void)asker.GetComponent<Target>(); });
    // Without this check two calls that both return normally would count as equal, and the helper
    // would pass on a live component.
    EXPECT_NE(lookup, "nothing");
    EXPECT_EQ(ThrownBy([&] { (void)asker.Find(); }), lookup);
}

class ComponentCacheTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch([](engine::TypeRegistry& types, engine::LoadHooks&) {
            types.Register<Target>();
            types.Register<Asker>();
        });
    }
};

TEST_F(ComponentCacheTest, TheTransformIsTheObjectsOwnAlsoInACopy) {
    auto root = GameObject::Create("Root");
    auto child = GameObject::Create("Child");
    child->transform().SetParent(&root->transform());
    const auto asker = child->AddComponent<Asker>();
    EXPECT_EQ(&asker->transform(), &child->transform());
    // A Transform is itself a component, and its own transform() has to return the same object.
    EXPECT_EQ(&child->transform().transform(), &child->transform());

    const auto copy = engine::Instantiate(root);
    ASSERT_EQ(copy->transform().childCount(), 1);
    // Only the copied root is returned, so the copied child is reached through the hierarchy. A
    // transform pointer carried over from the original would fail the address check below.
    engine::Transform& copiedChild = copy->transform().GetChild(0);
    const auto copiedAsker = copiedChild.gameObject()->GetComponent<Asker>();
    ASSERT_TRUE(copiedAsker);
    EXPECT_EQ(&copiedAsker->transform(), &copiedChild);
}

TEST_F(ComponentCacheTest, ASiblingIsFoundAsGetComponentFindsItThroughChanges) {
    auto go = GameObject::Create("Holder");
    const auto asker = go->AddComponent<Asker>();
    EXPECT_EQ(asker->Find(), nullptr);
    const auto first = go->AddComponent<Target>();
    EXPECT_EQ(asker->Find(), first.get()) << "a miss is not kept";
    const auto second = go->AddComponent<Target>();
    // A second component of the same type does not displace the first. Both the cache and
    // GetComponent answer with the earliest live one.
    EXPECT_EQ(asker->Find(), first.get());

    engine::DestroyImmediate(first);
    EXPECT_EQ(asker->Find(), second.get()) << "the next live one once the found one is destroyed";
    engine::DestroyImmediate(second);
    EXPECT_EQ(asker->Find(), nullptr);
    // The empty answer just above must not stick, so a component added after a miss is found on
    // the next call, as it was the first time.
    const auto third = go->AddComponent<Target>();
    EXPECT_EQ(asker->Find(), third.get());
}

TEST_F(ComponentCacheTest, ACopyFindsItsOwnObjectsSibling) {
    auto original = GameObject::Create("Original");
    const auto asker = original->AddComponent<Asker>();
    original->AddComponent<Target>()->id = 1;
    ASSERT_NE(asker->Find(), nullptr);  // the original's cache is filled before the copy

    const auto copy = engine::Instantiate(original);
    const auto copiedAsker = copy->GetComponent<Asker>();
    ASSERT_TRUE(copiedAsker);
    EXPECT_EQ(copiedAsker->Find(), copy->GetComponent<Target>().get());
    // The original's cache already pointed at its own Target when the copy was made. A copied
    // pointer used without checking its owner would return that one and fail here.
    EXPECT_NE(copiedAsker->Find(), asker->Find());
}

TEST_F(ComponentCacheTest, BothThrowAsTheLookupsDidOnceTheirOwnerIsGone) {
    struct Ending {
        const char* name;
        std::function<void(Ref<GameObject>&, Ref<Asker>&)> end;
    };
    // Each ending takes both handles by reference, and the table covers a deferred destroy, an
    // immediate one, the loss of the component alone and a full shutdown.
    const std::vector<Ending> endings = {
        {"the object destroyed at the end of a frame",
         [this](Ref<GameObject>& go, Ref<Asker>&) {
             // Destroy takes effect at the end of the frame, so a Step has to run before the
             // object is really gone.
             engine::Destroy(go);
             Step();
         }},
        {"the object destroyed at once",
         [](Ref<GameObject>& go, Ref<Asker>&) { engine::DestroyImmediate(go); }},
        {"the component destroyed alone",
         [](Ref<GameObject>&, Ref<Asker>& asker) { engine::DestroyImmediate(asker); }},
        {"the engine shut down", [this](Ref<GameObject>&, Ref<Asker>&) { Quit(); }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        // Each case needs a running engine and a fresh object, also after an ending that shuts the
        // engine down.
        Relaunch();
        auto go = GameObject::Create("Holder");
        auto asker = go->AddComponent<Asker>();
        go->AddComponent<Target>();
        ASSERT_NE(asker->Find(), nullptr);  // both answers cached before the end
        (void)asker->transform();

        ending.end(go, asker);
        // The Ref still held here keeps the component's memory in place, so calling it after its
        // destruction reaches the check and its exception, not freed memory.
        ExpectBothThrowAsTheLookupsDo(*asker);
    }
}

TEST_F(ComponentCacheTest, AComponentWhoseObjectWasFreedUndestroyedHasNoTransform) {
    Quit();  // an object made with no engine running belongs to no scene: the last Ref frees it
    auto go = GameObject::Create("Loose");
    const auto asker = go->AddComponent<Asker>();
    go->AddComponent<Target>();
    ASSERT_NE(asker->Find(), nullptr);
    ASSERT_EQ(&asker->transform(), &go->transform());
    // This drops the last Ref to the object, which frees it while the component lives on through
    // its own Ref. The component is not marked destroyed, so the failure must come from noticing
    // that the owner is gone, not from that mark.
    go.Reset();
    ASSERT_FALSE(asker.IsDestroyed());
    ExpectBothThrowAsTheLookupsDo(*asker);
}

TEST_F(ComponentCacheTest, AComponentOnNoObjectHasNoTransform) {
    // Constructed directly, it has never had an owner, so the first call must throw too and cannot
    // lean on anything cached.
    const Asker loose;
    EXPECT_THROW((void)loose.transform(), engine::MissingReferenceException);
}

}  // namespace
