#pragma once
// What the files of the Bullet back end share; nothing outside
// engine/physics/bullet/ includes it. Every collider without a body, every
// trigger and every character controller is one collision object; a rigid
// body is one Bullet body whose compound shape holds its solid colliders,
// offset so that the body's frame sits at its centre of mass. A collision
// object finds its record again through its user index and pointer.
//
// Where things live: BulletWorld.cpp sets the world up, decides the contact
// rules and steps it; BulletShapes.cpp builds shapes and tests points against
// them; BulletMembership.cpp lets colliders and bodies join and leave and
// keeps them in sync with their transforms, visiting only what changed;
// BulletContacts.cpp delivers the contact and trigger calls after a step;
// BulletQueries.cpp answers ray, sweep and overlap queries;
// BulletCharacterController.cpp moves controllers.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/OverlapOnlyAlgorithm.h"

namespace engine {

namespace bullet {

// ---- conversions and records -------------------------------------------------------

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

struct BodyRec;

struct ColliderRec {
    Collider* collider = nullptr;
    GameObject* go = nullptr;
    Transform* tf = nullptr;
    std::uint64_t seq = 0;
    BodyRec* body = nullptr;  // attached rigid body
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object (no body, trigger or controller)
    int childIndex = -1;                        // index in the body's compound otherwise
    std::size_t slot = 0;                       // index in the world's list of colliders
    bool moved = false;                         // the transform moved since the world last read it
    bool reshape = false;               // the shape or trigger flag changed since the last sync
    bool joined = false;                // attached to a body or in the world as its own object
    bool queued = false;                // in the world's list of moved colliders
    const Transform* parent = nullptr;  // a new parent may mean a new body
    Vector3 scale{1, 1, 1};
    Vector3 center{0, 0, 0};  // local, before scale
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    bool trigger = false;
    bool controller = false;
    // Scaled shape sizes for the inside tests.
    btVector3 halfExtents{0, 0, 0};
    btScalar radius = 0;
    btScalar halfSegment = 0;
    int axis = 1;

    [[nodiscard]] const btConvexShape* convex() const {
        return shape && shape->isConvex() ? static_cast<const btConvexShape*>(shape.get())
                                          : nullptr;
    }
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    GameObject* go = nullptr;
    Transform* tf = nullptr;
    std::uint64_t seq = 0;  // the order bodies joined in
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRec*> solids;
    std::vector<ColliderRec*> triggers;
    bool moved = false;      // the transform moved since the world last read it
    bool queued = false;     // in the world's list of moved bodies
    btVector3 com{0, 0, 0};  // local centre of mass
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;
    Vector3 velocityBeforeStep{0, 0, 0};
    // A kinematic body's velocities as Bullet derived them the last time it
    // stood still (at `stillPose`, over `stillStep`): a body standing still
    // derives the same again, so the step takes them from here.
    bool stillKnown = false;
    btTransform stillPose = btTransform::getIdentity();
    btScalar stillStep = 0;
    btVector3 stillLinear{0, 0, 0};
    btVector3 stillAngular{0, 0, 0};

    [[nodiscard]] bool dynamic() const { return !rb->isKinematic(); }
};

struct Side {
    ColliderRec* collider = nullptr;  // own-object collider
    BodyRec* body = nullptr;          // body object
};

inline Side SideOf(const btCollisionObject* o) {
    switch (o->getUserIndex()) {
        case kColliderObject:
            return {static_cast<ColliderRec*>(o->getUserPointer()), nullptr};
        case kBodyObject:
            return {nullptr, static_cast<BodyRec*>(o->getUserPointer())};
        default:
            return {};
    }
}

/// The collider behind a hit on an object (`child` is the compound index).
inline ColliderRec* ColliderAt(const btCollisionObject* o, int child) {
    const Side s = SideOf(o);
    if (s.collider) return s.collider;
    if (!s.body) return nullptr;
    if (child >= 0 && static_cast<std::size_t>(child) < s.body->solids.size())
        return s.body->solids[static_cast<std::size_t>(child)];
    return s.body->solids.size() == 1 ? s.body->solids.front() : nullptr;
}

inline ColliderRec* RecOf(const Collider& c) {
    return static_cast<ColliderRec*>(c.PhysicsHandle_().record);
}
inline BodyRec* RecOf(const Rigidbody& rb) {
    return static_cast<BodyRec*>(rb.PhysicsHandle_().record);
}

template <class T>
Ref<T> RefOf(T* object) {
    return object ? RefTo(object) : Ref<T>{};
}

// ---- poses and shapes (BulletShapes.cpp) -------------------------------------------

inline btTransform ShapeWorld(const ColliderRec& r) {
    const Vector3 p = r.tf->TransformPoint(r.center);
    return btTransform(ToBt(r.tf->rotation()), ToBt(p));
}

inline btTransform WorldOfCollider(const ColliderRec& r) {
    if (r.object) return r.object->getWorldTransform();
    if (r.body && r.childIndex >= 0)
        return r.body->body->getWorldTransform() *
               r.body->compound->getChildTransform(r.childIndex);
    return ShapeWorld(r);
}

inline btTransform BodyPose(const BodyRec& b) {
    return btTransform(ToBt(b.tf->rotation()), ToBt(b.tf->position()));
}

inline btTransform ComOffset(const BodyRec& b) {
    return btTransform(btQuaternion::getIdentity(), b.com);
}

/// The world has taken a record's pose from `t`: clears its `moved`, and
/// reads the world pose into the transform's cache, so that its follower
/// hears the next write.
inline void Settle(const Transform& t, bool& moved) {
    (void)t.localToWorldMatrix();
    moved = false;
}

btScalar Volume(const ColliderRec& r);
bool Inside(const ColliderRec& r, const btVector3& point);
/// Distance from `point` to the shape (negative inside) and the nearest surface point.
btScalar DistanceTo(const ColliderRec& r, const btVector3& point, btVector3* nearest);
/// Builds the collider's shape at its transform's scale and records its sizes.
std::unique_ptr<btCollisionShape> BuildShape(ColliderRec& r);

// ---- contact rules (BulletWorld.cpp) -----------------------------------------------

struct Rules {
    const PhysicsSettings* settings = nullptr;
    const std::set<std::pair<int, int>>* ignored = nullptr;
};

/// May the two interact this step, and would anyone hear it? A trigger
/// overlap nobody listens to needs no test.
bool PairMatters(const Rules& rules, const btCollisionObject* oa, const btCollisionObject* ob);

class RuleDispatcher final : public btCollisionDispatcher {
public:
    RuleDispatcher(btCollisionConfiguration* config, const Rules& rules)
        : btCollisionDispatcher(config), rules_(rules) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    const Rules& rules_;
};

/// Everything but a simulated body is moved by the sync, which updates its
/// bounds there; the step itself only moves awake simulated bodies. Bullet's
/// own step walks every collision object several times; a level's static
/// props would cost each step that way, so the walks visit only the bodies
/// they act on, in the order Bullet's walks meet them.
class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    /// Joins with the bounds an update would give it (the shape's, grown by
    /// the contact margin), so that it needs no update to be found as it is.
    void addCollisionObject(btCollisionObject* object, int group = btBroadphaseProxy::StaticFilter,
                            int mask = btBroadphaseProxy::AllFilter ^
                                       btBroadphaseProxy::StaticFilter) override;
    void updateAabbs() override;

protected:
    void saveKinematicState(btScalar timeStep) override;
    void calculateSimulationIslands() override;

private:
    /// The simulated (neither static nor kinematic) bodies, in the order of
    /// the world's object list.
    const std::vector<btRigidBody*>& Simulated();
    /// Bullet's saveKinematicState for one body, by its rules.
    static void SaveKinematicState(btRigidBody& body, btScalar timeStep);

    std::vector<btRigidBody*> simulated_;
};

/// Broadphase pairs are kept for anything that may ever interact; the
/// dispatcher narrows them each step.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// ---- queries (BulletQueries.cpp) ---------------------------------------------------

struct QueryFilter {
    int mask = kDefaultRaycastLayers;
    bool hitTriggers = true;

    [[nodiscard]] bool Accepts(const ColliderRec& r) const {
        return (static_cast<std::uint32_t>(mask) & (1u << r.go->layer())) != 0 &&
               (hitTriggers || !r.trigger);
    }
    [[nodiscard]] bool AcceptsObject(const btBroadphaseProxy* proxy) const {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kColliderObject)
            return Accepts(*static_cast<const ColliderRec*>(o->getUserPointer()));
        // A body without solids has nothing to hit (its triggers are objects of their own).
        return o->getUserIndex() == kBodyObject &&
               !static_cast<const BodyRec*>(o->getUserPointer())->solids.empty();
    }
};

/// One hit of a ray or sweep; `fraction` is along the cast.
struct Found {
    ColliderRec* rec = nullptr;
    btScalar fraction = 1;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
};

/// What a ray or sweep keeps of the hits Bullet reports, one rule for both:
/// the nearest alone (no heap use per query), or each collider's nearest.
class CastHits {
public:
    explicit CastHits(bool each) : each_(each) {}
    /// Keeps an accepted hit; when only the nearest counts, lowers the query's
    /// `closest` fraction to it (Bullet then skips what lies beyond) and
    /// returns true.
    bool Keep(const Found& f, btScalar& closest);
    /// The nearest hit, when not keeping each collider's.
    [[nodiscard]] const std::optional<Found>& nearest() const { return nearest_; }
    /// Calls `use` with every kept hit, nearest first, ties in the order the
    /// colliders joined the world.
    template <class Use>
    void ForEachNearestFirst(Use&& use);

private:
    bool each_;
    std::optional<Found> nearest_;
    std::vector<Found> perCollider_;
};

class SweepQuery final : public btCollisionWorld::ConvexResultCallback {
public:
    /// Skips `self`; when sweeping `self`, hits whose normal does not oppose
    /// the motion, otherwise colliders the sphere already overlaps at the
    /// start; and triggers when `solidOnly`.
    SweepQuery(const QueryFilter& filter, const btVector3& from, btScalar radius, CastHits& hits,
               const btCollisionObject* self, const btVector3& motion, bool solidOnly)
        : filter_(filter),
          from_(from),
          radius_(radius),
          hits_(hits),
          self_(self),
          motion_(motion),
          solidOnly_(solidOnly) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override;

private:
    const QueryFilter& filter_;
    btVector3 from_;
    btScalar radius_;
    CastHits& hits_;
    const btCollisionObject* self_;
    btVector3 motion_;
    bool solidOnly_;
};

// ---- contacts (BulletContacts.cpp) ------------------------------------------------

using PairKey = std::pair<std::uint64_t, std::uint64_t>;
struct NewCollision;

}  // namespace bullet

// ---- the world's state -------------------------------------------------------------

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsSettings s);
    ~Impl();

    /// The records that mirror one transform, listed as moved when its world
    /// pose moves.
    struct Follower final : PoseObserver {
        Follower(Impl& w, Transform& t) : world(w), tf(t) {}
        void PoseMoved(Transform& moved) override;

        Impl& world;
        Transform& tf;
        std::vector<bullet::ColliderRec*> colliders;
        bullet::BodyRec* body = nullptr;
    };

    PhysicsSettings settings;
    std::set<std::pair<int, int>> ignored;
    bullet::Rules rules;
    btDefaultCollisionConfiguration config;
    bullet::RuleDispatcher dispatcher;
    OverlapOnlyPairs overlapOnly;  // trigger pairs test overlap, not depth
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    bullet::SteppedWorld world;
    bullet::PairFilter pairFilter;

    std::vector<std::unique_ptr<bullet::ColliderRec>> colliders;
    std::vector<std::unique_ptr<bullet::BodyRec>> bodies;
    std::unordered_map<std::uint64_t, bullet::ColliderRec*> bySeq;
    std::uint64_t nextSeq = 1;
    std::uint64_t nextBodySeq = 1;
    // The sync visits only what moved: every transform with records has a
    // follower, which lists its records here when the pose moves.
    std::unordered_map<const Transform*, std::unique_ptr<Follower>> followers;
    std::vector<bullet::ColliderRec*> movedColliders;
    std::vector<bullet::BodyRec*> movedBodies;
    // The lists a sync works through, kept for their capacity.
    std::vector<bullet::ColliderRec*> syncingColliders;
    std::vector<bullet::BodyRec*> syncingBodies;
    static constexpr int kRebalanceBatch = 32;
    static constexpr int kBottomUpLeaves = 8;   // below this a subtree is built pair by pair
    std::array<int, 2> balancedLeaves{0, 0};    // per broadphase tree, when last balanced
    std::vector<bullet::PairKey> triggerPairs;  // overlapping after the last step, sorted
    std::vector<bullet::PairKey> contactPairs;  // touching after the last step, sorted

    // ---- membership (BulletMembership.cpp) ----
    bullet::BodyRec* FindBody(Transform& from) const;
    void Attach(bullet::ColliderRec& r, bool rebuild);
    void Detach(bullet::ColliderRec& r, bool rebuild);
    /// Remakes the body from its solids. `wake`: wakes it, as a change to its
    /// shape does; otherwise it stays as awake as it is.
    void RebuildBody(bullet::BodyRec& b, bool wake = true);
    void ForgetPairs(const bullet::ColliderRec& r);

    // ---- sync (BulletMembership.cpp) ----
    /// Brings into the world what changed since the last sync, and only
    /// that: colliders added or given a new shape, moved poses. Inline, as
    /// every query asks and most find nothing to do.
    void Sync() {
        if (!movedColliders.empty() || !movedBodies.empty()) SyncMoved();
    }
    void SyncMoved();
    /// Rebuilds a broadphase tree balanced once a batch of leaves has joined it.
    void Rebalance();
    /// The follower of `t`, made on first use; records join and leave its lists.
    Follower& Follow(Transform& t);
    /// Drops the follower of `t` once no record of it is left.
    void Unfollow(Transform& t);
    /// Lists the record for the next sync.
    void Moved(bullet::ColliderRec& r);
    void Moved(bullet::BodyRec& b);
    /// Wakes a simulated body, as a change to its solids does.
    void Wake(bullet::BodyRec& b);
    /// The collider's shape or trigger flag changed: it is rebuilt at the next sync.
    void ShapeChanged(bullet::ColliderRec& r);
    /// Colliders added since the last sync join the world; those whose
    /// shape or trigger flag changed are rebuilt.
    void JoinOrRebuild(const std::vector<bullet::ColliderRec*>& moved);
    /// A new shape and trigger flag from the component; returns the old shape.
    std::unique_ptr<btCollisionShape> Reshape(bullet::ColliderRec& r);
    void Reattach(bullet::ColliderRec& r);
    void SyncBody(bullet::BodyRec& b);
    void SyncCollider(bullet::ColliderRec& r);
    void WriteBack();

    // ---- contacts (BulletContacts.cpp) ----
    /// After a step: records the pairs touching now, then makes their calls.
    void DeliverContacts();
    /// Enter for pairs new in `now`, stay for those in both, exit for those
    /// gone (both sorted).
    void CallTriggers(const std::vector<bullet::PairKey>& before,
                      const std::vector<bullet::PairKey>& now);
    void CallCollisionEnter(const std::vector<bullet::NewCollision>& collisions);
    /// The pair's colliders, while both are still in the world.
    [[nodiscard]] bool CollidersOf(const bullet::PairKey& key, bullet::ColliderRec*& a,
                                   bullet::ColliderRec*& b) const;
    [[nodiscard]] bool Alive(std::uint64_t seq) const { return bySeq.count(seq) != 0; }
    /// Calls `call` on the components of `self`'s object and its body's
    /// object, while both colliders of the pair are in the world.
    template <class F>
    void Deliver(const bullet::PairKey& key, bullet::ColliderRec* self, F&& call);

    // ---- queries (BulletQueries.cpp) ----
    /// A ray (`radius` 0) or sphere cast: hands `take` each kept hit (the
    /// nearest alone, or each collider's nearest) with the cast's length,
    /// nearest first. False when the cast has no direction or length, or
    /// misses the world's bounds.
    template <class Take>
    bool Cast(const Vector3& origin, btScalar radius, const Vector3& direction, bool each,
              const QueryParams& params, bool globalHitTriggers, Take&& take);
    [[nodiscard]] bool ClipToWorld(const btVector3& origin, const btVector3& dir, btScalar grow,
                                   btScalar& distance) const;
    [[nodiscard]] RaycastHit ToHit(const bullet::Found& f, btScalar length) const;
};

}  // namespace engine
