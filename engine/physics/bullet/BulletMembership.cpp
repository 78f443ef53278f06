// Colliders and bodies joining and leaving the world, and the sync that
// keeps them where their transforms are: before queries and steps it pushes
// transform writes in, after a step it writes simulated poses back. Each
// transform with records has a follower that lists them when its pose moves,
// so a sync visits what moved and nothing else. A collider joins, and takes
// a new shape, at the next sync: setters that come in a row cost one rebuild.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/bullet/BulletWorldImpl.h"

namespace engine {

using namespace bullet;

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
    r.joined = true;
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
    Settle(*r.tf, r.moved);
    world.addCollisionObject(r.object.get());
    if (r.body) r.body->triggers.push_back(&r);
}

void PhysicsWorld::Impl::Detach(ColliderRec& r, bool rebuild) {
    if (!r.joined) return;
    r.joined = false;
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

void PhysicsWorld::Impl::RebuildBody(BodyRec& b, bool wake) {
    btRigidBody& body = *b.body;
    const bool inWorld = body.isInWorld();
    const int activation = body.getActivationState();
    const btScalar stillFor = body.getDeactivationTime();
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
        Settle(*s.tf, s.moved);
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
    Settle(*b.tf, b.moved);
    world.addRigidBody(&body);
    if (kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        if (wake || !inWorld || activation == DISABLE_DEACTIVATION) {
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0);
        } else {
            body.forceActivationState(activation);
            body.setDeactivationTime(stillFor);
        }
        body.setGravity(b.rb->useGravity() ? ToBt(settings.gravity) : btVector3(0, 0, 0));
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
    }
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
    r.parent = r.tf->parent();
    r.reshape = true;  // its shape is built when it joins
    c.PhysicsHandle_().record = &r;
    im.bySeq[r.seq] = &r;
    r.slot = im.colliders.size();
    im.colliders.push_back(std::move(rec));
    im.Follow(*r.tf).colliders.push_back(&r);
    // It joins the world at the next sync, with the shape its setters have
    // given it by then (a new collider is often resized and made a trigger
    // at once). A body gaining a solid wakes now, as when it is rebuilt.
    if (r.body && !r.trigger) im.Wake(*r.body);
    im.Moved(r);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    auto& im = *impl_;
    ColliderRec* r = RecOf(c);
    if (!r) return;
    im.Detach(*r, true);
    im.ForgetPairs(*r);
    im.bySeq.erase(r->seq);
    c.PhysicsHandle_().record = nullptr;
    if (r->queued) std::erase(im.movedColliders, r);
    std::erase(im.followers.at(r->tf)->colliders, r);
    im.Unfollow(*r->tf);
    // Order does not matter here: the sync goes by sequence number.
    auto& last = im.colliders.back();
    last->slot = r->slot;
    std::swap(im.colliders[r->slot], last);
    im.colliders.pop_back();
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    // Setters often come in a row (size, then trigger): the next sync
    // rebuilds once.
    if (ColliderRec* r = RecOf(c)) impl_->ShapeChanged(*r);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    auto& im = *impl_;
    if (RecOf(rb)) return;
    auto rec = std::make_unique<BodyRec>();
    BodyRec& b = *rec;
    b.rb = &rb;
    b.tf = &rb.transform();
    b.go = rb.gameObject().get();
    b.seq = im.nextBodySeq++;
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, b.compound.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyObject);
    b.body->setUserPointer(&b);
    rb.PhysicsHandle_().record = &b;
    im.bodies.push_back(std::move(rec));
    im.Follow(*b.tf).body = &b;
    // Colliders already in the world below this object now move with it.
    for (auto& collider : rb.GetComponentsInChildren<Collider>()) {
        ColliderRec* r = RecOf(*collider);
        if (!r || r->controller || im.FindBody(*r->tf) != &b) continue;
        if (!r->joined) {
            r->body = &b;
            continue;
        }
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
    // Its colliders join again at the next sync, static or with the body
    // above (often they leave with it, as their object is torn down).
    std::vector<ColliderRec*> attached = b->solids;
    attached.insert(attached.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderRec* r : attached) {
        im.Detach(*r, false);
        im.Moved(*r);
    }
    for (ColliderRec* r : im.movedColliders) {
        if (r->joined || r->body != b) continue;
        r->body = im.FindBody(*r->tf);
        if (r->body && !r->trigger) im.Wake(*r->body);
    }
    if (b->queued) std::erase(im.movedBodies, b);
    im.followers.at(b->tf)->body = nullptr;
    im.Unfollow(*b->tf);
    std::erase_if(im.bodies, [b](const auto& p) { return p.get() == b; });
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (BodyRec* b = RecOf(rb)) impl_->RebuildBody(*b);
}

// ---- sync --------------------------------------------------------------------------

PhysicsWorld::Impl::Follower& PhysicsWorld::Impl::Follow(Transform& t) {
    auto& follower = followers[&t];
    if (!follower) {
        follower = std::make_unique<Follower>(*this, t);
        t.SetPoseObserver(follower.get());
    }
    return *follower;
}

void PhysicsWorld::Impl::Unfollow(Transform& t) {
    const auto it = followers.find(&t);
    if (it == followers.end() || !it->second->colliders.empty() || it->second->body) return;
    t.SetPoseObserver(nullptr);
    followers.erase(it);
}

void PhysicsWorld::Impl::Follower::PoseMoved(Transform&) {
    for (ColliderRec* r : colliders) world.Moved(*r);
    if (body) world.Moved(*body);
}

namespace {

/// Puts a record on the list for the next sync, once.
template <class Rec>
void Queue(Rec& r, std::vector<Rec*>& list) {
    if (r.queued) return;
    r.queued = true;
    list.push_back(&r);
}

}  // namespace

void PhysicsWorld::Impl::Moved(ColliderRec& r) {
    r.moved = true;
    Queue(r, movedColliders);
}

void PhysicsWorld::Impl::ShapeChanged(ColliderRec& r) {
    // A body that gains or loses a solid wakes now, as when it is rebuilt.
    const bool solid = r.joined ? !r.object : !r.trigger;
    if (r.body && (solid || (!r.controller && !r.collider->isTrigger()))) Wake(*r.body);
    r.reshape = true;
    Moved(r);
}

void PhysicsWorld::Impl::Moved(BodyRec& b) {
    b.moved = true;
    Queue(b, movedBodies);
}

void PhysicsWorld::Impl::Wake(BodyRec& b) {
    if (!b.dynamic() || !b.body->isInWorld()) return;
    b.body->forceActivationState(ACTIVE_TAG);
    b.body->setDeactivationTime(0);
}

void PhysicsWorld::Impl::SyncBody(BodyRec& b) {
    bool bodyMoved = false;
    if (b.moved) {
        const btTransform comWorld = BodyPose(b) * ComOffset(b);
        Settle(*b.tf, b.moved);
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
        if (!s->moved) continue;
        Settle(*s->tf, s->moved);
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
    // A body without solids has nothing to find in the broadphase.
    if ((bodyMoved || childMoved) && !b.solids.empty()) world.updateSingleAabb(b.body.get());
}

void PhysicsWorld::Impl::SyncCollider(ColliderRec& r) {
    if (!r.object || !r.moved) return;
    Settle(*r.tf, r.moved);
    if (!(r.tf->lossyScale() == r.scale)) {
        Detach(r, false);
        r.shape = BuildShape(r);
        Attach(r, false);
        return;
    }
    r.object->setWorldTransform(ShapeWorld(r));
    world.updateSingleAabb(r.object.get());
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::Reshape(ColliderRec& r) {
    r.reshape = false;
    r.trigger = !r.controller && r.collider->isTrigger();
    return std::exchange(r.shape, BuildShape(r));
}

void PhysicsWorld::Impl::JoinOrRebuild(const std::vector<ColliderRec*>& moved) {
    // Each body whose solids change is rebuilt once, at the end; the calls
    // that changed it woke it already, so it stays as awake as it is now.
    std::vector<BodyRec*> rebuild;
    auto touch = [&](BodyRec* b) {
        if (b && std::find(rebuild.begin(), rebuild.end(), b) == rebuild.end())
            rebuild.push_back(b);
    };
    // Compounds point at the old shapes until their bodies are rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    for (ColliderRec* r : moved) {
        if (r->joined && !r->reshape) continue;
        if (r->joined) {
            if (!r->object) touch(r->body);
            Detach(*r, false);
        } else if (!r->controller && r->tf->parent() != r->parent) {
            r->body = FindBody(*r->tf);  // re-parented since it was added
        }
        if (r->reshape) retired.push_back(Reshape(*r));
        Attach(*r, false);
        if (!r->object) touch(r->body);
    }
    for (BodyRec* b : rebuild) RebuildBody(*b, false);
}

void PhysicsWorld::Impl::Reattach(ColliderRec& r) {
    r.parent = r.tf->parent();
    BodyRec* now = FindBody(*r.tf);
    if (now == r.body) return;
    Detach(r, true);
    r.body = now;
    Attach(r, true);
}

void PhysicsWorld::Impl::Rebalance() {
    // Leaves join a broadphase tree one at a time, and a batch in order (a
    // level's props as they load, or as they settle into the tree of
    // objects at rest) leaves it deep; queries and updates then visit far
    // more nodes than in a balanced tree.
    for (int set = 0; set < 2; ++set) {
        btDbvt& tree = broadphase.m_sets[set];
        int& balanced = balancedLeaves[static_cast<std::size_t>(set)];
        balanced = std::min(balanced, tree.m_leaves);
        if (tree.m_leaves - balanced < std::max(kRebalanceBatch, balanced / 4)) continue;
        tree.optimizeTopDown(kBottomUpLeaves);
        balanced = tree.m_leaves;
    }
}

void PhysicsWorld::Impl::SyncMoved() {
    // In the order they joined, as a walk over every record would go.
    std::vector<ColliderRec*>& moved = syncingColliders;
    moved.swap(movedColliders);
    std::sort(moved.begin(), moved.end(),
              [](const ColliderRec* a, const ColliderRec* b) { return a->seq < b->seq; });
    JoinOrRebuild(moved);
    // Re-parented colliders may belong to another body now.
    for (ColliderRec* r : moved)
        if (r->moved && !r->controller && r->tf->parent() != r->parent) Reattach(*r);
    // A body whose solid moved updates its compound.
    for (ColliderRec* r : moved)
        if (r->moved && !r->object && r->body) Queue(*r->body, movedBodies);
    std::vector<BodyRec*>& bodiesMoved = syncingBodies;
    bodiesMoved.swap(movedBodies);
    std::sort(bodiesMoved.begin(), bodiesMoved.end(),
              [](const BodyRec* a, const BodyRec* b) { return a->seq < b->seq; });
    for (BodyRec* b : bodiesMoved) {
        b->queued = false;
        SyncBody(*b);
    }
    for (ColliderRec* r : moved) {
        r->queued = false;
        SyncCollider(*r);
    }
    moved.clear();
    bodiesMoved.clear();
    Rebalance();
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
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
        // The pose came from the body: no need to push it back. Reading it
        // again hears the next write.
        Settle(*b.tf, b.moved);
        for (ColliderRec* s : b.solids) Settle(*s->tf, s->moved);
    }
}

}  // namespace engine
