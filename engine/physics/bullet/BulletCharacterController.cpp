// Character controllers: a move sweeps the controller's shape through the
// solid world, slides along what it meets, climbs steps no higher than the
// step offset and reports which sides it touched.

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/bullet/BulletWorldImpl.h"

namespace engine {

using namespace bullet;

namespace {

// Gap left in front of a hit surface, so that the next sweep doesn't start in contact with it.
constexpr btScalar kControllerClearance = 0.005f;

}  // namespace

CollisionFlags PhysicsWorld::MoveController(CharacterController& cc, const Vector3& motion) {
    auto& im = *impl_;
    // A collider joins the world at a sync, so one just added has no object to sweep until this
    // has run.
    im.Sync();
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
        CastHits hits(false);
        SweepQuery q(filter, from, 0, hits, r->object.get(), delta, true);
        im.world.convexSweepTest(shape, btTransform(rot, from), btTransform(rot, from + delta), q,
                                 0);
        const std::optional<Found>& nearest = hits.nearest();
        // With no hit, `normal` keeps the caller's value and the full length comes back, which the
        // loop reads as a free path.
        if (!nearest) return length;
        normal = nearest->normal;
        // A hit halfway along a 1 unit sweep allows 0.5 - 0.005 = 0.495. A hit nearer than the
        // clearance gives 0, so the controller is never pushed backwards.
        return std::max(btScalar(0), nearest->fraction * length - kControllerClearance);
    };

    // Compared with a normal's y: a 45 degree limit gives about 0.707, so a 30 degree slope
    // (0.866) is ground and a 60 degree one (0.5) is a side.
    const btScalar walkable = std::cos(cc.slopeLimit() * Mathf::Deg2Rad);
    const btVector3 start = r->object->getWorldTransform().getOrigin();
    btVector3 pos = start;
    btVector3 remaining = ToBt(motion);
    CollisionFlags flags = CollisionFlags::None;
    if (remaining.length() >= cc.minMoveDistance()) {
        // Each pass spends motion up to one surface and redirects the rest. What is left after the
        // fourth pass is dropped.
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
                // The projection below needs a unit normal: (0.8, 0.6, 0) is flattened and becomes
                // (1, 0, 0). A nearly vertical one has no direction left to normalize.
                if (normal.length2() > 1e-8f) normal.normalize();
                // A step no higher than stepOffset: go up, across, then down onto it.
                const btVector3 across(rest.x(), 0, rest.z());
                if (cc.stepOffset() > 0 && across.length2() > 1e-8f) {
                    btVector3 n(0, 0, 0);
                    // A low ceiling can make `up` less than the step offset.
                    const btScalar up = sweep(pos, btVector3(0, cc.stepOffset(), 0), n);
                    const btVector3 raised = pos + btVector3(0, up, 0);
                    const btScalar acrossLength = across.length();
                    const btScalar moved = sweep(raised, across, n);
                    // An obstacle taller than the raised shape can clear stops this sweep at once,
                    // and the move slides instead.
                    if (moved > 1e-3f) {
                        const btVector3 over = raised + across / acrossLength * moved;
                        btVector3 ground(0, 0, 0);
                        // Reaches slightly below the starting height. With `up` 0.3 and a step
                        // 0.105 below the raised shape, `down` is 0.1. If nothing walkable is met,
                        // `pos` is still unchanged and the move slides.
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
            // Removes the part heading into the surface: (0.3, 0, 0.4) against normal (-1, 0, 0)
            // leaves (0, 0, 0.4).
            rest -= normal * rest.dot(normal);
            remaining = rest;
        }
    }
    const Vector3 moved = FromBt(pos - start);
    Transform& tf = cc.transform();
    tf.SetPosition(tf.position() + moved);
    // The object takes the new pose now, not at the next sync, so later queries find it there.
    r->object->setWorldTransform(ShapeWorld(*r));
    im.world.updateSingleAabb(r->object.get());
    Settle(*r->tf, r->moved);
    const float dt = Time::deltaTime();
    // Velocity comes from the distance really covered, not the motion asked for: 0.1 units in 0.02
    // s is 5.
    cc.SetMoveResult(flags, dt > 0 ? moved / dt : Vector3::zero());
    return flags;
}

}  // namespace engine
