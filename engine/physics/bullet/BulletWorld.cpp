// The physics world on Bullet: its setup, its contact rules, its step and the
// calls on one body or collider. Contact rules (layers, ignored pairs, who may
// touch whom) are decided per step by the dispatcher, so a rule change applies
// at the next step without rebuilding broadphase pairs. BulletWorldImpl.h
// says where the other parts of the back end live.

#include "engine/physics/bullet/BulletWorldImpl.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using namespace bullet;

// ---- contact rules -----------------------------------------------------------------

namespace {

// Puts the smaller id first, so (7,3) and (3,7) share one key and callers may pass the colliders
// in either order.
std::pair<int, int> PairOf(const Collider& a, const Collider& b) {
    const int x = a.GetInstanceID(), y = b.GetInstanceID();
    return x < y ? std::pair{x, y} : std::pair{y, x};
}

// A trigger object attached to a body resolves to that body; null means the side has no body at
// all.
BodyRec* BodyOf(const Side& s) {
    return s.body ? s.body : (s.collider ? s.collider->body : nullptr);
}
// Needs a side with a body or a collider, which ShouldInteract checks before calling.
GameObject* OwnerOf(const Side& s) {
    return s.body ? s.body->go : s.collider->go;
}
bool Movable(const Side& s) {
    return BodyOf(s) || (s.collider && s.collider->controller);
}
bool IsTrigger(const Side& s) {
    return s.collider && s.collider->trigger;
}
// Looks at the body's own object only, so a trigger riding on a dynamic body does not count as
// dynamic here.
bool IsDynamicBody(const Side& s) {
    return s.body && s.body->dynamic();
}

// The answer covers two whole objects, so it is true only if every collider pair between them is
// ignored. A body with two solids against one collider needs both pairs in the set.
bool PairIgnored(const Rules& rules, const Side& a, const Side& b) {
    // Returns before any collider list is built, since this runs for many pairs each step.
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
    // Parts of one body do not interact, which includes its solids against its own triggers.
    if (ba && ba == BodyOf(b)) return false;
    if (!Movable(a) && !Movable(b)) return false;
    if (IsTrigger(a) || IsTrigger(b)) {
        // Two triggers need a body on at least one side; a controller alone is not enough here.
        if (IsTrigger(a) && IsTrigger(b) && !BodyOf(a) && !BodyOf(b)) return false;
    } else if (!IsDynamicBody(a) && !IsDynamicBody(b)) {
        return false;
    }
    const int la = OwnerOf(a)->layer(), lb = OwnerOf(b)->layer();
    // Layer b is a bit in layer a's mask, so layer 3 tests the value 8. Only a's row is read, and
    // the order of the pair is not fixed, so the matrix must be symmetric.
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
    // A collider side stands for one collider, already looked at above. A body side stands for all
    // its solids, which may sit on other objects with listeners of their own.
    if (!s.body) return false;
    for (const ColliderRec* solid : b->solids)
        if (solid->go != b->go && HearsTriggers(*solid->go)) return true;
    return false;
}

}  // namespace

namespace bullet {

// Adds one saving to ShouldInteract: a trigger pair nobody listens to is dropped before its
// contacts are computed. Solid pairs matter with or without listeners.
bool PairMatters(const Rules& rules, const btCollisionObject* oa, const btCollisionObject* ob) {
    if (!ShouldInteract(rules, oa, ob)) return false;
    const Side a = SideOf(oa), b = SideOf(ob);
    if (!IsTrigger(a) && !IsTrigger(b)) return true;
    return SideHearsTriggers(a) || SideHearsTriggers(b);
}

bool RuleDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    return btCollisionDispatcher::needsCollision(a, b) && PairMatters(rules_, a, b);
}

// Asks ShouldInteract and not PairMatters, because whether someone listens has no bearing on a
// push. Bullet's own test drops objects flagged as having no contact response.
bool RuleDispatcher::needsResponse(const btCollisionObject* a, const btCollisionObject* b) {
    return btCollisionDispatcher::needsResponse(a, b) && ShouldInteract(rules_, a, b);
}

// Refills one shared vector on each call, so the returned reference holds its contents only until
// the next call.
const std::vector<btRigidBody*>& SteppedWorld::Simulated() {
    simulated_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (!m_nonStaticRigidBodies[i]->isStaticOrKinematicObject())
            simulated_.push_back(m_nonStaticRigidBodies[i]);
    // Sorting by world index restores the order of the object list, which the island numbering
    // follows.
    std::sort(simulated_.begin(), simulated_.end(), [](const btRigidBody* a, const btRigidBody* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    return simulated_;
}

void SteppedWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    // The index must be taken before the push: with five objects present, the new one gets index
    // 5.
    object->setWorldArrayIndex(m_collisionObjects.size());
    m_collisionObjects.push_back(object);
    btVector3 lo, hi;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
    // The same margin updateSingleAabb adds. An object that stays put may not have its bounds
    // refreshed later, so it needs the margin from the start to pair with close neighbours.
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold,
                           gContactBreakingThreshold);
    object->setBroadphaseHandle(getBroadphase()->createProxy(
        lo - margin, hi + margin, object->getCollisionShape()->getShapeType(), object, group, mask,
        m_dispatcher1));
}

// Walks simulated bodies only. Kinematic ones keep their bounds until someone updates them, as
// Step does after a MoveBody.
void SteppedWorld::updateAabbs() {
    // A body without solids has nothing to find in the broadphase.
    for (btRigidBody* body : Simulated())
        if (body->isActive() &&
            !static_cast<const BodyRec*>(body->getUserPointer())->solids.empty())
            updateSingleAabb(body);
}

void SteppedWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isKinematicObject() && body->getActivationState() != ISLAND_SLEEPING)
            SaveKinematicState(*body, timeStep);
    }
}

// Bullet derives a kinematic body's velocities from its last two poses, and
// finds a small turn even between equal ones; a body standing still (most
// of a level's animated characters, most steps) gets the very values it got
// the step before, without the derivation.
void SteppedWorld::SaveKinematicState(btRigidBody& body, btScalar timeStep) {
    // Relies on each rigid body's user pointer being its BodyRec.
    auto& rec = *static_cast<BodyRec*>(body.getUserPointer());
    const btTransform& pose = body.getWorldTransform();
    // Bullet stores the pose of the last save as the interpolation transform, so equality means no
    // move since then.
    const bool still = pose == body.getInterpolationWorldTransform();
    // Velocities are a pose change divided by the step, so the stored values hold only for the
    // same step length and pose.
    if (still && rec.stillKnown && timeStep == rec.stillStep && pose == rec.stillPose) {
        body.setLinearVelocity(rec.stillLinear);
        body.setAngularVelocity(rec.stillAngular);
        // Bullet's derivation writes the interpolation velocities too, so the shortcut has to set
        // both pairs.
        body.setInterpolationLinearVelocity(rec.stillLinear);
        body.setInterpolationAngularVelocity(rec.stillAngular);
        return;
    }
    body.saveKinematicState(timeStep);
    // A moving step clears the flag. After a move, the first standing step derives and stores the
    // values, and the second one reuses them.
    rec.stillKnown = still;
    if (!still) return;
    rec.stillPose = pose;
    rec.stillStep = timeStep;
    rec.stillLinear = body.getLinearVelocity();
    rec.stillAngular = body.getAngularVelocity();
}

// Bullet's island pass numbers the simulated objects in object-list order,
// unites those touching, and marks every other object as in no island. Here
// the others keep the marks they were made with (island -1; a negative
// companion) and only kinematic bodies, which may have been simulated
// before, are marked again. Constraints and predictive contacts, which this
// world does not use, are left to Bullet's own pass.
void SteppedWorld::calculateSimulationIslands() {
    if (m_constraints.size() > 0 || m_predictiveManifolds.size() > 0) {
        btDiscreteDynamicsWorld::calculateSimulationIslands();
        return;
    }
    const std::vector<btRigidBody*>& simulated = Simulated();
    const int count = static_cast<int>(simulated.size());
    // Each tag must equal the body's slot in the union-find, because findUnions unites pairs by
    // their tags.
    for (int i = 0; i < count; ++i) {
        simulated[static_cast<std::size_t>(i)]->setIslandTag(i);
        simulated[static_cast<std::size_t>(i)]->setCompanionId(-1);
        simulated[static_cast<std::size_t>(i)]->setHitFraction(1);
    }
    btSimulationIslandManager& islands = *getSimulationIslandManager();
    islands.initUnionFind(count);
    islands.findUnions(getDispatcher(), this);
    btUnionFind& unions = islands.getUnionFind();
    for (int i = 0; i < count; ++i) {
        btRigidBody* body = simulated[static_cast<std::size_t>(i)];
        // Bodies in one group get the same root as tag: if 0 and 1 touch and 2 is apart, 0 and 1
        // share a tag and 2 keeps its own.
        body->setIslandTag(unions.find(i));
        // Bullet's island building reads m_sz as an index into the world's object list, so the
        // group size is overwritten. Later find calls are unaffected, as they follow the ids.
        unions.getElement(i).m_sz = body->getWorldArrayIndex();
        body->setCompanionId(-1);
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isKinematicObject()) continue;
        body->setIslandTag(-1);
        body->setCompanionId(-2);
        body->setHitFraction(1);
    }
}

// Asked when the broadphase forms a pair, which is then kept. Layers and ignored pairs may change
// while a pair lives, so they are not tested here.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const Side a = SideOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Side b = SideOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if ((!a.collider && !a.body) || (!b.collider && !b.body)) return false;
    // A body without solids has nothing to touch with (its triggers are objects of their own).
    if ((a.body && a.body->solids.empty()) || (b.body && b.body->solids.empty())) return false;
    const BodyRec* ba = BodyOf(a);
    if (ba && ba == BodyOf(b)) return false;
    return Movable(a) || Movable(b);
}

}  // namespace bullet

// ---- the world ---------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsSettings s)
    : settings(std::move(s)),
      rules{&settings, &ignored},
      dispatcher(&config, rules),
      overlapOnly(dispatcher, config),
      world(&dispatcher, &broadphase, &solver, &config) {
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    // With this off, Bullet does not recompute the bounds of static objects each step.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(ToBt(settings.gravity));
}

PhysicsWorld::Impl::~Impl() {
    // Observers are unhooked first, so no transform is left reporting to a follower that is about
    // to be destroyed.
    for (auto& entry : followers) entry.second->tf.SetPoseObserver(nullptr);
    for (auto& b : bodies) {
        world.removeRigidBody(b->body.get());
        // The component may outlive the world, so its handle must not keep pointing at a freed
        // record.
        b->rb->PhysicsHandle_().record = nullptr;
    }
    for (auto& c : colliders) {
        // Some colliders have no object of their own, so there is nothing to take out of the world
        // for them.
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

// ---- bodies ------------------------------------------------------------------------

Vector3 PhysicsWorld::Velocity(const Rigidbody& rb) const {
    // Without a record in the world, the value stored on the component is returned instead.
    const BodyRec* b = RecOf(rb);
    return b ? FromBt(b->body->getLinearVelocity()) : rb.storedVelocity();
}

void PhysicsWorld::SetVelocity(Rigidbody& rb, const Vector3& v) {
    BodyRec* b = RecOf(rb);
    if (!b || !b->dynamic()) return;
    // The factor removes locked axes: (2,3,4) with factor (1,0,1) becomes (2,0,4).
    b->body->setLinearVelocity(ToBt(v) * b->body->getLinearFactor());
    // Setting a velocity does not wake a body in Bullet, and a sleeping one would not move.
    b->body->activate(true);
}

Vector3 PhysicsWorld::AngularVelocity(const Rigidbody& rb) const {
    const BodyRec* b = RecOf(rb);
    return b ? FromBt(b->body->getAngularVelocity()) : rb.storedAngularVelocity();
}

// Same rules as SetVelocity: ignored unless the body is dynamic, locked axes removed, and the body
// woken.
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
    // Bullet wants the lever arm from the centre of mass, while `at` is a world point. Without a
    // point, the central calls add no spin.
    const btVector3 rel = at ? ToBt(*at) - body.getCenterOfMassPosition() : btVector3(0, 0, 0);
    const btScalar mass = rb.mass();
    // Forces build up until the next step, while impulses change the velocity at once. The two
    // modes that ignore mass multiply by it first, since Bullet divides by it: an acceleration of
    // 3 on mass 4 becomes a force of 12.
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
    // Bullet multiplies a torque by the inverse inertia, so multiplying by the inertia first makes
    // `t` come out as the angular acceleration itself.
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

// Only notes the target; Step applies it. A null part leaves any earlier target for that part in
// place, and a later call replaces an earlier one.
void PhysicsWorld::MoveBody(Rigidbody& rb, const Vector3* position, const Quaternion* rotation) {
    BodyRec* b = RecOf(rb);
    if (!b) return;
    if (position) b->movePosition = *position;
    if (rotation) b->moveRotation = rotation->normalized();
}

Vector3 PhysicsWorld::BodyPosition(const Rigidbody& rb) const {
    const BodyRec* b = RecOf(rb);
    if (!b) return rb.transform().position();
    // Bullet's pose sits at the centre of mass, so the offset is undone to get back to the
    // object's origin. The rotation below needs no such step.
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
        // Velocities are cleared so that the body does not carry on with its old motion when it is
        // woken.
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

// Takes the smallest distance over the body's solids and triggers. A point inside one has a
// negative distance and is returned as is. If nothing can be measured, the result is false and
// `out` is untouched.
bool PhysicsWorld::ClosestPointOnBody(const Rigidbody& rb, const Vector3& position,
                                      Vector3& out) const {
    impl_->Sync();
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
    impl_->Sync();
    const ColliderRec* r = RecOf(c);
    if (!r) return {};
    btVector3 lo, hi;
    // Computed from the collider's current pose, not read from the broadphase, whose boxes carry
    // an added contact margin.
    r->shape->getAabb(WorldOfCollider(*r), lo, hi);
    return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

Vector3 PhysicsWorld::ClosestPoint(const Collider& c, const Vector3& position) const {
    impl_->Sync();
    const ColliderRec* r = RecOf(c);
    if (!r) return position;
    // Starts as the query point, so a shape DistanceTo cannot measure gives that point back.
    btVector3 nearest = ToBt(position);
    if (Inside(*r, nearest)) return position;
    DistanceTo(*r, ToBt(position), &nearest);
    return FromBt(nearest);
}

// ---- step --------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    auto& im = *impl_;
    // A zero or negative step does nothing at all: no sync, no contact calls, and move targets
    // stay waiting.
    if (dt <= 0) return;
    im.Sync();
    for (auto& rec : im.bodies) {
        BodyRec& b = *rec;
        btRigidBody& body = *b.body;
        if (b.movePosition || b.moveRotation) {
            // The offset is taken off, the requested parts are replaced and the offset is put
            // back, so a move with only a position keeps the rotation.
            btTransform pose = body.getCenterOfMassTransform() * ComOffset(b).inverse();
            if (b.movePosition) pose.setOrigin(ToBt(*b.movePosition));
            if (b.moveRotation) pose.setRotation(ToBt(*b.moveRotation));
            // A dynamic body is placed there, its last pose included. A kinematic body's last pose
            // is left alone, so that saveKinematicState can derive a velocity from the difference
            // and the body can push others.
            if (b.dynamic())
                body.setCenterOfMassTransform(pose * ComOffset(b));
            else
                body.setWorldTransform(pose * ComOffset(b));
            // Must be awake: a sleeping kinematic body is skipped by saveKinematicState and would
            // get no velocity from the move.
            body.activate(true);
            im.world.updateSingleAabb(&body);
        }
        if (b.dynamic() && body.isActive()) {
            // Dividing slows the body without ever reversing it, however large the drag: with drag
            // 1 and a step of 0.02, a speed of 10 becomes about 9.8.
            if (b.rb->drag() > 0)
                body.setLinearVelocity(body.getLinearVelocity() / (1 + b.rb->drag() * dt));
            if (b.rb->angularDrag() > 0)
                body.setAngularVelocity(body.getAngularVelocity() / (1 + b.rb->angularDrag() * dt));
        }
        // Taken after drag and before the solver changes the velocity through contacts.
        b.velocityBeforeStep = FromBt(body.getLinearVelocity());
    }
    // Zero substeps makes Bullet run one step of exactly dt, with no leftover time carried over or
    // interpolated.
    im.world.stepSimulation(dt, 0, dt);
    im.Rebalance();  // leaves at rest have moved into the broadphase's tree of static ones
    // What rides on the bodies written back (their triggers) follows at the
    // next sync: calls made now see the world through queries, which sync.
    im.WriteBack();
    // Comes after the write-back, so listeners read transforms that already match this step.
    im.DeliverContacts();
}

// ---- rules and world ---------------------------------------------------------------

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    auto& im = *impl_;
    // Both colliders must be in the world to change a rule, while GetIgnoreCollision is a plain
    // lookup by id and needs no record.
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
    // Bullet's own call passes the new gravity on to active bodies only. Without this loop, a
    // sleeping body would wake up and fall by the old value.
    for (auto& b : im.bodies)
        if (b->dynamic() && b->rb->useGravity()) b->body->setGravity(ToBt(g));
}

}  // namespace engine
