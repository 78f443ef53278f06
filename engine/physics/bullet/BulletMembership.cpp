// Colliders and bodies joining and leaving the world, and the sync that
// keeps them where their transforms are: before queries and steps it pushes
// transform writes in, after a step it writes simulated poses back.

#include <algorithm>
#include <set>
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

// ---- sync --------------------------------------------------------------------------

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

}  // namespace engine
