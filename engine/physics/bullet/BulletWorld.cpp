// The physics world on Bullet. Every collider without a body, every trigger
// and every character controller is one collision object; a rigid body is one
// Bullet body whose compound shape holds its solid colliders, offset so that
// the body's frame sits at its centre of mass. Contact rules (layers, ignored
// pairs, who may touch whom) are decided per step by the dispatcher, so a rule
// change applies at the next step without rebuilding broadphase pairs.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/OverlapOnlyAlgorithm.h"

namespace engine {

namespace {

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

constexpr btScalar kControllerClearance = 0.005f;

/// Changes whenever the transform or an ancestor is written or re-parented.
std::uint64_t PoseKey(const Transform* t) {
    std::uint64_t key = t->poseVersion();
    for (const Transform* p = t->parent(); p; p = p->parent()) {
        key ^=
            reinterpret_cast<std::uintptr_t>(p) + 0x9e3779b97f4a7c15ull + (key << 6) + (key >> 2);
        key = key * 0x100000001b3ull + p->poseVersion();
    }
    return key;
}

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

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
    std::uint64_t key = 0;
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
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRec*> solids;
    std::vector<ColliderRec*> triggers;
    std::uint64_t key = 0;
    btVector3 com{0, 0, 0};  // local centre of mass
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;
    Vector3 velocityBeforeStep{0, 0, 0};

    [[nodiscard]] bool dynamic() const { return !rb->isKinematic(); }
};

struct Side {
    ColliderRec* collider = nullptr;  // own-object collider
    BodyRec* body = nullptr;          // body object
};

Side SideOf(const btCollisionObject* o) {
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
ColliderRec* ColliderAt(const btCollisionObject* o, int child) {
    const Side s = SideOf(o);
    if (s.collider) return s.collider;
    if (!s.body) return nullptr;
    if (child >= 0 && static_cast<std::size_t>(child) < s.body->solids.size())
        return s.body->solids[static_cast<std::size_t>(child)];
    return s.body->solids.size() == 1 ? s.body->solids.front() : nullptr;
}

btTransform ShapeWorld(const ColliderRec& r) {
    const Vector3 p = r.tf->TransformPoint(r.center);
    return btTransform(ToBt(r.tf->rotation()), ToBt(p));
}

btTransform WorldOfCollider(const ColliderRec& r) {
    if (r.object) return r.object->getWorldTransform();
    if (r.body && r.childIndex >= 0)
        return r.body->body->getWorldTransform() *
               r.body->compound->getChildTransform(r.childIndex);
    return ShapeWorld(r);
}

btTransform BodyPose(const BodyRec& b) {
    return btTransform(ToBt(b.tf->rotation()), ToBt(b.tf->position()));
}

btTransform ComOffset(const BodyRec& b) {
    return btTransform(btQuaternion::getIdentity(), b.com);
}

btScalar Volume(const ColliderRec& r) {
    constexpr btScalar kPi = 3.14159265f;
    switch (r.kind) {
        case ColliderShape::Kind::Box:
            return 8 * r.halfExtents.x() * r.halfExtents.y() * r.halfExtents.z();
        case ColliderShape::Kind::Sphere:
            return 4.0f / 3.0f * kPi * r.radius * r.radius * r.radius;
        case ColliderShape::Kind::Capsule:
            return kPi * r.radius * r.radius * (2 * r.halfSegment + 4.0f / 3.0f * r.radius);
        case ColliderShape::Kind::ConvexHull: {
            btVector3 lo, hi;
            r.shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 d = hi - lo;
            return d.x() * d.y() * d.z();
        }
    }
    return 0;
}

bool Inside(const ColliderRec& r, const btVector3& point) {
    const btTransform t = WorldOfCollider(r);
    const btVector3 p = t.invXform(point);
    switch (r.kind) {
        case ColliderShape::Kind::Box:
            return std::fabs(p.x()) < r.halfExtents.x() && std::fabs(p.y()) < r.halfExtents.y() &&
                   std::fabs(p.z()) < r.halfExtents.z();
        case ColliderShape::Kind::Sphere:
            return p.length2() < r.radius * r.radius;
        case ColliderShape::Kind::Capsule: {
            // The nearest point of the axis segment: the radial distance counts too.
            btVector3 q(0, 0, 0);
            q[r.axis] = std::max(-r.halfSegment, std::min(r.halfSegment, p[r.axis]));
            return (p - q).length2() < r.radius * r.radius;
        }
        case ColliderShape::Kind::ConvexHull: {
            const btConvexShape* convex = r.convex();
            if (!convex) return false;
            btGjkEpaSolver2::sResults res;
            return btGjkEpaSolver2::SignedDistance(point, 0, convex, t, res) < 0;
        }
    }
    return false;
}

/// Distance from `point` to the shape (negative inside) and the nearest surface point.
btScalar DistanceTo(const ColliderRec& r, const btVector3& point, btVector3* nearest) {
    const btConvexShape* convex = r.convex();
    if (!convex) return BT_LARGE_FLOAT;
    btGjkEpaSolver2::sResults res;
    const btScalar d = btGjkEpaSolver2::SignedDistance(point, 0, convex, WorldOfCollider(r), res);
    if (nearest) *nearest = d < 0 ? point : res.witnesses[0];
    return d;
}

std::unique_ptr<btCollisionShape> BuildShape(ColliderRec& r) {
    const ColliderShape s = r.collider->Shape();
    const Vector3 sc = Abs(r.tf->lossyScale());
    r.scale = r.tf->lossyScale();
    r.kind = s.kind;
    r.center = s.center;
    const float maxScale = std::max({sc.x, sc.y, sc.z});
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3 he = Vector3::Scale(Abs(s.size), sc) * 0.5f;
            r.halfExtents = ToBt(he);
            auto box = std::make_unique<btBoxShape>(r.halfExtents);
            box->setMargin(std::min(0.04f, 0.2f * std::min({he.x, he.y, he.z})));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            r.radius = std::fabs(s.radius) * maxScale;
            return std::make_unique<btSphereShape>(r.radius);
        case ColliderShape::Kind::Capsule: {
            r.axis = s.direction;
            const float radial = std::max(sc[(r.axis + 1) % 3], sc[(r.axis + 2) % 3]);
            r.radius = std::fabs(s.radius) * radial;
            const float height = std::max(std::fabs(s.height) * sc[r.axis], 2 * r.radius);
            r.halfSegment = height * 0.5f - r.radius;
            const btScalar segment = 2 * r.halfSegment;
            if (r.axis == 0) return std::make_unique<btCapsuleShapeX>(r.radius, segment);
            if (r.axis == 2) return std::make_unique<btCapsuleShapeZ>(r.radius, segment);
            return std::make_unique<btCapsuleShape>(r.radius, segment);
        }
        case ColliderShape::Kind::ConvexHull: {
            auto hull = std::make_unique<btConvexHullShape>();
            if (s.points)
                for (const Vector3& p : *s.points)
                    hull->addPoint(ToBt(Vector3::Scale(p, r.scale)), false);
            if (hull->getNumPoints() == 0) {
                LogWarning("MeshCollider on '" + r.go->name() +
                           "' has no hull points; it acts as a point.");
                hull->addPoint(btVector3(0, 0, 0), false);
            }
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            return hull;
        }
    }
    return std::make_unique<btSphereShape>(0.0f);
}

// ---- contact rules ----------------------------------------------------------------

struct Rules {
    const PhysicsSettings* settings = nullptr;
    const std::set<std::pair<int, int>>* ignored = nullptr;
};

std::pair<int, int> PairOf(const Collider& a, const Collider& b) {
    const int x = a.GetInstanceID(), y = b.GetInstanceID();
    return x < y ? std::pair{x, y} : std::pair{y, x};
}

BodyRec* BodyOf(const Side& s) {
    return s.body ? s.body : (s.collider ? s.collider->body : nullptr);
}
GameObject* OwnerOf(const Side& s) {
    return s.body ? s.body->go : s.collider->go;
}
bool Movable(const Side& s) {
    return BodyOf(s) || (s.collider && s.collider->controller);
}
bool IsTrigger(const Side& s) {
    return s.collider && s.collider->trigger;
}
bool IsDynamicBody(const Side& s) {
    return s.body && s.body->dynamic();
}

bool PairIgnored(const Rules& rules, const Side& a, const Side& b) {
    if (rules.ignored->empty()) return false;
    auto collidersOf = [](const Side& s) {
        return s.collider ? std::vector<ColliderRec*>{s.collider} : s.body->solids;
    };
    for (ColliderRec* x : collidersOf(a))
        for (ColliderRec* y : collidersOf(b))
            if (!rules.ignored->count(PairOf(*x->collider, *y->collider))) return false;
    return true;
}

/// May the two objects interact this step?
bool ShouldInteract(const Rules& rules, const btCollisionObject* oa, const btCollisionObject* ob) {
    const Side a = SideOf(oa), b = SideOf(ob);
    if ((!a.collider && !a.body) || (!b.collider && !b.body)) return false;
    const BodyRec* ba = BodyOf(a);
    if (ba && ba == BodyOf(b)) return false;
    if (!Movable(a) && !Movable(b)) return false;
    if (IsTrigger(a) || IsTrigger(b)) {
        if (IsTrigger(a) && IsTrigger(b) && !BodyOf(a) && !BodyOf(b)) return false;
    } else if (!IsDynamicBody(a) && !IsDynamicBody(b)) {
        return false;
    }
    const int la = OwnerOf(a)->layer(), lb = OwnerOf(b)->layer();
    if ((rules.settings->collisionMasks[static_cast<std::size_t>(la)] & (1u << lb)) == 0)
        return false;
    return !PairIgnored(rules, a, b);
}

bool HearsTriggers(const GameObject& go) {
    for (const auto& c : go.components())
        if ((c->Engine_().callbacks & Component::kTriggerCalls) && !c->IsDestroyed()) return true;
    return false;
}

/// Whether a trigger call for this side reaches a listener: the calls go to
/// the collider's object and its body's object.
bool SideHearsTriggers(const Side& s) {
    if (s.collider && HearsTriggers(*s.collider->go)) return true;
    const BodyRec* b = BodyOf(s);
    if (!b) return false;
    if (HearsTriggers(*b->go)) return true;
    if (!s.body) return false;
    for (const ColliderRec* solid : b->solids)
        if (solid->go != b->go && HearsTriggers(*solid->go)) return true;
    return false;
}

/// May the two interact this step, and would anyone hear it? A trigger
/// overlap nobody listens to needs no test.
bool PairMatters(const Rules& rules, const btCollisionObject* oa, const btCollisionObject* ob) {
    if (!ShouldInteract(rules, oa, ob)) return false;
    const Side a = SideOf(oa), b = SideOf(ob);
    if (!IsTrigger(a) && !IsTrigger(b)) return true;
    return SideHearsTriggers(a) || SideHearsTriggers(b);
}

class RuleDispatcher final : public btCollisionDispatcher {
public:
    RuleDispatcher(btCollisionConfiguration* config, const Rules& rules)
        : btCollisionDispatcher(config), rules_(rules) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsCollision(a, b) && PairMatters(rules_, a, b);
    }
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsResponse(a, b) && ShouldInteract(rules_, a, b);
    }

private:
    const Rules& rules_;
};

/// Everything but a simulated body is moved by the sync, which updates its
/// bounds there; the step itself only moves awake simulated bodies.
class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (!o->isStaticOrKinematicObject() && o->isActive()) updateSingleAabb(o);
        }
    }
};

/// Broadphase pairs are kept for anything that may ever interact; the
/// dispatcher narrows them each step.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Side a = SideOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Side b = SideOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if ((!a.collider && !a.body) || (!b.collider && !b.body)) return false;
        const BodyRec* ba = BodyOf(a);
        if (ba && ba == BodyOf(b)) return false;
        return Movable(a) || Movable(b);
    }
};

// ---- query callbacks ---------------------------------------------------------------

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
        return o->getUserIndex() == kBodyObject;
    }
};

struct Found {
    ColliderRec* rec = nullptr;
    btScalar fraction = 1;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
};

/// Order of hits: nearest first, ties in the order colliders joined the world.
bool NearestFirst(const Found& a, const Found& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.rec->seq < b.rec->seq;
}

/// Queries that return every hit keep one hit per collider: the nearest.
void KeepNearestPerCollider(std::vector<Found>& found, const Found& f) {
    auto it =
        std::find_if(found.begin(), found.end(), [&](const Found& x) { return x.rec == f.rec; });
    if (it == found.end())
        found.push_back(f);
    else if (f.fraction < it->fraction)
        *it = f;
}

class RayQuery final : public btCollisionWorld::RayResultCallback {
public:
    RayQuery(const QueryFilter& filter, const btVector3& from, const btVector3& to, bool all)
        : filter_(filter), from_(from), to_(to), all_(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.AcceptsObject(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* rec = ColliderAt(r.m_collisionObject, child);
        if (!rec || !filter_.Accepts(*rec) || Inside(*rec, from_)) return m_closestHitFraction;
        Found f;
        f.rec = rec;
        f.fraction = r.m_hitFraction;
        f.point = from_.lerp(to_, r.m_hitFraction);
        f.normal = normalInWorldSpace
                       ? r.m_hitNormalLocal
                       : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        f.normal.safeNormalize();
        if (all_) {
            KeepNearestPerCollider(found, f);
            return m_closestHitFraction;
        }
        nearest = f;
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    /// The nearest hit, when not asked for all (no heap use per query).
    std::optional<Found> nearest;
    /// One hit per collider, when asked for all.
    std::vector<Found> found;

private:
    const QueryFilter& filter_;
    btVector3 from_, to_;
    bool all_;
};

class SweepQuery final : public btCollisionWorld::ConvexResultCallback {
public:
    /// Skips `self`, hits whose normal does not oppose the motion (when
    /// `opposingOnly`) and colliders the sphere already overlaps at the start.
    SweepQuery(const QueryFilter& filter, const btVector3& from, btScalar radius, bool all,
               const btCollisionObject* self, const btVector3& motion, bool solidOnly)
        : filter_(filter),
          from_(from),
          radius_(radius),
          all_(all),
          self_(self),
          motion_(motion),
          solidOnly_(solidOnly) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == self_) return false;
        return filter_.AcceptsObject(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* rec = ColliderAt(r.m_hitCollisionObject, child);
        if (!rec || !filter_.Accepts(*rec) || (solidOnly_ && rec->trigger))
            return m_closestHitFraction;
        btVector3 normal =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        normal.safeNormalize();
        if (self_) {
            if (normal.dot(motion_) > -1e-5f) return m_closestHitFraction;
        } else if (radius_ > 0 && DistanceTo(*rec, from_, nullptr) < radius_) {
            return m_closestHitFraction;
        }
        Found f{rec, r.m_hitFraction, r.m_hitPointLocal, normal};
        if (all_) {
            KeepNearestPerCollider(found, f);
            return m_closestHitFraction;
        }
        nearest = f;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    /// The nearest hit, when not asked for all (no heap use per query).
    std::optional<Found> nearest;
    /// One hit per collider, when asked for all.
    std::vector<Found> found;

private:
    const QueryFilter& filter_;
    btVector3 from_;
    btScalar radius_;
    bool all_;
    const btCollisionObject* self_;
    btVector3 motion_;
    bool solidOnly_;
};

class OverlapQuery final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapQuery(const QueryFilter& filter, const btCollisionObject* probe)
        : filter_(filter), probe_(probe) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.AcceptsObject(proxy);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe_ ? w1 : w0;
        ColliderRec* rec = ColliderAt(other->getCollisionObject(), other->m_index);
        if (rec && filter_.Accepts(*rec) &&
            std::find(found.begin(), found.end(), rec) == found.end())
            found.push_back(rec);
        return 0;
    }

    std::vector<ColliderRec*> found;

private:
    const QueryFilter& filter_;
    const btCollisionObject* probe_;
};

template <class T>
Ref<T> RefOf(T* object) {
    return object ? RefTo(object) : Ref<T>{};
}

/// RefOf for the handles of a query hit, made by the thousand per frame: one
/// count update where RefTo's weak copy takes five. Empty for an object no
/// longer owned, as RefOf.
template <class T>
Ref<T> HitRefOf(T* object) {
    if (!object) return {};
    try {
        return Ref<T>(std::shared_ptr<T>(object->shared_from_this(), object));
    } catch (const std::bad_weak_ptr&) {
        return {};
    }
}

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

struct ContactSet {
    ColliderRec* a = nullptr;  // lower sequence number
    ColliderRec* b = nullptr;
    std::vector<const btManifoldPoint*> points;
    std::vector<bool> aIsBody0;
};

}  // namespace

// ---- the world ---------------------------------------------------------------------

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsSettings s)
        : settings(std::move(s)),
          rules{&settings, &ignored},
          dispatcher(&config, rules),
          overlapOnly(dispatcher, config),
          world(&dispatcher, &broadphase, &solver, &config) {
        world.getPairCache()->setOverlapFilterCallback(&pairFilter);
        world.setForceUpdateAllAabbs(false);
        world.setGravity(ToBt(settings.gravity));
    }
    ~Impl();

    PhysicsSettings settings;
    std::set<std::pair<int, int>> ignored;
    Rules rules;
    btDefaultCollisionConfiguration config;
    RuleDispatcher dispatcher;
    OverlapOnlyPairs overlapOnly;  // trigger pairs test overlap, not depth
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SteppedWorld world;
    PairFilter pairFilter;

    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::unordered_map<std::uint64_t, ColliderRec*> bySeq;
    std::uint64_t nextSeq = 1;
    std::uint64_t syncedPoseVersion = ~0ull;
    bool structureDirty = true;
    std::vector<PairKey> triggerPairs;  // overlapping after the last step, sorted
    std::vector<PairKey> contactPairs;  // touching after the last step, sorted

    // ---- membership ----
    BodyRec* FindBody(Transform& from) const;
    void Attach(ColliderRec& r, bool rebuild);
    void Detach(ColliderRec& r, bool rebuild);
    void RebuildBody(BodyRec& b);
    void ForgetPairs(const ColliderRec& r);

    // ---- sync and step ----
    void Sync(bool force);
    void Reattach(ColliderRec& r);
    void SyncBody(BodyRec& b);
    void SyncCollider(ColliderRec& r);
    void WriteBack();
    void DeliverContacts();
    [[nodiscard]] bool Alive(std::uint64_t seq) const { return bySeq.count(seq) != 0; }
    template <class F>
    void Deliver(const PairKey& key, ColliderRec* self, F&& call);

    // ---- queries ----
    [[nodiscard]] bool ClipToWorld(const btVector3& origin, const btVector3& dir, btScalar grow,
                                   btScalar& distance) const;
    [[nodiscard]] RaycastHit ToHit(const Found& f, btScalar length) const;
};

PhysicsWorld::Impl::~Impl() {
    for (auto& b : bodies) {
        world.removeRigidBody(b->body.get());
        b->rb->PhysicsHandle_().record = nullptr;
    }
    for (auto& c : colliders) {
        if (c->object) world.removeCollisionObject(c->object.get());
        c->collider->PhysicsHandle_().record = nullptr;
    }
}

PhysicsWorld::PhysicsWorld(PhysicsSettings settings)
    : impl_(std::make_unique<Impl>(std::move(settings))) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsSettings& PhysicsWorld::settings() {
    return impl_->settings;
}

namespace {
ColliderRec* RecOf(const Collider& c) {
    return static_cast<ColliderRec*>(c.PhysicsHandle_().record);
}
BodyRec* RecOf(const Rigidbody& rb) {
    return static_cast<BodyRec*>(rb.PhysicsHandle_().record);
}
}  // namespace

// ---- membership --------------------------------------------------------------------

BodyRec* PhysicsWorld::Impl::FindBody(Transform& from) const {
    for (Transform* t = &from; t; t = t->parent()) {
        if (t->IsDestroyed()) return nullptr;  // torn down without OnDisable
        auto go = t->gameObject();
        if (auto rb = go->GetComponent<Rigidbody>(); rb && RecOf(*rb)) return RecOf(*rb);
    }
    return nullptr;
}

void PhysicsWorld::Impl::Attach(ColliderRec& r, bool rebuild) {
    r.key = PoseKey(r.tf);
    r.parent = r.tf->parent();
    if (r.body && !r.trigger) {
        r.body->solids.push_back(&r);
        if (rebuild) RebuildBody(*r.body);
        return;
    }
    r.object = std::make_unique<btCollisionObject>();
    r.object->setCollisionShape(r.shape.get());
    r.object->setUserIndex(kColliderObject);
    r.object->setUserPointer(&r);
    int flags = r.object->getCollisionFlags();
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (r.body || r.controller) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        r.object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    r.object->setCollisionFlags(flags);
    r.object->setWorldTransform(ShapeWorld(r));
    world.addCollisionObject(r.object.get());
    if (r.body) r.body->triggers.push_back(&r);
}

void PhysicsWorld::Impl::Detach(ColliderRec& r, bool rebuild) {
    if (r.object) {
        world.removeCollisionObject(r.object.get());
        r.object.reset();
        if (r.body) std::erase(r.body->triggers, &r);
    } else if (r.body) {
        std::erase(r.body->solids, &r);
        r.childIndex = -1;
        if (rebuild) RebuildBody(*r.body);
    }
}

void PhysicsWorld::Impl::RebuildBody(BodyRec& b) {
    btRigidBody& body = *b.body;
    const bool inWorld = body.isInWorld();
    const btVector3 v = inWorld ? body.getLinearVelocity() : ToBt(b.rb->storedVelocity());
    const btVector3 w = inWorld ? body.getAngularVelocity() : ToBt(b.rb->storedAngularVelocity());
    if (inWorld) world.removeRigidBody(&body);

    const btTransform pose = BodyPose(b);
    if (b.rb->HasCenterOfMass()) {
        b.com = ToBt(b.rb->storedCenterOfMass());
    } else {
        btVector3 sum(0, 0, 0);
        btScalar total = 0;
        for (ColliderRec* s : b.solids) {
            const btScalar vol = std::max(Volume(*s), btScalar(1e-6f));
            sum += pose.invXform(ShapeWorld(*s).getOrigin()) * vol;
            total += vol;
        }
        b.com = total > 0 ? sum / total : btVector3(0, 0, 0);
    }
    const btTransform comWorld = pose * ComOffset(b);
    auto compound = std::make_unique<btCompoundShape>();
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        ColliderRec& s = *b.solids[i];
        s.childIndex = static_cast<int>(i);
        s.key = PoseKey(s.tf);
        compound->addChildShape(comWorld.inverse() * ShapeWorld(s), s.shape.get());
    }
    const bool kinematic = b.rb->isKinematic();
    const btScalar mass = kinematic ? 0 : b.rb->mass();
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (b.solids.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        else
            compound->calculateLocalInertia(mass, inertia);
    }
    body.setCollisionShape(compound.get());
    b.compound = std::move(compound);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setFlags(b.rb->useGravity() ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                     : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const auto c = b.rb->constraints();
    body.setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                   HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                   HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                    HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                    HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    body.setDamping(0, 0);  // drag is applied before each step, engine style
    body.setCenterOfMassTransform(comWorld);
    b.key = PoseKey(b.tf);
    world.addRigidBody(&body);
    if (kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
        body.setGravity(b.rb->useGravity() ? ToBt(settings.gravity) : btVector3(0, 0, 0));
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
    }
    structureDirty = true;
}

void PhysicsWorld::Impl::ForgetPairs(const ColliderRec& r) {
    auto involves = [&](const PairKey& k) { return k.first == r.seq || k.second == r.seq; };
    std::erase_if(triggerPairs, involves);
    std::erase_if(contactPairs, involves);
    const int id = r.collider->GetInstanceID();
    std::erase_if(ignored,
                  [id](const std::pair<int, int>& p) { return p.first == id || p.second == id; });
}

void PhysicsWorld::AddCollider(Collider& c) {
    auto& im = *impl_;
    if (RecOf(c)) return;
    auto rec = std::make_unique<ColliderRec>();
    ColliderRec& r = *rec;
    r.collider = &c;
    r.tf = &c.transform();
    r.go = c.gameObject().get();
    r.seq = im.nextSeq++;
    r.controller = c.IsCharacterController();
    r.trigger = !r.controller && c.isTrigger();
    r.body = r.controller ? nullptr : im.FindBody(*r.tf);
    r.shape = BuildShape(r);
    c.PhysicsHandle_().record = &r;
    im.bySeq[r.seq] = &r;
    im.colliders.push_back(std::move(rec));
    im.Attach(r, true);
    im.structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    auto& im = *impl_;
    ColliderRec* r = RecOf(c);
    if (!r) return;
    im.Detach(*r, true);
    im.ForgetPairs(*r);
    im.bySeq.erase(r->seq);
    c.PhysicsHandle_().record = nullptr;
    std::erase_if(im.colliders, [r](const auto& p) { return p.get() == r; });
    im.structureDirty = true;
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    auto& im = *impl_;
    ColliderRec* r = RecOf(c);
    if (!r) return;
    im.Detach(*r, true);
    r->trigger = !r->controller && c.isTrigger();
    r->shape = BuildShape(*r);
    im.Attach(*r, true);
    im.structureDirty = true;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    auto& im = *impl_;
    if (RecOf(rb)) return;
    auto rec = std::make_unique<BodyRec>();
    BodyRec& b = *rec;
    b.rb = &rb;
    b.tf = &rb.transform();
    b.go = rb.gameObject().get();
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, b.compound.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyObject);
    b.body->setUserPointer(&b);
    rb.PhysicsHandle_().record = &b;
    im.bodies.push_back(std::move(rec));
    // Colliders already in the world below this object now move with it.
    for (auto& collider : rb.GetComponentsInChildren<Collider>()) {
        ColliderRec* r = RecOf(*collider);
        if (!r || r->controller || im.FindBody(*r->tf) != &b) continue;
        BodyRec* old = r->body;
        im.Detach(*r, false);
        if (old) im.RebuildBody(*old);
        r->body = &b;
        im.Attach(*r, false);
    }
    im.RebuildBody(b);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    auto& im = *impl_;
    BodyRec* b = RecOf(rb);
    if (!b) return;
    if (b->body->isInWorld()) im.world.removeRigidBody(b->body.get());
    rb.PhysicsHandle_().record = nullptr;
    std::vector<ColliderRec*> attached = b->solids;
    attached.insert(attached.end(), b->triggers.begin(), b->triggers.end());
    std::set<BodyRec*> touched;
    for (ColliderRec* r : attached) {
        im.Detach(*r, false);
        r->body = im.FindBody(*r->tf);
        im.Attach(*r, false);
        if (r->body) touched.insert(r->body);
    }
    for (BodyRec* other : touched) im.RebuildBody(*other);
    std::erase_if(im.bodies, [b](const auto& p) { return p.get() == b; });
    im.structureDirty = true;
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (BodyRec* b = RecOf(rb)) impl_->RebuildBody(*b);
}

// ---- bodies ------------------------------------------------------------------------

Vector3 PhysicsWorld::Velocity(const Rigidbody& rb) const {
    const BodyRec* b = RecOf(rb);
    return b ? FromBt(b->body->getLinearVelocity()) : rb.storedVelocity();
}

void PhysicsWorld::SetVelocity(Rigidbody& rb, const Vector3& v) {
    BodyRec* b = RecOf(rb);
    if (!b || !b->dynamic()) return;
    b->body->setLinearVelocity(ToBt(v) * b->body->getLinearFactor());
    b->body->activate(true);
}

Vector3 PhysicsWorld::AngularVelocity(const Rigidbody& rb) const {
    const BodyRec* b = RecOf(rb);
    return b ? FromBt(b->body->getAngularVelocity()) : rb.storedAngularVelocity();
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& rb, const Vector3& w) {
    BodyRec* b = RecOf(rb);
    if (!b || !b->dynamic()) return;
    b->body->setAngularVelocity(ToBt(w) * b->body->getAngularFactor());
    b->body->activate(true);
}

void PhysicsWorld::AddForce(Rigidbody& rb, const Vector3& force, const Vector3* at,
                            ForceMode mode) {
    BodyRec* b = RecOf(rb);
    if (!b || !b->dynamic()) return;
    btRigidBody& body = *b->body;
    body.activate(true);
    const btVector3 f = ToBt(force);
    const btVector3 rel = at ? ToBt(*at) - body.getCenterOfMassPosition() : btVector3(0, 0, 0);
    const btScalar mass = rb.mass();
    switch (mode) {
        case ForceMode::Force:
            at ? body.applyForce(f, rel) : body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            at ? body.applyForce(f * mass, rel) : body.applyCentralForce(f * mass);
            break;
        case ForceMode::Impulse:
            at ? body.applyImpulse(f, rel) : body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            at ? body.applyImpulse(f * mass, rel) : body.applyCentralImpulse(f * mass);
            break;
    }
}

void PhysicsWorld::AddTorque(Rigidbody& rb, const Vector3& torque, ForceMode mode) {
    BodyRec* b = RecOf(rb);
    if (!b || !b->dynamic()) return;
    btRigidBody& body = *b->body;
    body.activate(true);
    const btVector3 t = ToBt(torque);
    const btMatrix3x3 inertia = body.getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            body.applyTorque(inertia * t);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
            break;
    }
}

void PhysicsWorld::MoveBody(Rigidbody& rb, const Vector3* position, const Quaternion* rotation) {
    BodyRec* b = RecOf(rb);
    if (!b) return;
    if (position) b->movePosition = *position;
    if (rotation) b->moveRotation = rotation->normalized();
}

Vector3 PhysicsWorld::BodyPosition(const Rigidbody& rb) const {
    const BodyRec* b = RecOf(rb);
    if (!b) return rb.transform().position();
    const btTransform pose = b->body->getCenterOfMassTransform() * ComOffset(*b).inverse();
    return FromBt(pose.getOrigin());
}

Quaternion PhysicsWorld::BodyRotation(const Rigidbody& rb) const {
    const BodyRec* b = RecOf(rb);
    return b ? FromBt(b->body->getOrientation()) : rb.transform().rotation();
}

Vector3 PhysicsWorld::CenterOfMass(const Rigidbody& rb) const {
    const BodyRec* b = RecOf(rb);
    return b ? FromBt(b->com) : rb.storedCenterOfMass();
}

void PhysicsWorld::SetSleeping(Rigidbody& rb, bool sleeping) {
    BodyRec* b = RecOf(rb);
    if (!b || !b->dynamic()) return;
    if (sleeping) {
        b->body->setLinearVelocity(btVector3(0, 0, 0));
        b->body->setAngularVelocity(btVector3(0, 0, 0));
        b->body->setActivationState(ISLAND_SLEEPING);
    } else {
        b->body->activate(true);
    }
}

bool PhysicsWorld::IsSleeping(const Rigidbody& rb) const {
    const BodyRec* b = RecOf(rb);
    return b && b->dynamic() && b->body->getActivationState() == ISLAND_SLEEPING;
}

bool PhysicsWorld::ClosestPointOnBody(const Rigidbody& rb, const Vector3& position,
                                      Vector3& out) const {
    impl_->Sync(false);
    const BodyRec* b = RecOf(rb);
    if (!b) return false;
    btScalar best = BT_LARGE_FLOAT;
    const btVector3 p = ToBt(position);
    auto consider = [&](const ColliderRec* r) {
        btVector3 nearest = p;
        const btScalar d = DistanceTo(*r, p, &nearest);
        if (d < best) {
            best = d;
            out = FromBt(nearest);
        }
    };
    for (const ColliderRec* r : b->solids) consider(r);
    for (const ColliderRec* r : b->triggers) consider(r);
    return best < BT_LARGE_FLOAT;
}

// ---- colliders ---------------------------------------------------------------------

Ref<Rigidbody> PhysicsWorld::AttachedBody(const Collider& c) const {
    const ColliderRec* r = RecOf(c);
    return r && r->body ? RefOf(r->body->rb) : Ref<Rigidbody>{};
}

Bounds PhysicsWorld::ColliderBounds(const Collider& c) const {
    impl_->Sync(false);
    const ColliderRec* r = RecOf(c);
    if (!r) return {};
    btVector3 lo, hi;
    r->shape->getAabb(WorldOfCollider(*r), lo, hi);
    return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

Vector3 PhysicsWorld::ClosestPoint(const Collider& c, const Vector3& position) const {
    impl_->Sync(false);
    const ColliderRec* r = RecOf(c);
    if (!r) return position;
    btVector3 nearest = ToBt(position);
    if (Inside(*r, nearest)) return position;
    DistanceTo(*r, ToBt(position), &nearest);
    return FromBt(nearest);
}

CollisionFlags PhysicsWorld::MoveController(CharacterController& cc, const Vector3& motion) {
    auto& im = *impl_;
    im.Sync(false);
    ColliderRec* r = RecOf(cc);
    if (!r || !r->object || !r->convex()) {
        // No shape to move: nothing touched, so last move's grounding and velocity are stale.
        cc.SetMoveResult(CollisionFlags::None, Vector3::zero());
        return CollisionFlags::None;
    }
    const btConvexShape* shape = r->convex();
    const btQuaternion rot = r->object->getWorldTransform().getRotation();
    const int layer = r->go->layer();
    QueryFilter filter{
        static_cast<int>(im.settings.collisionMasks[static_cast<std::size_t>(layer)]), false};

    // Sweeps the capsule; returns the distance it may travel and the surface normal.
    auto sweep = [&](const btVector3& from, const btVector3& delta, btVector3& normal) -> btScalar {
        const btScalar length = delta.length();
        if (length < 1e-6f) return 0;
        SweepQuery q(filter, from, 0, false, r->object.get(), delta, true);
        im.world.convexSweepTest(shape, btTransform(rot, from), btTransform(rot, from + delta), q,
                                 0);
        if (!q.nearest) return length;
        normal = q.nearest->normal;
        return std::max(btScalar(0), q.nearest->fraction * length - kControllerClearance);
    };

    const btScalar walkable = std::cos(cc.slopeLimit() * Mathf::Deg2Rad);
    const btVector3 start = r->object->getWorldTransform().getOrigin();
    btVector3 pos = start;
    btVector3 remaining = ToBt(motion);
    CollisionFlags flags = CollisionFlags::None;
    if (remaining.length() >= cc.minMoveDistance()) {
        for (int iteration = 0; iteration < 4 && remaining.length2() > 1e-12f; ++iteration) {
            btVector3 normal(0, 0, 0);
            const btScalar length = remaining.length();
            const btVector3 dir = remaining / length;
            const btScalar travel = sweep(pos, remaining, normal);
            if (travel >= length) {
                pos += remaining;
                break;
            }
            pos += dir * travel;
            btVector3 rest = dir * (length - travel);
            if (normal.y() >= walkable) {
                flags = flags | CollisionFlags::Below;
            } else if (normal.y() <= -0.7f) {
                flags = flags | CollisionFlags::Above;
            } else {
                flags = flags | CollisionFlags::Sides;
                // Walls and edges push sideways only, never up.
                normal.setY(0);
                if (normal.length2() > 1e-8f) normal.normalize();
                // A step no higher than stepOffset: go up, across, then down onto it.
                const btVector3 across(rest.x(), 0, rest.z());
                if (cc.stepOffset() > 0 && across.length2() > 1e-8f) {
                    btVector3 n(0, 0, 0);
                    const btScalar up = sweep(pos, btVector3(0, cc.stepOffset(), 0), n);
                    const btVector3 raised = pos + btVector3(0, up, 0);
                    const btScalar acrossLength = across.length();
                    const btScalar moved = sweep(raised, across, n);
                    if (moved > 1e-3f) {
                        const btVector3 over = raised + across / acrossLength * moved;
                        btVector3 ground(0, 0, 0);
                        const btScalar down =
                            sweep(over, btVector3(0, -(up + kControllerClearance * 2), 0), ground);
                        if (ground.y() >= walkable) {
                            pos = over - btVector3(0, down, 0);
                            flags = flags | CollisionFlags::Below;
                            remaining = across / acrossLength * (acrossLength - moved);
                            continue;
                        }
                    }
                }
            }
            rest -= normal * rest.dot(normal);
            remaining = rest;
        }
    }
    const Vector3 moved = FromBt(pos - start);
    Transform& tf = cc.transform();
    tf.SetPosition(tf.position() + moved);
    r->object->setWorldTransform(ShapeWorld(*r));
    im.world.updateSingleAabb(r->object.get());
    r->key = PoseKey(r->tf);
    const float dt = Time::deltaTime();
    cc.SetMoveResult(flags, dt > 0 ? moved / dt : Vector3::zero());
    return flags;
}

// ---- sync and step -----------------------------------------------------------------

void PhysicsWorld::Impl::SyncBody(BodyRec& b) {
    const std::uint64_t key = PoseKey(b.tf);
    bool bodyMoved = false;
    if (key != b.key) {
        b.key = key;
        const btTransform comWorld = BodyPose(b) * ComOffset(b);
        if (b.dynamic()) {
            b.body->setCenterOfMassTransform(comWorld);
            b.body->activate(true);
        } else {
            // Kinematic: the step derives its velocity from the previous pose.
            b.body->setWorldTransform(comWorld);
        }
        bodyMoved = true;
    }
    bool childMoved = false;
    for (ColliderRec* s : b.solids) {
        const std::uint64_t k = PoseKey(s->tf);
        if (k == s->key) continue;
        s->key = k;
        if (!(s->tf->lossyScale() == s->scale)) {
            // The compound points at the old shape until it is rebuilt.
            const auto old = std::move(s->shape);
            s->shape = BuildShape(*s);
            RebuildBody(b);
            return;
        }
        const btTransform comWorld = b.body->getWorldTransform();
        b.compound->updateChildTransform(s->childIndex, comWorld.inverse() * ShapeWorld(*s), false);
        childMoved = true;
    }
    if (childMoved) b.compound->recalculateLocalAabb();
    if (bodyMoved || childMoved) world.updateSingleAabb(b.body.get());
}

void PhysicsWorld::Impl::SyncCollider(ColliderRec& r) {
    if (!r.object) return;
    const std::uint64_t key = PoseKey(r.tf);
    if (key == r.key) return;
    r.key = key;
    if (!(r.tf->lossyScale() == r.scale)) {
        Detach(r, false);
        r.shape = BuildShape(r);
        Attach(r, false);
        return;
    }
    r.object->setWorldTransform(ShapeWorld(r));
    world.updateSingleAabb(r.object.get());
}

void PhysicsWorld::Impl::Reattach(ColliderRec& r) {
    r.parent = r.tf->parent();
    BodyRec* now = FindBody(*r.tf);
    if (now == r.body) return;
    Detach(r, true);
    r.body = now;
    Attach(r, true);
}

void PhysicsWorld::Impl::Sync(bool force) {
    const std::uint64_t version = Transform::anyPoseVersion();
    if (!force && !structureDirty && version == syncedPoseVersion) return;
    // Re-parented colliders may belong to another body now.
    std::vector<ColliderRec*> reparented;
    for (auto& r : colliders)
        if (!r->controller && r->tf->parent() != r->parent) reparented.push_back(r.get());
    for (ColliderRec* r : reparented) Reattach(*r);
    for (std::size_t i = 0; i < bodies.size(); ++i) SyncBody(*bodies[i]);
    for (std::size_t i = 0; i < colliders.size(); ++i) SyncCollider(*colliders[i]);
    structureDirty = false;
    syncedPoseVersion = Transform::anyPoseVersion();
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync(false);
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& rec : bodies) {
        BodyRec& b = *rec;
        const bool moved = b.movePosition || b.moveRotation;
        const bool awake = b.dynamic() && b.body->isActive();
        if (!moved && !awake) continue;
        const btTransform pose = b.body->getCenterOfMassTransform() * ComOffset(b).inverse();
        b.tf->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b.movePosition.reset();
        b.moveRotation.reset();
        // The pose came from the body: no need to push it back.
        b.key = PoseKey(b.tf);
        for (ColliderRec* s : b.solids) s->key = PoseKey(s->tf);
    }
}

void PhysicsWorld::Step(float dt) {
    auto& im = *impl_;
    if (dt <= 0) return;
    im.Sync(false);
    for (auto& rec : im.bodies) {
        BodyRec& b = *rec;
        btRigidBody& body = *b.body;
        if (b.movePosition || b.moveRotation) {
            btTransform pose = body.getCenterOfMassTransform() * ComOffset(b).inverse();
            if (b.movePosition) pose.setOrigin(ToBt(*b.movePosition));
            if (b.moveRotation) pose.setRotation(ToBt(*b.moveRotation));
            if (b.dynamic())
                body.setCenterOfMassTransform(pose * ComOffset(b));
            else
                body.setWorldTransform(pose * ComOffset(b));
            body.activate(true);
            im.world.updateSingleAabb(&body);
        }
        if (b.dynamic() && body.isActive()) {
            if (b.rb->drag() > 0)
                body.setLinearVelocity(body.getLinearVelocity() / (1 + b.rb->drag() * dt));
            if (b.rb->angularDrag() > 0)
                body.setAngularVelocity(body.getAngularVelocity() / (1 + b.rb->angularDrag() * dt));
        }
        b.velocityBeforeStep = FromBt(body.getLinearVelocity());
    }
    im.world.stepSimulation(dt, 0, dt);
    im.WriteBack();
    im.Sync(true);
    im.DeliverContacts();
}

template <class F>
void PhysicsWorld::Impl::Deliver(const PairKey& key, ColliderRec* self, F&& call) {
    std::vector<std::shared_ptr<GameObject>> targets;
    targets.push_back(std::static_pointer_cast<GameObject>(self->go->shared_from_this()));
    if (self->body && self->body->go != self->go)
        targets.push_back(std::static_pointer_cast<GameObject>(self->body->go->shared_from_this()));
    for (auto& go : targets) {
        const auto components = go->components();
        for (const auto& c : components) {
            if (!Alive(key.first) || !Alive(key.second)) return;
            if (c->IsDestroyed() || !c->Engine_().awoken) continue;
            Guarded([&] { call(*c); }, c);
        }
    }
}

void PhysicsWorld::Impl::DeliverContacts() {
    std::vector<PairKey> triggersNow;
    std::vector<std::pair<PairKey, ContactSet>> contactsNow;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        if (!PairMatters(rules, m->getBody0(), m->getBody1())) {
            m->clearManifold();
            continue;
        }
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > 0) continue;
            ColliderRec* c0 = ColliderAt(m->getBody0(), pt.m_index0);
            ColliderRec* c1 = ColliderAt(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool zeroFirst = c0->seq < c1->seq;
            const PairKey key = zeroFirst ? PairKey{c0->seq, c1->seq} : PairKey{c1->seq, c0->seq};
            if (c0->trigger || c1->trigger) {
                triggersNow.push_back(key);
                continue;
            }
            auto it = std::find_if(contactsNow.begin(), contactsNow.end(),
                                   [&](const auto& e) { return e.first == key; });
            if (it == contactsNow.end()) {
                ContactSet set;
                set.a = zeroFirst ? c0 : c1;
                set.b = zeroFirst ? c1 : c0;
                contactsNow.emplace_back(key, std::move(set));
                it = std::prev(contactsNow.end());
            }
            it->second.points.push_back(&pt);
            it->second.aIsBody0.push_back(zeroFirst);
        }
    }
    std::sort(triggersNow.begin(), triggersNow.end());
    triggersNow.erase(std::unique(triggersNow.begin(), triggersNow.end()), triggersNow.end());
    std::sort(contactsNow.begin(), contactsNow.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });

    // Contacts are copied out first: a handler may change the world.
    struct NewCollision {
        PairKey key;
        Collision forA, forB;
    };
    std::vector<NewCollision> collisions;
    for (const auto& entry : contactsNow) {
        const PairKey& key = entry.first;
        const ContactSet& set = entry.second;
        if (std::binary_search(contactPairs.begin(), contactPairs.end(), key)) continue;
        NewCollision nc;
        nc.key = key;
        auto fill = [&](Collision& c, ColliderRec* self, ColliderRec* other, bool selfIsA) {
            c.collider = RefOf(other->collider);
            c.rigidbody = other->body ? RefOf(other->body->rb) : Ref<Rigidbody>{};
            c.gameObject = RefOf(other->body ? other->body->go : other->go);
            c.transform = RefOf(other->body ? other->body->tf : other->tf);
            const Vector3 vSelf = self->body ? self->body->velocityBeforeStep : Vector3::zero();
            const Vector3 vOther = other->body ? other->body->velocityBeforeStep : Vector3::zero();
            c.relativeVelocity = vOther - vSelf;
            for (std::size_t k = 0; k < set.points.size(); ++k) {
                const btManifoldPoint& pt = *set.points[k];
                const bool selfIsBody0 = set.aIsBody0[k] == selfIsA;
                ContactPoint cp;
                cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal points from body 1 to body 0.
                cp.normal = FromBt(selfIsBody0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
                cp.thisCollider = RefOf(self->collider);
                cp.otherCollider = RefOf(other->collider);
                cp.separation = pt.getDistance();
                c.contacts.push_back(cp);
            }
        };
        const bool dynamicA = set.a->body && set.a->body->dynamic();
        const bool dynamicB = set.b->body && set.b->body->dynamic();
        if (!dynamicA && !dynamicB) continue;
        fill(nc.forA, set.a, set.b, true);
        fill(nc.forB, set.b, set.a, false);
        collisions.push_back(std::move(nc));
    }

    std::vector<PairKey> contactKeys;
    for (const auto& entry : contactsNow) contactKeys.push_back(entry.first);
    const std::vector<PairKey> triggersBefore = std::move(triggerPairs);
    triggerPairs = triggersNow;
    contactPairs = contactKeys;

    auto collidersOf = [&](const PairKey& key, ColliderRec*& a, ColliderRec*& b) {
        if (!Alive(key.first) || !Alive(key.second)) return false;
        a = bySeq.at(key.first);
        b = bySeq.at(key.second);
        return true;
    };
    auto deliverTrigger = [&](const PairKey& key, void (Component::*call)(Collider&)) {
        ColliderRec *a = nullptr, *b = nullptr;
        if (!collidersOf(key, a, b)) return;
        auto holdA = a->collider->shared_from_this();
        auto holdB = b->collider->shared_from_this();
        Collider& ca = *a->collider;
        Collider& cb = *b->collider;
        Deliver(key, a, [&](Component& c) { (c.*call)(cb); });
        if (collidersOf(key, a, b)) Deliver(key, b, [&](Component& c) { (c.*call)(ca); });
    };
    for (const PairKey& key : triggersNow)
        if (!std::binary_search(triggersBefore.begin(), triggersBefore.end(), key))
            deliverTrigger(key, &Component::OnTriggerEnter);
    for (const PairKey& key : triggersNow)
        if (std::binary_search(triggersBefore.begin(), triggersBefore.end(), key))
            deliverTrigger(key, &Component::OnTriggerStay);
    for (const PairKey& key : triggersBefore)
        if (!std::binary_search(triggersNow.begin(), triggersNow.end(), key))
            deliverTrigger(key, &Component::OnTriggerExit);
    for (const NewCollision& nc : collisions) {
        ColliderRec *a = nullptr, *b = nullptr;
        if (!collidersOf(nc.key, a, b)) continue;
        Deliver(nc.key, a, [&](Component& c) { c.OnCollisionEnter(nc.forA); });
        if (collidersOf(nc.key, a, b))
            Deliver(nc.key, b, [&](Component& c) { c.OnCollisionEnter(nc.forB); });
    }
    // Pairs whose colliders left during the calls are gone already (ForgetPairs).
}

// ---- queries -----------------------------------------------------------------------

bool PhysicsWorld::Impl::ClipToWorld(const btVector3& origin, const btVector3& dir, btScalar grow,
                                     btScalar& distance) const {
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    const btVector3 pad(grow + 1, grow + 1, grow + 1);
    lo -= pad;
    hi += pad;
    btScalar tMin = 0, tMax = distance;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(dir[axis]) < 1e-12f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return false;
            continue;
        }
        btScalar t0 = (lo[axis] - origin[axis]) / dir[axis];
        btScalar t1 = (hi[axis] - origin[axis]) / dir[axis];
        if (t0 > t1) std::swap(t0, t1);
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax) return false;
    }
    distance = tMax;
    return true;
}

RaycastHit PhysicsWorld::Impl::ToHit(const Found& f, btScalar length) const {
    RaycastHit hit;
    hit.point = FromBt(f.point);
    hit.normal = FromBt(f.normal);
    hit.distance = f.fraction * length;
    hit.collider = HitRefOf(f.rec->collider);
    if (f.rec->body) {
        hit.rigidbody = HitRefOf(f.rec->body->rb);
        hit.transform = HitRefOf(f.rec->body->tf);
    } else {
        hit.transform = HitRefOf(f.rec->tf);
    }
    return hit;
}

namespace {
QueryFilter FilterOf(const QueryParams& p, bool globalHitTriggers) {
    bool hit = p.triggers == QueryTriggerInteraction::Collide ||
               (p.triggers == QueryTriggerInteraction::UseGlobal && globalHitTriggers);
    return {p.layerMask, hit};
}

bool Direction(const Vector3& direction, btVector3& dir) {
    dir = ToBt(direction);
    const btScalar length = dir.length();
    if (!(length > 1e-12f) || !std::isfinite(length)) return false;
    dir /= length;
    return true;
}
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           const QueryParams& params) {
    auto& im = *impl_;
    im.Sync(false);
    btVector3 dir;
    btScalar length = params.maxDistance;
    const btVector3 from = ToBt(origin);
    if (!Direction(direction, dir) || !(length > 0) || !im.ClipToWorld(from, dir, 0, length))
        return false;
    const btVector3 to = from + dir * length;
    const QueryFilter filter = FilterOf(params, queriesHitTriggers);
    RayQuery q(filter, from, to, false);
    im.world.rayTest(from, to, q);
    if (!q.nearest) return false;
    if (hit) *hit = im.ToHit(*q.nearest, length);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 const QueryParams& params) {
    auto& im = *impl_;
    im.Sync(false);
    std::vector<RaycastHit> hits;
    btVector3 dir;
    btScalar length = params.maxDistance;
    const btVector3 from = ToBt(origin);
    if (!Direction(direction, dir) || !(length > 0) || !im.ClipToWorld(from, dir, 0, length))
        return hits;
    const btVector3 to = from + dir * length;
    const QueryFilter filter = FilterOf(params, queriesHitTriggers);
    RayQuery q(filter, from, to, true);
    im.world.rayTest(from, to, q);
    std::sort(q.found.begin(), q.found.end(), NearestFirst);
    for (const Found& f : q.found) hits.push_back(im.ToHit(f, length));
    return hits;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              std::vector<RaycastHit>& hits, bool all, const QueryParams& params) {
    auto& im = *impl_;
    im.Sync(false);
    btVector3 dir;
    btScalar length = params.maxDistance;
    const btVector3 from = ToBt(origin);
    const btScalar r = std::max(radius, 1e-4f);
    if (!Direction(direction, dir) || !(length > 0) || !im.ClipToWorld(from, dir, r, length))
        return false;
    const btVector3 to = from + dir * length;
    const QueryFilter filter = FilterOf(params, queriesHitTriggers);
    btSphereShape sphere(r);
    SweepQuery q(filter, from, r, all, nullptr, to - from, false);
    im.world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                             btTransform(btQuaternion::getIdentity(), to), q, 0);
    if (!all) {
        if (q.nearest) hits.push_back(im.ToHit(*q.nearest, length));
        return !hits.empty();
    }
    std::sort(q.found.begin(), q.found.end(), NearestFirst);
    for (const Found& f : q.found) hits.push_back(im.ToHit(f, length));
    return !hits.empty();
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapSphere(const Vector3& position, float radius,
                                                       const QueryParams& params, bool firstOnly) {
    auto& im = *impl_;
    im.Sync(false);
    std::vector<Ref<Collider>> out;
    if (!(radius >= 0)) return out;
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    const QueryFilter filter = FilterOf(params, queriesHitTriggers);
    OverlapQuery q(filter, &probe);
    im.world.contactTest(&probe, q);
    std::sort(q.found.begin(), q.found.end(),
              [](const ColliderRec* a, const ColliderRec* b) { return a->seq < b->seq; });
    for (ColliderRec* r : q.found) {
        out.push_back(RefOf(r->collider));
        if (firstOnly) break;
    }
    return out;
}

// ---- rules and world ---------------------------------------------------------------

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    auto& im = *impl_;
    if (!RecOf(a) || !RecOf(b)) {
        LogWarning("IgnoreCollision: both colliders must be enabled on active objects.");
        return;
    }
    if (ignore)
        im.ignored.insert(PairOf(a, b));
    else
        im.ignored.erase(PairOf(a, b));
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return impl_->ignored.count(PairOf(a, b)) != 0;
}

void PhysicsWorld::LayerRulesChanged() {
    // The dispatcher reads the matrix each step; stale contacts are dropped there.
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    auto& im = *impl_;
    im.settings.gravity = g;
    im.world.setGravity(ToBt(g));
    for (auto& b : im.bodies)
        if (b->dynamic() && b->rb->useGravity()) b->body->setGravity(ToBt(g));
}

}  // namespace engine
