// Lifecycle order, deferred destroy, deactivation and handles.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Ref;

// One log shared by every Recorder, so entries from different objects keep their relative order.
// It is a function-local static that outlives a single test, so SetUp has to empty it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Writes each callback to the shared log under its id. `updates` counts frames even when
// `recordFrames` is off, which lets a test drop the per-frame entries and still see whether Update
// ran.
class Recorder : public engine::Component {
public:
    std::string id = "r";
    void Awake() override { Calls().push_back(id + ".Awake"); }
    void OnEnable() override { Calls().push_back(id + ".OnEnable"); }
    void Start() override { Calls().push_back(id + ".Start"); }
    void FixedUpdate() override {
        if (recordFrames) Calls().push_back(id + ".FixedUpdate");
    }
    void Update() override {
        ++updates;
        if (recordFrames) Calls().push_back(id + ".Update");
    }
    void LateUpdate() override {
        if (recordFrames) Calls().push_back(id + ".LateUpdate");
    }
    void OnDisable() override { Calls().push_back(id + ".OnDisable"); }
    void OnDestroy() override { Calls().push_back(id + ".OnDestroy"); }
    int updates = 0;
    bool recordFrames = true;
};

class Thrower : public engine::Component {
public:
    void Update() override { throw engine::InvalidOperationException("boom"); }
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
        // Launched after the log is cleared, with Recorder registered as a component type.
        Launch([](engine::TypeRegistry& t, engine::LoadHooks&) { t.Register<Recorder>(); });
    }
};

TEST_F(LifecycleTest, AwakeAndOnEnableRunInsideAddComponentStartBeforeFirstUpdate) {
    auto go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    // The first frame (1/60 s) is shorter than one fixed step (0.02 s).
    Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                                 "r.LateUpdate"}));
    Calls().clear();
    // Two frames add up to about 0.033 s, which covers one fixed step of 0.02 s. FixedUpdate
    // therefore runs once, ahead of Update, and Start does not run again.
    Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    auto go = GameObject::Create("A");
    // Deactivated before the component is added, so AddComponent must hold back Awake and OnEnable
    // until the object becomes active.
    go->SetActive(false);
    auto r = go->AddComponent<Recorder>();
    r->recordFrames = false;
    Step(3);
    EXPECT_TRUE(Calls().empty());
    go->SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Step();
    EXPECT_EQ(Calls().back(), "r.Start");
    EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, DeactivateDisablesComponentsButKeepsEnabledFlag) {
    auto parent = GameObject::Create("P");
    auto child = GameObject::Create("C");
    child->transform().SetParent(&parent->transform());
    auto r = child->AddComponent<Recorder>();
    r->recordFrames = false;
    Step();
    Calls().clear();
    parent->SetActive(false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.OnDisable"}));
    // enabled() is the component's own flag and survives the parent's deactivation.
    // isActiveAndEnabled() also depends on the object being active in its hierarchy.
    EXPECT_TRUE(r->enabled());
    EXPECT_FALSE(r->isActiveAndEnabled());
    const int updates = r->updates;
    Step(2);
    EXPECT_EQ(r->updates, updates);
    parent->SetActive(true);
    EXPECT_EQ(Calls().back(), "r.OnEnable");
    Step();
    EXPECT_EQ(r->updates, updates + 1);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoStartUntilEnabled) {
    auto go = GameObject::Create("A");
    auto r = go->AddComponent<Recorder>();
    r->recordFrames = false;
    // Awake and OnEnable have already run inside AddComponent, so disabling now can only withhold
    // Start and Update. Both follow in the first frame after the component is enabled again.
    r->SetEnabled(false);
    Step(2);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(Calls().back(), "r.Start");
    EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndHandlesReadEmpty) {
    auto go = GameObject::Create("A");
    auto r = go->AddComponent<Recorder>();
    r->recordFrames = false;
    Step();
    Calls().clear();
    engine::Destroy(go);
    // Destroy only marks the object. The callbacks run and the handles turn empty during the
    // following Step.
    EXPECT_TRUE(go);  // still alive until the end of the frame
    Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_FALSE(go);
    EXPECT_FALSE(r);
    EXPECT_TRUE(go == nullptr);
    // Plain members stay readable; engine members throw.
    EXPECT_EQ(r->id, "r");
    EXPECT_THROW((void)r->transform(), engine::MissingReferenceException);
    EXPECT_THROW(go->SetActive(false), engine::MissingReferenceException);
    // A handle that was never assigned throws a different exception from one whose object has been
    // destroyed, so the two mistakes can be told apart.
    Ref<GameObject> empty;
    EXPECT_THROW((void)empty->name(), engine::NullReferenceException);
}

TEST_F(LifecycleTest, DestroyWithDelayUsesScaledTime) {
    auto go = GameObject::Create("A");
    engine::Destroy(go, 1.0f);
    // At time scale 0 the two seconds stepped here use up none of the one-second delay. Once the
    // scale is back at 1, 1.1 seconds are enough to pass it.
    engine::Time::SetTimeScale(0);
    StepSeconds(2);
    EXPECT_TRUE(go);
    engine::Time::SetTimeScale(1);
    StepSeconds(1.1);
    EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, ExceptionsInUpdateAreLoggedAndTheFrameGoesOn) {
    auto go = GameObject::Create("A");
    go->AddComponent<Thrower>();
    auto r = go->AddComponent<Recorder>();
    r->recordFrames = false;
    Step(2);
    // The throwing component on the same object must not cost the Recorder an update: two frames
    // give two updates and two logged errors.
    EXPECT_EQ(r->updates, 2);
    EXPECT_EQ(logs.Count("InvalidOperationException: boom"), 2);
}

TEST_F(LifecycleTest, InstantiateCopiesSubtreeRemapsInnerReferencesAndWakes) {
    // `inner` will point at a child within the cloned subtree and `outer` at an object beyond it,
    // which are the two cases that cloning has to treat differently.
    struct Linker : engine::Component {
        Ref<GameObject> inner, outer;
        int value = 0;
        void Describe(engine::Describer& d) override {
            d.Field("inner", inner).Field("outer", outer).Field("value", value);
        }
    };
    engine::Engine::Get().Types().Register<Linker>();
    auto outside = GameObject::Create("Outside");
    auto root = GameObject::Create("Root");
    auto child = GameObject::Create("Child");
    child->transform().SetParent(&root->transform());
    auto link = root->AddComponent<Linker>();
    link->inner = child;
    link->outer = outside;
    link->value = 7;
    // The id is set after AddComponent, so the original's own entries start with "r" and are
    // cleared below. Seeing "copy.Awake" later shows that the clone had its copied id before it
    // woke.
    root->AddComponent<Recorder>()->id = "copy";
    Calls().clear();

    auto copy = engine::Instantiate(root, engine::Vector3{1, 2, 3}, engine::Quaternion::identity());
    EXPECT_EQ(copy->name(), "Root(Clone)");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"copy.Awake", "copy.OnEnable"}));
    auto copiedLink = copy->GetComponent<Linker>();
    ASSERT_TRUE(copiedLink);
    EXPECT_EQ(copiedLink->value, 7);
    // A reference out of the subtree is kept as it is, while the inner one must lead to the
    // clone's own child and not to the original.
    EXPECT_EQ(copiedLink->outer, outside);
    ASSERT_EQ(copy->transform().childCount(), 1);
    EXPECT_TRUE(copiedLink->inner.SameObject(copy->transform().GetChild(0).gameObject().get()));
    EXPECT_FLOAT_EQ(copy->transform().position().y, 2);
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    auto a = GameObject::Create("A");
    a->AddComponent<Recorder>()->id = "a";
    // Switched off only after its component was added, so `a` is awake but inactive, and the
    // default search must pass over it.
    a->SetActive(false);
    auto b = GameObject::Create("B");
    b->AddComponent<Recorder>()->id = "b";
    EXPECT_EQ(engine::FindObjectOfType<Recorder>()->id, "b");
    // With inactive objects included, the one created first is found.
    EXPECT_EQ(engine::FindObjectOfType<Recorder>(true)->id, "a");
    EXPECT_EQ(engine::FindObjectsOfType<Recorder>().size(), 1u);
}

TEST_F(LifecycleTest, SendMessageReachesDescribedReceiversIncludingDisabledComponents) {
    struct Receiver : engine::Component {
        int hits = 0;
        float last = 0;
        void Describe(engine::Describer& d) override {
            d.Receiver("Hit", [this] { ++hits; });
            d.Receiver("Damage",
                       [this](const engine::Value& v) { last = static_cast<float>(v.AsDouble()); });
        }
    };
    auto go = GameObject::Create("A");
    auto r = go->AddComponent<Receiver>();
    // Disabling stops frame callbacks but not messages, so both sends below must still arrive.
    r->SetEnabled(false);
    go->SendMessage("Hit");
    go->SendMessage("Damage", engine::Value(2.5f));
    EXPECT_EQ(r->hits, 1);
    EXPECT_FLOAT_EQ(r->last, 2.5f);
    // The last argument asks for a logged error when nothing answers to the name.
    go->SendMessage("Missing", {}, true);
    EXPECT_TRUE(logs.Contains("SendMessage Missing has no receiver!"));
}

struct Listener : engine::Component {
    int hits = 0;
    float speed = 1;
    void Describe(engine::Describer& d) override {
        // `speed` is described as a field and not as a receiver, so a message of that name must go
        // unanswered.
        d.Field("speed", speed).Receiver("Hit", [this] { ++hits; });
    }
};
struct LoudListener final : Listener {
    int shouts = 0;
    void Describe(engine::Describer& d) override {
        // The base description comes along explicitly. Without this call the derived type would
        // lose "Hit" and its field.
        Listener::Describe(d);
        d.Receiver("Shout", [this] { ++shouts; });
    }
};

// Receivers are looked up once per type: a base type asked first must not hide
// what a derived type adds, and each type answers only for its own names.
TEST_F(LifecycleTest, SendMessageUpwardsFindsEachTypesOwnReceivers) {
    auto parent = GameObject::Create("Parent");
    auto child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform(), false);
    auto plain = child->AddComponent<Listener>();
    auto loud = parent->AddComponent<LoudListener>();
    // The counts are running totals over the rows. "Hit" reaches the child's listener and the
    // parent's, so both go up by one, while "Shout" is answered by the parent's alone. Names are
    // repeated after others have been asked, so a remembered lookup is exercised as well as a
    // first one.
    const struct {
        const char* method;
        int hits, shouts;
        bool unanswered;
    } cases[] = {{"Hit", 1, 0, false}, {"Shout", 1, 1, false}, {"Missing", 1, 1, true},
                 {"Hit", 2, 1, false}, {"speed", 2, 1, true},  {"Shout", 2, 2, false}};
    for (const auto& c : cases) {
        // Cleared for each row, or the error from an earlier unanswered message would still be
        // found.
        logs.Clear();
        child->SendMessageUpwards(c.method, {}, true);
        EXPECT_EQ(plain->hits, c.hits) << c.method;
        EXPECT_EQ(loud->hits, c.hits) << c.method;
        EXPECT_EQ(loud->shouts, c.shouts) << c.method;
        EXPECT_EQ(logs.Contains("has no receiver!"), c.unanswered) << c.method;
    }
}

}  // namespace
