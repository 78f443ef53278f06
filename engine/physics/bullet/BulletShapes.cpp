// Collider shapes: building one at its transform's scale, its volume for the
// body's centre of mass, and the point tests the queries and closest-point
// calls use.

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/bullet/BulletWorldImpl.h"

namespace engine::bullet {

namespace {

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

// Reads the measures BuildShape stored in the record, so that must have run first. Half extents of
// 1, 2 and 3 give 48; a capsule adds its cylinder to one whole sphere for the two caps.
btScalar Volume(const ColliderRec& r) {
    constexpr btScalar kPi = 3.14159265f;
    switch (r.kind) {
        case ColliderShape::Kind::Box:
            return 8 * r.halfExtents.x() * r.halfExtents.y() * r.halfExtents.z();
        case ColliderShape::Kind::Sphere:
            return 4.0f / 3.0f * kPi * r.radius * r.radius * r.radius;
        case ColliderShape::Kind::Capsule:
            return kPi * r.radius * r.radius * (2 * r.halfSegment + 4.0f / 3.0f * r.radius);
        // A hull is measured by its bounding box, which overstates the volume of one that tapers
        // or is rounded.
        case ColliderShape::Kind::ConvexHull: {
            btVector3 lo, hi;
            r.shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 d = hi - lo;
            return d.x() * d.y() * d.z();
        }
    }
    return 0;
}

// Compares strictly, so a point exactly on a box, sphere or capsule surface counts as outside. The
// point is moved into the collider's frame, while scale is already part of the stored measures.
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
            // With half segment 1 and radius 0.5, a point 1.3 along the axis clamps to 1. At 0.1
            // off the axis it is inside (0.09 + 0.01 < 0.25), at 0.45 off it is outside (0.09 +
            // 0.2025).
            q[r.axis] = std::max(-r.halfSegment, std::min(r.halfSegment, p[r.axis]));
            return (p - q).length2() < r.radius * r.radius;
        }
        case ColliderShape::Kind::ConvexHull: {
            const btConvexShape* convex = r.convex();
            if (!convex) return false;
            btGjkEpaSolver2::sResults res;
            // The solver applies the transform itself, so it takes the world point and not the
            // local `p`.
            return btGjkEpaSolver2::SignedDistance(point, 0, convex, t, res) < 0;
        }
    }
    return false;
}

/// Distance from `point` to the shape (negative inside) and the nearest surface point.
btScalar DistanceTo(const ColliderRec& r, const btVector3& point, btVector3* nearest) {
    const btConvexShape* convex = r.convex();
    // The huge value stands for no distance: ClosestPointOnBody skips such a shape, and `nearest`
    // keeps what the caller put in it.
    if (!convex) return BT_LARGE_FLOAT;
    btGjkEpaSolver2::sResults res;
    const btScalar d = btGjkEpaSolver2::SignedDistance(point, 0, convex, WorldOfCollider(r), res);
    // Inside the shape, the nearest point handed back is the query point itself, not one on the
    // surface.
    if (nearest) *nearest = d < 0 ? point : res.witnesses[0];
    return d;
}

// Besides returning the shape, which the caller owns, this fills the record's kind, centre, scale
// and measures, on which Volume and Inside depend.
std::unique_ptr<btCollisionShape> BuildShape(ColliderRec& r) {
    const ColliderShape s = r.collider->Shape();
    const Vector3 sc = Abs(r.tf->lossyScale());
    // The signed scale is kept next to the absolute one: sizes must be positive, but hull points
    // need the sign to be mirrored.
    r.scale = r.tf->lossyScale();
    r.kind = s.kind;
    r.center = s.center;
    const float maxScale = std::max({sc.x, sc.y, sc.z});
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3 he = Vector3::Scale(Abs(s.size), sc) * 0.5f;
            r.halfExtents = ToBt(he);
            auto box = std::make_unique<btBoxShape>(r.halfExtents);
            // Bullet's box keeps its margin inside the half extents, so a thin box needs a smaller
            // one: a smallest half extent of 0.05 gives 0.01, and from 0.2 upwards it is 0.04.
            box->setMargin(std::min(0.04f, 0.2f * std::min({he.x, he.y, he.z})));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale
            // (1,2,3) becomes 1.5.
            r.radius = std::fabs(s.radius) * maxScale;
            return std::make_unique<btSphereShape>(r.radius);
        case ColliderShape::Kind::Capsule: {
            r.axis = s.direction;
            const float radial = std::max(sc[(r.axis + 1) % 3], sc[(r.axis + 2) % 3]);
            r.radius = std::fabs(s.radius) * radial;
            // A height below the diameter would make the segment negative. Height 1 with radius 1
            // is raised to 2, leaving half segment 0, a plain sphere.
            const float height = std::max(std::fabs(s.height) * sc[r.axis], 2 * r.radius);
            r.halfSegment = height * 0.5f - r.radius;
            // Bullet measures a capsule between its cap centres, without the caps: height 2 and
            // radius 0.5 give a segment of 1.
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
            // The points were added without updating the bounds, so they are computed once here,
            // after the last one.
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            return hull;
        }
    }
    return std::make_unique<btSphereShape>(0.0f);
}

}  // namespace engine::bullet
