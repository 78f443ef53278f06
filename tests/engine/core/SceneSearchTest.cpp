// Scene searches asked again and again, as gameplay and the headless player
// ask them every frame: each answer follows every change of the scene made
// between two asks (activation, parents, sibling order, tags, components,
// destruction), keeps visiting order, and a remembered answer keeps nothing
// alive.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Ref;

class Probe : public engine::Component {};
class LoudProbe : public Probe {};
class QuietProbe final : public Probe {};
/// Not a component: found on a component that also is one.
struct Listener {
    virtual ~Listener() = default;
};
class ListeningProbe final : public Probe, public Listener {};

/// Names of the objects holding what a search found.
template <class T>
std::vector<std::string> Names(const std::vector<Ref<T>>& found) {
    std::vector<std::string> names;
    for (const auto& x : found) {
        if constexpr (std::is_same_v<T, GameObject>)
            names.push_back(x->name());
        else
            names.push_back(x->gameObject()->name());
    }
    return names;
}

class SceneSearchTest : public testing_support::EngineTest {
public:  // the change table's steps reach in through the fixture
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        // A (B (C), D), E: every object tagged "Enemy" with a Probe.
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            auto go = GameObject::Create(name);
            go->SetTag("Enemy");
            go->AddComponent<Probe>();
            objects[name] = go;
        }
        Parent("B", "A");
        Parent("C", "B");
        Parent("D", "A");
    }

    void Parent(const std::string& child, const std::string& parent) {
        objects[child]->transform().SetParent(&objects[parent]->transform());
    }

    [[nodiscard]] std::vector<std::string> Tagged() const {
        return Names(engine::FindGameObjectsWithTag("Enemy"));
    }
    [[nodiscard]] std::vector<std::string> Probes(bool includeInactive = false) const {
        return Names(engine::FindObjectsOfType<Probe>(includeInactive));
    }
    [[nodiscard]] std::string FirstProbe() const {
        const auto first = engine::FindObjectOfType<Probe>();
        return first ? first->gameObject()->name() : "";
    }

    std::map<std::string, Ref<GameObject>> objects;
};

using Strings = std::vector<std::string>;

TEST_F(SceneSearchTest, EveryChangeBetweenTwoAsksShowsInTheNextAnswer) {
    struct Case {
        const char* change;
        std::function<void(SceneSearchTest&)> apply;
        Strings tagged;  // FindGameObjectsWithTag, active only
        Strings probes;  // FindObjectsOfType, active only
        Strings all;     // FindObjectsOfType, inactive included
    };
    const std::vector<Case> cases = {
        {"deactivating a parent hides its subtree",
         [](SceneSearchTest& t) { t.objects["B"]->SetActive(false); },
         {"A", "D", "E"},
         {"A", "D", "E"},
         {"A", "B", "C", "D", "E"}},
        {"reactivating it shows the subtree again",
         [](SceneSearchTest& t) { t.objects["B"]->SetActive(true); },
         {"A", "B", "C", "D", "E"},
         {"A", "B", "C", "D", "E"},
         {"A", "B", "C", "D", "E"}},
        {"reparenting under an inactive object hides it",
         [](SceneSearchTest& t) {
             t.objects["D"]->SetActive(false);
             t.Parent("E", "D");
         },
         {"A", "B", "C"},
         {"A", "B", "C"},
         {"A", "B", "C", "D", "E"}},
        {"reparenting back to the root shows it, at the end of creation order",
         [](SceneSearchTest& t) {
             t.objects["E"]->transform().SetParent(nullptr);
             t.objects["D"]->SetActive(true);
         },
         {"A", "B", "C", "D", "E"},
         {"A", "B", "C", "D", "E"},
         {"A", "B", "C", "D", "E"}},
        {"a sibling moved first is visited first",
         [](SceneSearchTest& t) { t.objects["D"]->transform().SetSiblingIndex(0); },
         {"A", "D", "B", "C", "E"},
         {"A", "D", "B", "C", "E"},
         {"A", "D", "B", "C", "E"}},
        {"a changed tag leaves the tag search only",
         [](SceneSearchTest& t) { t.objects["B"]->SetTag("Untagged"); },
         {"A", "D", "C", "E"},
         {"A", "D", "B", "C", "E"},
         {"A", "D", "B", "C", "E"}},
        {"a new tag joins it in visiting order",
         [](SceneSearchTest& t) { t.objects["B"]->SetTag("Enemy"); },
         {"A", "D", "B", "C", "E"},
         {"A", "D", "B", "C", "E"},
         {"A", "D", "B", "C", "E"}},
        {"an added subclass component is found as its base, after the first",
         [](SceneSearchTest& t) { t.objects["E"]->AddComponent<LoudProbe>(); },
         {"A", "D", "B", "C", "E"},
         {"A", "D", "B", "C", "E", "E"},
         {"A", "D", "B", "C", "E", "E"}},
        {"a destroyed component is gone at once",
         [](SceneSearchTest& t) {
             engine::DestroyImmediate(
                 Ref<engine::Component>(t.objects["A"]->GetComponent<Probe>()));
         },
         {"A", "D", "B", "C", "E"},
         {"D", "B", "C", "E", "E"},
         {"D", "B", "C", "E", "E"}},
        {"a deferred destroy holds until the end of the frame",
         [](SceneSearchTest& t) { engine::Destroy(t.objects["B"]); },
         {"A", "D", "B", "C", "E"},
         {"D", "B", "C", "E", "E"},
         {"D", "B", "C", "E", "E"}},
        {"then the object and its subtree are gone",
         [](SceneSearchTest&) { engine::Engine::Get().Step(); },
         {"A", "D", "E"},
         {"D", "E", "E"},
         {"D", "E", "E"}},
        {"an object made now joins at the end",
         [](SceneSearchTest& t) {
             auto f = GameObject::Create("F");
             f->SetTag("Enemy");
             f->AddComponent<Probe>();
             t.objects["F"] = f;
         },
         {"A", "D", "E", "F"},
         {"D", "E", "E", "F"},
         {"D", "E", "E", "F"}},
        {"an immediate destroy is gone at once",
         [](SceneSearchTest& t) { engine::DestroyImmediate(t.objects["E"]); },
         {"A", "D", "F"},
         {"D", "F"},
         {"D", "F"}},
    };
    // Asked once before any change, so every later answer could come from memory.
    ASSERT_EQ(Tagged(), (Strings{"A", "B", "C", "D", "E"}));
    ASSERT_EQ(Probes(), (Strings{"A", "B", "C", "D", "E"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply(*this);
        for (int ask = 0; ask < 2; ++ask) {  // the second ask is answered from memory
            EXPECT_EQ(Tagged(), c.tagged);
            EXPECT_EQ(Probes(), c.probes);
            EXPECT_EQ(Probes(true), c.all);
            EXPECT_EQ(FirstProbe(), c.probes.empty() ? "" : c.probes.front());
            const auto first = engine::FindWithTag("Enemy");
            EXPECT_EQ(first ? first->name() : "", c.tagged.empty() ? "" : c.tagged.front());
        }
    }
}

TEST_F(SceneSearchTest, ActiveInHierarchyFollowsAncestorsAcrossAsks) {
    auto& c = *objects["C"];
    EXPECT_TRUE(c.activeInHierarchy());
    objects["A"]->SetActive(false);
    EXPECT_FALSE(c.activeInHierarchy());
    EXPECT_FALSE(c.GetComponent<Probe>()->isActiveAndEnabled());
    objects["C"]->transform().SetParent(nullptr);  // out from under the inactive root
    EXPECT_TRUE(c.activeInHierarchy());
    objects["C"]->transform().SetParent(&objects["B"]->transform());
    EXPECT_FALSE(c.activeInHierarchy());
    objects["A"]->SetActive(true);
    EXPECT_TRUE(c.activeInHierarchy());
    engine::DestroyImmediate(objects["A"]);
    EXPECT_FALSE(c.activeInHierarchy());
}

TEST_F(SceneSearchTest, RememberedAnswersKeepNothingAlive) {
    std::weak_ptr<GameObject> watched = objects["E"].shared();
    std::weak_ptr<engine::Component> probe = objects["E"]->GetComponent<Probe>().shared();
    ASSERT_EQ(Tagged().size(), 5u);
    ASSERT_EQ(Probes().size(), 5u);
    ASSERT_EQ(FirstProbe(), "A");
    engine::Destroy(objects["E"]);
    objects.erase("E");
    Step(2);
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(probe.expired());
    EXPECT_EQ(Tagged(), (Strings{"A", "B", "C", "D"}));
}

TEST_F(SceneSearchTest, NoAnswerIsRememberedAcrossAnEngine) {
    ASSERT_EQ(Probes().size(), 5u);
    objects.clear();
    Relaunch();
    EXPECT_TRUE(Probes().empty());
    EXPECT_FALSE(engine::FindObjectOfType<Probe>());
    EXPECT_TRUE(engine::FindGameObjectsWithTag("Enemy").empty());
    auto fresh = GameObject::Create("Fresh");
    fresh->AddComponent<Probe>();
    EXPECT_EQ(Probes(), (Strings{"Fresh"}));
}

/// A component is found by its own type, by any base, and by an interface it
/// also has, on every object and in its order, whatever was asked before:
/// what a lookup learns about one type never answers for another.
TEST_F(SceneSearchTest, ComponentLookupsAnswerAsACastDoesInAnyOrder) {
    auto mixed = GameObject::Create("Mixed");
    mixed->AddComponent<QuietProbe>();
    mixed->AddComponent<LoudProbe>();
    mixed->AddComponent<ListeningProbe>();
    const auto& plain = objects["A"];
    // Each ask twice: the second answer comes from what the first learnt.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_FALSE(plain->GetComponent<LoudProbe>());
        EXPECT_EQ(plain->GetComponent<Listener>().get(), nullptr);
        EXPECT_TRUE(plain->GetComponent<Probe>());
        EXPECT_EQ(mixed->GetComponents<Probe>().size(), 3u);
        EXPECT_EQ(mixed->GetComponents<engine::Component>().size(), 4u);  // and its Transform
        const auto loud = mixed->GetComponent<LoudProbe>();
        ASSERT_TRUE(loud);
        EXPECT_EQ(mixed->GetComponents<LoudProbe>().size(), 1u);
        EXPECT_TRUE(mixed->GetComponent<QuietProbe>());
        EXPECT_EQ(mixed->GetComponent<Probe>().get(), mixed->GetComponent<QuietProbe>().get());
        Listener* listener = mixed->GetComponent<Listener>().get();
        ASSERT_NE(listener, nullptr);
        EXPECT_EQ(dynamic_cast<ListeningProbe*>(listener),
                  mixed->GetComponent<ListeningProbe>().get());
    }
    // A destroyed component is passed over; the next of the kind answers.
    engine::DestroyImmediate(mixed->GetComponent<QuietProbe>());
    EXPECT_FALSE(mixed->GetComponent<QuietProbe>());
    EXPECT_EQ(mixed->GetComponent<Probe>().get(), mixed->GetComponent<LoudProbe>().get());
}

}  // namespace
