#include "engine/physics/bullet/OverlapOnlyAlgorithm.h"

#include <btBulletCollisionCommon.h>

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace engine {

namespace {

/// One convex pair, one manifold point while the shapes overlap (none
/// otherwise). The point's distance is the overlap's negative gap.
class OverlapOnlyAlgorithm final : public btCollisionAlgorithm {
public:
    OverlapOnlyAlgorithm(const btCollisionAlgorithmConstructionInfo& ci)
        : btCollisionAlgorithm(ci), manifold_(ci.m_manifold) {}
    ~OverlapOnlyAlgorithm() override {
        if (own_ && manifold_) m_dispatcher->releaseManifold(manifold_);
    }
    OverlapOnlyAlgorithm(const OverlapOnlyAlgorithm&) = delete;
    OverlapOnlyAlgorithm& operator=(const OverlapOnlyAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo&, btManifoldResult* out) override {
        if (!manifold_) {
            manifold_ =
                m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
            own_ = true;
        }
        out->setPersistentManifold(manifold_);
        // A manifold of our own holds this pair alone: what it says is this step's answer.
        // A shared one is cleared by its owner.
        if (own_) manifold_->clearManifold();
        const auto* shapeA = static_cast<const btConvexShape*>(a->getCollisionShape());
        const auto* shapeB = static_cast<const btConvexShape*>(b->getCollisionShape());
        const btTransform& ta = a->getWorldTransform();
        const btTransform& tb = b->getWorldTransform();
        const btScalar margins = shapeA->getMargin() + shapeB->getMargin();
        btVector3 between = ta.getOrigin() - tb.getOrigin();
        btGjkEpaSolver2::sResults res;
        btScalar gap = -margins;
        btVector3 point = (ta.getOrigin() + tb.getOrigin()) * btScalar(0.5);
        // Separate cores farther apart than the margins do not overlap; cores that
        // touch or interpenetrate always do.
        if (btGjkEpaSolver2::Distance(shapeA, ta, shapeB, tb, -between, res)) {
            gap = res.distance - margins;
            if (gap > 0) return;
            between = res.witnesses[0] - res.witnesses[1];
            point = (res.witnesses[0] + res.witnesses[1]) * btScalar(0.5);
        }
        const btVector3 normalOnB =
            between.length2() > SIMD_EPSILON ? between.normalized() : btVector3(0, 1, 0);
        out->addContactPoint(normalOnB, point, gap);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ && own_) manifolds.push_back(manifold_);
    }

private:
    btPersistentManifold* manifold_ = nullptr;
    bool own_ = false;
};

// The dispatcher's pool hands out blocks sized for Bullet's largest algorithm.
static_assert(sizeof(OverlapOnlyAlgorithm) <= sizeof(btConvexConvexAlgorithm));

/// Chooses the overlap test for a pair with a side that has no response,
/// Bullet's own algorithm otherwise.
struct OverlapOrDefault final : btCollisionAlgorithmCreateFunc {
    explicit OverlapOrDefault(btCollisionAlgorithmCreateFunc* fallback) : fallback_(fallback) {}

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        if (a->getCollisionObject()->hasContactResponse() &&
            b->getCollisionObject()->hasContactResponse())
            return fallback_->CreateCollisionAlgorithm(ci, a, b);
        void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(OverlapOnlyAlgorithm));
        return new (memory) OverlapOnlyAlgorithm(ci);
    }

private:
    btCollisionAlgorithmCreateFunc* fallback_;  // owned by the configuration
};

}  // namespace

OverlapOnlyPairs::OverlapOnlyPairs(btCollisionDispatcher& dispatcher,
                                   btCollisionConfiguration& config) {
    for (int i = 0; i < MAX_BROADPHASE_COLLISION_TYPES; ++i) {
        if (!btBroadphaseProxy::isConvex(i)) continue;
        for (int j = 0; j < MAX_BROADPHASE_COLLISION_TYPES; ++j) {
            if (!btBroadphaseProxy::isConvex(j)) continue;
            auto* fallback = config.getCollisionAlgorithmCreateFunc(i, j);
            if (!fallback) continue;
            funcs_.push_back(std::make_unique<OverlapOrDefault>(fallback));
            dispatcher.registerCollisionCreateFunc(i, j, funcs_.back().get());
        }
    }
}

OverlapOnlyPairs::~OverlapOnlyPairs() = default;

}  // namespace engine
