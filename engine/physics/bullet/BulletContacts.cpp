// After a step: the contact and trigger pairs the step left, and the
// enter, stay and exit calls they make, guarded.

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/bullet/BulletWorldImpl.h"

namespace engine {

using namespace bullet;

namespace bullet {

/// A pair that began touching, with what each side hears.
struct NewCollision {
    // Sequence numbers rather than record pointers, so the pair can still be checked after a
    // handler has removed a collider.
    PairKey key;
    Collision forA, forB;
};

}  // namespace bullet

// ---- collecting pairs --------------------------------------------------------------

namespace {

struct ContactSet {
    ColliderRec* a = nullptr;  // lower sequence number
    ColliderRec* b = nullptr;
    // Points into the dispatcher's manifolds, not owned. Entry k goes with entry k of `aIsBody0`,
    // kept per point because manifolds may list the two sides in either order.
    std::vector<const btManifoldPoint*> points;
    std::vector<bool> aIsBody0;
};

/// The pairs touching after a step, each list sorted by pair: overlapping
/// triggers, and solid pairs with their points (valid until the next step).
struct StepPairs {
    std::vector<PairKey> triggers;
    std::vector<std::pair<PairKey, ContactSet>> contacts;
};

/// Reads the step's manifolds; a manifold of a pair the rules no longer allow
/// is cleared.
StepPairs CollectPairs(btCollisionDispatcher& dispatcher, const Rules& rules) {
    StepPairs now;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // Bullet keeps a manifold while the bounds overlap, even when it holds no points.
        if (m->getNumContacts() == 0) continue;
        if (!PairMatters(rules, m->getBody0(), m->getBody1())) {
            m->clearManifold();
            continue;
        }
        // Pairs are found per point, not per manifold: a body's solids share one compound, so a
        // single manifold can hold points of several collider pairs.
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet also keeps points that are close but still apart. Only a distance of zero or
            // less counts as touching.
            if (pt.getDistance() > 0) continue;
            ColliderRec* c0 = ColliderAt(m->getBody0(), pt.m_index0);
            ColliderRec* c1 = ColliderAt(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool zeroFirst = c0->seq < c1->seq;
            // Lower number first, whichever body Bullet lists first: colliders 7 and 3 give (3, 7)
            // each time, so keys match from step to step.
            const PairKey key = zeroFirst ? PairKey{c0->seq, c1->seq} : PairKey{c1->seq, c0->seq};
            if (c0->trigger || c1->trigger) {
                // Added once per point. The duplicates go after the loop.
                now.triggers.push_back(key);
                continue;
            }
            auto it = std::find_if(now.contacts.begin(), now.contacts.end(),
                                   [&](const auto& e) { return e.first == key; });
            if (it == now.contacts.end()) {
                ContactSet set;
                set.a = zeroFirst ? c0 : c1;
                set.b = zeroFirst ? c1 : c0;
                now.contacts.emplace_back(key, std::move(set));
                // `emplace_back` may reallocate, so the old iterator can't be used.
                it = std::prev(now.contacts.end());
            }
            it->second.points.push_back(&pt);
            it->second.aIsBody0.push_back(zeroFirst);
        }
    }
    // Sorting brings equal keys together for `unique`, and the binary searches in CallTriggers
    // rely on the order: (3,7), (1,2), (3,7) becomes (1,2), (3,7).
    std::sort(now.triggers.begin(), now.triggers.end());
    now.triggers.erase(std::unique(now.triggers.begin(), now.triggers.end()), now.triggers.end());
    // This order carries over into `contactPairs`, which the next step searches by halves.
    std::sort(now.contacts.begin(), now.contacts.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    return now;
}

/// What each side of a solid pair hears of it.
void FillCollision(Collision& c, const ContactSet& set, ColliderRec* self, ColliderRec* other,
                   bool selfIsA) {
    c.collider = RefOf(other->collider);
    c.rigidbody = other->body ? RefOf(other->body->rb) : Ref<Rigidbody>{};
    // For a collider on a child of a body, this is the body's object, while `collider` stays the
    // child's own.
    c.gameObject = RefOf(other->body ? other->body->go : other->go);
    c.transform = RefOf(other->body ? other->body->tf : other->tf);
    // The step has already changed the velocities, so the ones from before it give the speed of
    // impact. Falling at (0, -5, 0) onto something static, self hears (0, 5, 0).
    const Vector3 vSelf = self->body ? self->body->velocityBeforeStep : Vector3::zero();
    const Vector3 vOther = other->body ? other->body->velocityBeforeStep : Vector3::zero();
    c.relativeVelocity = vOther - vSelf;
    for (std::size_t k = 0; k < set.points.size(); ++k) {
        const btManifoldPoint& pt = *set.points[k];
        // True also when both are false: if A is not body 0 and self is not A, then self is body
        // 0.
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
}

/// The solid pairs touching now that were not before (`before` sorted), with
/// a non-kinematic body on one side at least.
std::vector<NewCollision> NewCollisions(const StepPairs& now, const std::vector<PairKey>& before) {
    std::vector<NewCollision> collisions;
    for (const auto& [key, set] : now.contacts) {
        if (std::binary_search(before.begin(), before.end(), key)) continue;
        const bool dynamicA = set.a->body && set.a->body->dynamic();
        const bool dynamicB = set.b->body && set.b->body->dynamic();
        // The pair makes no call but is still recorded as touching by DeliverContacts.
        if (!dynamicA && !dynamicB) continue;
        NewCollision nc;
        nc.key = key;
        FillCollision(nc.forA, set, set.a, set.b, true);
        FillCollision(nc.forB, set, set.b, set.a, false);
        collisions.push_back(std::move(nc));
    }
    return collisions;
}

}  // namespace

// ---- calls -------------------------------------------------------------------------

void PhysicsWorld::Impl::DeliverContacts() {
    const StepPairs now = CollectPairs(dispatcher, rules);
    // Contacts are copied out first: a handler may change the world.
    const std::vector<NewCollision> collisions = NewCollisions(now, contactPairs);
    std::vector<PairKey> contactKeys;
    for (const auto& entry : now.contacts) contactKeys.push_back(entry.first);
    const std::vector<PairKey> triggersBefore = std::move(triggerPairs);
    // Both lists are replaced before any call, so that ForgetPairs, run when a handler removes a
    // collider, edits the new ones. The calls walk local copies, which such edits can't disturb.
    triggerPairs = now.triggers;
    contactPairs = contactKeys;
    CallTriggers(triggersBefore, now.triggers);
    CallCollisionEnter(collisions);
    // Pairs whose colliders left during the calls are gone already (ForgetPairs).
}

bool PhysicsWorld::Impl::CollidersOf(const PairKey& key, ColliderRec*& a, ColliderRec*& b) const {
    // Checked first because `at` throws on a missing key. On false, `a` and `b` are left as they
    // were.
    if (!Alive(key.first) || !Alive(key.second)) return false;
    a = bySeq.at(key.first);
    b = bySeq.at(key.second);
    return true;
}

template <class F>
void PhysicsWorld::Impl::Deliver(const PairKey& key, ColliderRec* self, F&& call) {
    std::vector<std::shared_ptr<GameObject>> targets;
    targets.push_back(std::static_pointer_cast<GameObject>(self->go->shared_from_this()));
    // A collider on the body's own object has a single target, so its components hear the call
    // once.
    if (self->body && self->body->go != self->go)
        targets.push_back(std::static_pointer_cast<GameObject>(self->body->go->shared_from_this()));
    for (auto& go : targets) {
        // A copy of the list, so a handler may add or remove components during the loop.
        const auto components = go->components();
        for (const auto& c : components) {
            // Asked again before each component, since the previous handler may have removed
            // either collider.
            if (!Alive(key.first) || !Alive(key.second)) return;
            if (c->IsDestroyed() || !c->Engine_().awoken) continue;
            Guarded([&] { call(*c); }, c);
        }
    }
}

void PhysicsWorld::Impl::CallTriggers(const std::vector<PairKey>& before,
                                      const std::vector<PairKey>& now) {
    auto deliverTrigger = [&](const PairKey& key, void (Component::*call)(Collider&)) {
        ColliderRec *a = nullptr, *b = nullptr;
        if (!CollidersOf(key, a, b)) return;
        // Keeps both colliders alive to the end of the lambda, even if a handler destroys one,
        // because `ca` and `cb` are plain references.
        auto holdA = a->collider->shared_from_this();
        auto holdB = b->collider->shared_from_this();
        Collider& ca = *a->collider;
        Collider& cb = *b->collider;
        Deliver(key, a, [&](Component& c) { (c.*call)(cb); });
        // Side a's handlers may have removed either collider, so the pair is looked up again
        // before side b hears.
        if (CollidersOf(key, a, b)) Deliver(key, b, [&](Component& c) { (c.*call)(ca); });
    };
    // With (1,2), (1,3) before and (1,3), (2,4) now, (2,4) enters, then (1,3) stays, then (1,2)
    // exits.
    for (const PairKey& key : now)
        if (!std::binary_search(before.begin(), before.end(), key))
            deliverTrigger(key, &Component::OnTriggerEnter);
    for (const PairKey& key : now)
        if (std::binary_search(before.begin(), before.end(), key))
            deliverTrigger(key, &Component::OnTriggerStay);
    // A pair that ended because a collider was removed fails the lookup and gets no exit call.
    for (const PairKey& key : before)
        if (!std::binary_search(now.begin(), now.end(), key))
            deliverTrigger(key, &Component::OnTriggerExit);
}

void PhysicsWorld::Impl::CallCollisionEnter(const std::vector<NewCollision>& collisions) {
    for (const NewCollision& nc : collisions) {
        ColliderRec *a = nullptr, *b = nullptr;
        // A trigger handler or an earlier collision call may have removed a collider; then neither
        // side hears of the pair.
        if (!CollidersOf(nc.key, a, b)) continue;
        Deliver(nc.key, a, [&](Component& c) { c.OnCollisionEnter(nc.forA); });
        if (CollidersOf(nc.key, a, b))
            Deliver(nc.key, b, [&](Component& c) { c.OnCollisionEnter(nc.forB); });
    }
}

}  // namespace engine
