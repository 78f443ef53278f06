#pragma once
// Colliders: the shapes an object has in the physics world. A collider takes
// part while it is enabled on an object active in the hierarchy (OnEnable
// adds it, OnDisable and destruction remove it, so removed colliders raise no
// further calls). It belongs to the nearest Rigidbody on its object or an
// ancestor (attachedRigidbody); without one it is static. Shapes follow the
// transform's scale. A trigger reports overlaps instead of colliding.
// Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Bounds.h"

namespace engine {

class Rigidbody;

/// The world's record of a component while it takes part; never copied.
class PhysicsHandle {
public:
    PhysicsHandle() = default;
    PhysicsHandle(const PhysicsHandle&) {}
    PhysicsHandle& operator=(const PhysicsHandle&) { return *this; }
    void* record = nullptr;
};

/// A collider's shape in its object's local space (before scale).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, ConvexHull };
    Kind kind = Kind::Box;
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};                         // box
    float radius = 0.5f;                           // sphere, capsule
    float height = 2.0f;                           // capsule, caps included
    int direction = 1;                             // capsule axis: 0 x, 1 y, 2 z
    const std::vector<Vector3>* points = nullptr;  // convex hull
};

class Collider : public Component {
public:
    [[nodiscard]] bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// The body this collider moves with; empty for a static collider or
    /// while the collider is not in the world.
    [[nodiscard]] Ref<Rigidbody> attachedRigidbody() const;
    /// World-space box around the shape; empty while not in the world.
    [[nodiscard]] Bounds bounds() const;
    /// The point of the shape nearest to `position` (itself when inside);
    /// `position` while not in the world.
    [[nodiscard]] Vector3 ClosestPoint(const Vector3& position) const;

    [[nodiscard]] virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Describer& d) override;

    Collider() = default;
    Collider(const Collider&) = default;
    ~Collider() override;

    // ---- engine use ----
    [[nodiscard]] PhysicsHandle& PhysicsHandle_() { return handle_; }
    [[nodiscard]] const PhysicsHandle& PhysicsHandle_() const { return handle_; }
    [[nodiscard]] virtual bool IsCharacterController() const { return false; }

protected:
    /// Shape fields changed: the world rebuilds the shape before it next runs.
    void ShapeChanged();

private:
    bool isTrigger_ = false;
    PhysicsHandle handle_;
};

class BoxCollider final : public Collider {
public:
    [[nodiscard]] const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    [[nodiscard]] const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s);

    [[nodiscard]] ColliderShape Shape() const override;
    void Describe(Describer& d) override;

private:
    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
public:
    [[nodiscard]] const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    [[nodiscard]] float radius() const { return radius_; }
    void SetRadius(float r);

    [[nodiscard]] ColliderShape Shape() const override;
    void Describe(Describer& d) override;

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    [[nodiscard]] const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    [[nodiscard]] float radius() const { return radius_; }
    void SetRadius(float r);
    /// Full height, caps included; never less than twice the radius in effect.
    [[nodiscard]] float height() const { return height_; }
    void SetHeight(float h);
    /// Axis: 0 x, 1 y, 2 z.
    [[nodiscard]] int direction() const { return direction_; }
    void SetDirection(int axis);

    [[nodiscard]] ColliderShape Shape() const override;
    void Describe(Describer& d) override;

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

/// A convex hull of points in the object's local space. Only convex meshes
/// are simulated; a non-convex flag is read as convex, with a warning.
class MeshCollider final : public Collider {
public:
    [[nodiscard]] bool convex() const { return convex_; }
    void SetConvex(bool convex);
    [[nodiscard]] const std::vector<Vector3>& points() const { return points_; }
    void SetPoints(std::vector<Vector3> points);

    [[nodiscard]] ColliderShape Shape() const override;
    void Awake() override;
    void Describe(Describer& d) override;

private:
    bool convex_ = true;
    std::vector<Vector3> points_;
};

}  // namespace engine
