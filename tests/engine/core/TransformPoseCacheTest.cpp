// World poses (and their inverses) are remembered between writes: after every
// kind of write to an ancestor (move, turn, scale, reparent with or without
// keeping the world pose, detach), a descendant's world pose equals what the
// uncached formula gives, asked once before the write so the stale answer was
// cached. An observer of a pose hears the writes that move it.

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

/// The world pose computed from the locals alone, walking up the parents.
engine::Matrix4x4 Uncached(const Transform& t) {
    const auto local = engine::Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? Uncached(*t.parent()) * local : local;
}
Quaternion UncachedRotation(const Transform& t) {
    return t.parent() ? UncachedRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

void ExpectSamePose(const Transform& t, const std::string& step) {
    const auto expected = Uncached(t);
    const auto cached = t.localToWorldMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(cached[i], expected[i]) << step << " [" << i << "]";
    const auto inverse = expected.inverse();
    const auto cachedInverse = t.worldToLocalMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(cachedInverse[i], inverse[i]) << step << " inverse [" << i << "]";
    const Vector3 at = expected.MultiplyPoint3x4(Vector3::zero());
    EXPECT_NEAR((t.position() - at).magnitude(), 0.0f, 1e-5f) << step;
    EXPECT_NEAR(Quaternion::Angle(t.rotation(), UncachedRotation(t)), 0.0f, 1e-3f) << step;
}

class TransformPoseCacheTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        a = engine::GameObject::Create("A");
        b = engine::GameObject::Create("B");
        c = engine::GameObject::Create("C");
        other = engine::GameObject::Create("Other");
        b->transform().SetParent(&a->transform(), false);
        c->transform().SetParent(&b->transform(), false);
        b->transform().SetLocalPosition({1, 2, 3});
        c->transform().SetLocalPosition({0, 0, 5});
        other->transform().SetPosition({-4, 0, 9});
        other->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    }
    engine::Ref<engine::GameObject> a, b, c, other;
};

TEST_F(TransformPoseCacheTest, ADescendantFollowsEveryWriteAbove) {
    struct Step {
        const char* name;
        std::function<void()> write;
    };
    const Step steps[] = {
        {"root moved",
         [&] {
             a->transform().SetPosition({10, 0, 0});
         }},
        {"root turned", [&] { a->transform().SetRotation(Quaternion::Euler(0, 45, 0)); }},
        {"root scaled",
         [&] {
             a->transform().SetLocalScale({2, 2, 2});
         }},
        {"middle turned locally",
         [&] { b->transform().SetLocalRotation(Quaternion::Euler(30, 0, 0)); }},
        {"middle moved in the world",
         [&] {
             b->transform().SetPosition({0, 7, 0});
         }},
        {"middle reparented keeping its pose",
         [&] { b->transform().SetParent(&other->transform(), true); }},
        {"middle reparented in place", [&] { b->transform().SetParent(&a->transform(), false); }},
        {"other moved after it lost the child",
         [&] {
             other->transform().SetPosition({3, 3, 3});
         }},
        {"leaf detached", [&] { c->transform().SetParent(nullptr, true); }},
        {"leaf under the root again", [&] { c->transform().SetParent(&a->transform(), false); }},
        {"root turned again",
         [&] {
             a->transform().Rotate({0, 20, 0});
         }},
    };
    for (const auto& step : steps) {
        (void)c->transform().position();  // cache the pose the write must drop
        (void)b->transform().rotation();
        (void)c->transform().worldToLocalMatrix();
        (void)b->transform().worldToLocalMatrix();
        step.write();
        ExpectSamePose(c->transform(), step.name);
        ExpectSamePose(b->transform(), step.name);
    }
}

}  // namespace

namespace {

/// Names the transforms it hears of, as the physics world would list them.
class HeardPoses final : public engine::PoseObserver {
public:
    void PoseMoved(Transform& moved) override { heard.push_back(moved.gameObject()->name()); }
    /// What was heard since the last call; reads each pose heard of, as an
    /// observer acting on the calls does.
    std::vector<std::string> Take(std::initializer_list<Transform*> watched) {
        for (Transform* t : watched) (void)t->localToWorldMatrix();
        return std::exchange(heard, {});
    }
    std::vector<std::string> heard;
};

// An observer hears each write that moves the pose it watches, on the
// transform or any ancestor, once until it reads the pose again, however
// stale the caches between were left; writes elsewhere are not heard.
TEST_F(TransformPoseCacheTest, AnObserverHearsEveryWriteThatMovesItsPoseOnceUntilItReads) {
    HeardPoses observer;
    c->transform().SetPoseObserver(&observer);
    a->transform().SetPoseObserver(&observer);
    auto take = [&] { return observer.Take({&a->transform(), &c->transform()}); };
    using Heard = std::vector<std::string>;
    const Heard leaf{"C"}, both{"A", "C"}, none{};
    struct Step {
        const char* name;
        std::function<void()> write;
        Heard expected;
    };
    const Step steps[] = {
        {"leaf moved",
         [&] {
             c->transform().SetLocalPosition({1, 0, 0});
         },
         leaf},
        {"middle turned", [&] { b->transform().SetLocalRotation(Quaternion::Euler(0, 30, 0)); },
         leaf},
        {"root scaled",
         [&] {
             a->transform().SetLocalScale({2, 2, 2});
         },
         both},
        {"middle moved twice, its cache stale between",
         [&] {
             b->transform().SetLocalPosition({0, 1, 0});
             b->transform().SetLocalPosition({0, 2, 0});
         },
         leaf},
        {"root moved after the middle was left stale",
         [&] {
             b->transform().SetLocalPosition({0, 3, 0});
             a->transform().SetPosition({5, 0, 0});
         },
         {"C", "A"}},
        {"an unrelated object moved",
         [&] {
             other->transform().SetPosition({1, 1, 1});
         },
         none},
        {"leaf reparented", [&] { c->transform().SetParent(&other->transform(), true); }, leaf},
        {"its new parent moved",
         [&] {
             other->transform().SetPosition({2, 2, 2});
         },
         leaf},
        {"its old parent moved",
         [&] {
             b->transform().SetLocalPosition({0, 4, 0});
         },
         none},
        {"read by another, then its parent moved",
         [&] {
             (void)c->transform().position();
             other->transform().Rotate({0, 10, 0});
         },
         leaf},
    };
    for (const auto& step : steps) {
        step.write();
        EXPECT_EQ(take(), step.expected) << step.name;
    }
    // Two writes before the observer reads: heard once.
    c->transform().SetLocalPosition({0, 0, 1});
    c->transform().SetLocalPosition({0, 0, 2});
    EXPECT_EQ(take(), leaf);
    c->transform().SetPoseObserver(nullptr);
    c->transform().SetLocalPosition({0, 0, 3});
    EXPECT_EQ(take(), none);
}

}  // namespace
