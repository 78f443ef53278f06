// A scene's object list across many releases: what is left keeps its creation
// order (roots, the full list, and the teardown order of OnDestroy calls).

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Ref;

std::vector<std::string>& Destroyed() {
    static std::vector<std::string> names;
    return names;
}

class Farewell : public engine::Component {
public:
    void OnDestroy() override { Destroyed().push_back(gameObject()->name()); }
};

class SceneObjectsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Destroyed().clear();
        Launch();
        // Roots "R0".."R59"; every even root has a child "C<i>".
        for (int i = 0; i < kRoots; ++i) {
            auto root = GameObject::Create("R" + std::to_string(i));
            root->AddComponent<Farewell>();
            roots.push_back(root);
            if (i % 2 == 0) {
                auto child = GameObject::Create("C" + std::to_string(i));
                child->transform().SetParent(&root->transform());
                child->AddComponent<Farewell>();
            }
        }
        scene = roots.front()->scene();
    }

    void DestroyRoots(int remainder) {
        for (int i = remainder; i < kRoots; i += 3) engine::DestroyImmediate(roots[i]);
    }

    /// Names of the scene's objects (all, or roots only), in list order.
    [[nodiscard]] std::vector<std::string> Names(bool rootsOnly) const {
        std::vector<std::string> names;
        if (rootsOnly) {
            for (const auto& go : scene->GetRootGameObjects()) names.push_back(go->name());
        } else {
            for (const auto& go : scene->objects()) names.push_back(go->name());
        }
        return names;
    }

    /// What should be left once the roots whose index % 3 is in `gone` are destroyed.
    [[nodiscard]] static std::vector<std::string> Expected(std::vector<int> gone, bool rootsOnly) {
        std::vector<std::string> names;
        for (int i = 0; i < kRoots; ++i) {
            if (std::find(gone.begin(), gone.end(), i % 3) != gone.end()) continue;
            names.push_back("R" + std::to_string(i));
            if (!rootsOnly && i % 2 == 0) names.push_back("C" + std::to_string(i));
        }
        return names;
    }

    static constexpr int kRoots = 60;
    std::vector<Ref<GameObject>> roots;
    engine::Scene* scene = nullptr;
};

TEST_F(SceneObjectsTest, ObjectsLeftKeepCreationOrderAcrossReleases) {
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Names(false), Expected({}, false));

    // Two thirds of the objects, unread in between: the list closes up on its
    // own half-way through, and the releases after that still find their objects.
    DestroyRoots(0);
    DestroyRoots(1);
    EXPECT_EQ(Names(true), Expected({0, 1}, true));

    // Objects added after releases go to the end.
    auto late = GameObject::Create("Late");
    late->AddComponent<Farewell>();
    auto expected = Expected({0, 1}, false);
    expected.push_back("Late");
    EXPECT_EQ(Names(false), expected);
    EXPECT_EQ(scene->rootCount(), static_cast<int>(Expected({0, 1}, true).size()) + 1);

    // Teardown destroys what is left, parents before their children, in order.
    Destroyed().clear();
    Quit();
    EXPECT_EQ(Destroyed(), expected);
}

TEST_F(SceneObjectsTest, ReleaseHandsOverOnlyWhatTheSceneHolds) {
    ASSERT_NE(scene, nullptr);
    engine::Scene other("Other", 7, "Scenes/Other.json");
    EXPECT_EQ(other.Release(roots[4].get()), nullptr);

    auto owned = scene->Release(roots[4].get());
    ASSERT_EQ(owned.get(), roots[4].get());
    EXPECT_EQ(scene->Release(roots[4].get()), nullptr);
    other.Adopt(std::move(owned));
    EXPECT_EQ(roots[4]->scene(), &other);
    ASSERT_EQ(other.objects().size(), 1u);

    // Back again: it now comes last.
    scene->Adopt(other.Release(roots[4].get()));
    EXPECT_TRUE(other.objects().empty());
    EXPECT_EQ(roots[4]->scene(), scene);
    auto names = Expected({}, false);
    std::erase(names, "R4");
    names.push_back("R4");
    EXPECT_EQ(Names(false), names);
}

}  // namespace
