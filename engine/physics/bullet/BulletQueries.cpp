// Ray, sphere-sweep and overlap queries. Each first syncs transform writes,
// so it sees the scene as it is now; a ray or sweep starting inside a
// collider does not hit it.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/bullet/BulletWorldImpl.h"

namespace engine {

using namespace bullet;

// ---- query callbacks ---------------------------------------------------------------

namespace {

/// Order of hits: nearest first, ties in the order colliders joined the world.
bool NearestFirst(const Found& a, const Found& b) {
    // std::sort is not stable, so the seq tie-break is what gives hits at an equal fraction a
    // repeatable order.
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.rec->seq < b.rec->seq;
}

}  // namespace

namespace bullet {

// Works in two modes. Nearest mode replaces the stored hit and lowers `closest`, the caller's
// cutoff, so Bullet stops reporting anything farther. Each mode leaves `closest` alone, or farther
// colliders would be lost, and stores one hit per collider. The result is true just when the hit
// became the nearest.
bool CastHits::Keep(const Found& f, btScalar& closest) {
    if (!each_) {
        // No comparison is needed here: Bullet reports a convex hit only while its fraction is
        // below the callback's cutoff, which the next line lowers.
        nearest_ = f;
        closest = f.fraction;
        return true;
    }
    // One collider may be reported more than once. Fractions 0.6, 0.4 and 0.5 for the same rec
    // leave 0.4 stored.
    auto it = std::find_if(perCollider_.begin(), perCollider_.end(),
                           [&](const Found& x) { return x.rec == f.rec; });
    if (it == perCollider_.end())
        perCollider_.push_back(f);
    else if (f.fraction < it->fraction)
        *it = f;
    return false;
}

// Hands over the gathered hits once the query has finished: at most one in nearest mode, otherwise
// one per collider after sorting.
template <class Use>
void CastHits::ForEachNearestFirst(Use&& use) {
    if (!each_) {
        if (nearest_) use(*nearest_);
        return;
    }
    std::sort(perCollider_.begin(), perCollider_.end(), NearestFirst);
    for (const Found& f : perCollider_) use(f);
}

}  // namespace bullet

namespace {

// Holds references to the filter and the hit list, so both must outlive it; Cast keeps all three
// on its stack.
class RayQuery final : public btCollisionWorld::RayResultCallback {
public:
    RayQuery(const QueryFilter& filter, const btVector3& from, const btVector3& to, CastHits& hits)
        : filter_(filter), from_(from), to_(to), hits_(hits) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!filter_.AcceptsObject(proxy)) return false;
        // A collider the ray starts inside is not hit (its own object only:
        // a body's solids are told apart in addSingleResult); the cheap
        // bounds test first spares the exact one for most.
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Only an object marked kColliderObject has a ColliderRec behind its user pointer; a
        // body's object has a BodyRec there, so this return must come before the cast below.
        if (o->getUserIndex() != kColliderObject) return true;
        // A start outside the bounds on a single axis cannot be inside the shape, so the object is
        // accepted without the exact test.
        for (int axis = 0; axis < 3; ++axis)
            if (from_[axis] < proxy->m_aabbMin[axis] || from_[axis] > proxy->m_aabbMax[axis])
                return true;
        return !Inside(*static_cast<const ColliderRec*>(o->getUserPointer()), from_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // For a child of a compound shape Bullet puts the child's index in m_triangleIndex; a
        // plain shape comes without shape info and gets -1.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* rec = ColliderAt(r.m_collisionObject, child);
        // Returning the cutoff unchanged drops this hit and leaves colliders behind it free to be
        // reported.
        if (!rec) return m_closestHitFraction;
        // A collider's own object passed both tests in needsCollision.
        const bool own = r.m_collisionObject->getUserIndex() == kColliderObject;
        if (!own && (!filter_.Accepts(*rec) || Inside(*rec, from_))) return m_closestHitFraction;
        Found f;
        f.rec = rec;
        f.fraction = r.m_hitFraction;
        // A ray result carries no point, so it is worked out from the fraction: from x = 0 to x =
        // 10, a fraction of 0.25 gives x = 2.5.
        f.point = from_.lerp(to_, r.m_hitFraction);
        f.normal = normalInWorldSpace
                       ? r.m_hitNormalLocal
                       : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        f.normal.safeNormalize();
        // In each mode Keep returns false, so m_collisionObject stays unset and Bullet's hasHit()
        // says nothing about the hits gathered.
        if (hits_.Keep(f, m_closestHitFraction)) m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }

private:
    const QueryFilter& filter_;
    btVector3 from_, to_;
    CastHits& hits_;
};

}  // namespace

namespace bullet {

bool SweepQuery::needsCollision(btBroadphaseProxy* proxy) const {
    // Keeps a swept object from hitting itself. Cast passes null for self_, as its sphere is not
    // an object in the world.
    if (proxy->m_clientObject == self_) return false;
    return filter_.AcceptsObject(proxy);
}

btScalar SweepQuery::addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                     bool normalInWorldSpace) {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* rec = ColliderAt(r.m_hitCollisionObject, child);
    // A body's object stands for several solids, so the filter is asked again for the one collider
    // hit. With solidOnly_ set, triggers are dropped whatever the filter says.
    if (!rec || !filter_.Accepts(*rec) || (solidOnly_ && rec->trigger)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
    normal.safeNormalize();
    // An object sweeping itself is stopped only by surfaces that face its motion. Moving along
    // (1,0,0), a floor normal of (0,1,0) gives 0 and is dropped, so it can slide; a wall normal of
    // (-1,0,0) gives -1 and is kept.
    if (self_) {
        if (normal.dot(motion_) > -1e-5f) return m_closestHitFraction;
    } else if (radius_ > 0 && DistanceTo(*rec, from_, nullptr) < radius_) {
        return m_closestHitFraction;
    }
    // Despite its name, m_hitPointLocal is in world space for a convex sweep, so unlike the normal
    // it is stored without a rotation.
    hits_.Keep(Found{rec, r.m_hitFraction, r.m_hitPointLocal, normal}, m_closestHitFraction);
    return m_closestHitFraction;
}

}  // namespace bullet

namespace {

class OverlapQuery final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapQuery(const QueryFilter& filter, const btCollisionObject* probe)
        : filter_(filter), probe_(probe) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.AcceptsObject(proxy);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet can report contact points for shapes that are close but still apart. A positive
        // distance is a gap; zero counts as touching.
        if (cp.getDistance() > 0) return 0;
        // The probe may come as either of the two objects, so the collider is looked up from the
        // one that is not the probe.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe_ ? w1 : w0;
        ColliderRec* rec = ColliderAt(other->getCollisionObject(), other->m_index);
        // One pair can yield several contact points, so a collider already in the list is not
        // added again.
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

/// RefOf for the handles of a query hit, made by the thousand per frame: one
/// count update where RefTo's weak copy takes five. Empty for an object no
/// longer owned, as RefOf.
template <class T>
Ref<T> HitRefOf(T* object) {
    if (!object) return {};
    try {
        // The aliasing constructor shares the owner's count while pointing at `object` as a T.
        // shared_from_this throws when no owner is left, which the catch turns into an empty
        // handle.
        return Ref<T>(std::shared_ptr<T>(object->shared_from_this(), object));
    } catch (const std::bad_weak_ptr&) {
        return {};
    }
}

}  // namespace

// ---- queries -----------------------------------------------------------------------

bool PhysicsWorld::Impl::ClipToWorld(const btVector3& origin, const btVector3& dir, btScalar grow,
                                     btScalar& distance) const {
    // Slab test against the bounds of the whole broadphase. It cuts `distance` to where the line
    // leaves them, which makes an infinite distance finite. With x bounds of -11 to 11 after
    // padding, a start at x = -20 and direction +x, t0 is 9, t1 is 31 and the distance becomes 31.
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    // A sphere can touch something while its centre is still `grow` outside the bounds; the extra
    // 1 leaves slack past the outermost surfaces.
    const btVector3 pad(grow + 1, grow + 1, grow + 1);
    lo -= pad;
    hi += pad;
    btScalar tMin = 0, tMax = distance;
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this slab, the division below would give infinity or NaN. Such a line either
        // stays between the two planes or misses the box.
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
    // Only the far end is cut. The start stays at the origin, so fractions still count from there.
    distance = tMax;
    return true;
}

// `length` must be the clipped length Cast passes to `take`, not the caller's maximum distance,
// because fractions are parts of it: 0.25 of 40 is 10.
RaycastHit PhysicsWorld::Impl::ToHit(const Found& f, btScalar length) const {
    RaycastHit hit;
    hit.point = FromBt(f.point);
    hit.normal = FromBt(f.normal);
    hit.distance = f.fraction * length;
    hit.collider = HitRefOf(f.rec->collider);
    // A collider on a body reports the body's transform; one without reports its own.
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
    // Written as a negated comparison so that NaN fails too, along with zero and infinite vectors.
    // On failure `dir` is left unnormalized.
    if (!(length > 1e-12f) || !std::isfinite(length)) return false;
    dir /= length;
    return true;
}
}  // namespace

template <class Take>
bool PhysicsWorld::Impl::Cast(const Vector3& origin, btScalar radius, const Vector3& direction,
                              bool each, const QueryParams& params, bool globalHitTriggers,
                              Take&& take) {
    // Shared by the ray and sphere calls. True means the cast was run, not that it hit; hits
    // arrive through `take`. Syncing comes first because ClipToWorld reads the broadphase bounds.
    Sync();
    btVector3 dir;
    btScalar length = params.maxDistance;
    const btVector3 from = ToBt(origin);
    // The order matters: Direction fills `dir` before ClipToWorld uses it, and ClipToWorld
    // shortens `length` before `to` is worked out.
    if (!Direction(direction, dir) || !(length > 0) || !ClipToWorld(from, dir, radius, length))
        return false;
    const btVector3 to = from + dir * length;
    const QueryFilter filter = FilterOf(params, globalHitTriggers);
    CastHits hits(each);
    if (radius > 0) {
        btSphereShape sphere(radius);
        SweepQuery q(filter, from, radius, hits, nullptr, to - from, false);
        world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), to), q, 0);
    } else {
        RayQuery q(filter, from, to, hits);
        world.rayTest(from, to, q);
    }
    hits.ForEachNearestFirst([&](const Found& f) { take(f, length); });
    return true;
}

// A null `hit` is allowed and asks only whether something was hit. The radius of 0 makes Cast take
// its ray branch.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           const QueryParams& params) {
    bool found = false;
    impl_->Cast(origin, 0, direction, false, params, queriesHitTriggers,
                [&](const Found& f, btScalar length) {
                    found = true;
                    if (hit) *hit = impl_->ToHit(f, length);
                });
    return found;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 const QueryParams& params) {
    std::vector<RaycastHit> hits;
    impl_->Cast(origin, 0, direction, true, params, queriesHitTriggers,
                [&](const Found& f, btScalar length) { hits.push_back(impl_->ToHit(f, length)); });
    return hits;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              std::vector<RaycastHit>& hits, bool all, const QueryParams& params) {
    // A radius of 0 or less would send Cast down its ray branch, so it is raised to 0.0001.
    const btScalar r = std::max(radius, 1e-4f);
    const bool cast = impl_->Cast(
        origin, r, direction, all, params, queriesHitTriggers,
        [&](const Found& f, btScalar length) { hits.push_back(impl_->ToHit(f, length)); });
    // Hits are added to what the vector already holds and the result is read from its size, so
    // pass it in empty.
    return cast && !hits.empty();
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapSphere(const Vector3& position, float radius,
                                                       const QueryParams& params, bool firstOnly) {
    auto& im = *impl_;
    im.Sync();
    std::vector<Ref<Collider>> out;
    // The negated test turns away NaN as well as negative radii. Zero passes and is tested as a
    // tiny sphere.
    if (!(radius >= 0)) return out;
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is not added to the world; contactTest takes it directly, so it and its shape need
    // to live only for this call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    const QueryFilter filter = FilterOf(params, queriesHitTriggers);
    OverlapQuery q(filter, &probe);
    im.world.contactTest(&probe, q);
    // Bullet's order follows its broadphase tree, so hits are sorted by when they joined. For this
    // reason firstOnly still gathers them all: the one returned is the earliest to join.
    std::sort(q.found.begin(), q.found.end(),
              [](const ColliderRec* a, const ColliderRec* b) { return a->seq < b->seq; });
    for (ColliderRec* r : q.found) {
        out.push_back(RefOf(r->collider));
        if (firstOnly) break;
    }
    return out;
}

}  // namespace engine
