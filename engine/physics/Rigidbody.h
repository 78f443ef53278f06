#pragma once
// Rigidbody: makes its object (and the colliders on it and on descendants
// without a body of their own) move under physics. A dynamic body is moved by
// the simulation and writes its pose to the transform after each physics
// step; a kinematic body follows its transform (or MovePosition) and pushes
// dynamic bodies without being pushed. Settings and motion made while the
// body is not in the world apply when it joins. Main thread only.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

constexpr auto EnumNames(ForceMode) {
    return std::array{EnumEntry<ForceMode>{ForceMode::Force, "Force"},
                      EnumEntry<ForceMode>{ForceMode::Impulse, "Impulse"},
                      EnumEntry<ForceMode>{ForceMode::VelocityChange, "VelocityChange"},
                      EnumEntry<ForceMode>{ForceMode::Acceleration, "Acceleration"}};
}

/// Freeze flags; combine with |.
enum class RigidbodyConstraints : std::int32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::int32_t>(a) |
                                             static_cast<std::int32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(flag)) ==
           static_cast<std::int32_t>(flag);
}

/// Pose smoothing for rendering; kept as a setting (headless draws nothing).
enum class RigidbodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };

constexpr auto EnumNames(RigidbodyInterpolation) {
    return std::array{
        EnumEntry<RigidbodyInterpolation>{RigidbodyInterpolation::None, "None"},
        EnumEntry<RigidbodyInterpolation>{RigidbodyInterpolation::Interpolate, "Interpolate"},
        EnumEntry<RigidbodyInterpolation>{RigidbodyInterpolation::Extrapolate, "Extrapolate"}};
}

class Rigidbody final : public Component {
public:
    // ---- settings ----
    [[nodiscard]] float mass() const { return mass_; }
    /// Clamped to at least 1e-7.
    void SetMass(float mass);
    [[nodiscard]] float drag() const { return drag_; }
    void SetDrag(float drag);
    [[nodiscard]] float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    [[nodiscard]] bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    [[nodiscard]] bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    [[nodiscard]] RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    [[nodiscard]] RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }
    /// Local to the object. Computed from the colliders until set.
    [[nodiscard]] Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    [[nodiscard]] Vector3 worldCenterOfMass() const;

    // ---- motion ----
    [[nodiscard]] Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    /// Radians per second, world axes.
    [[nodiscard]] Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    /// The body's pose (the transform's after each step).
    [[nodiscard]] Vector3 position() const;
    [[nodiscard]] Quaternion rotation() const;
    /// Moves the body to the pose during the next physics step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    /// Force: over the next step (N); Acceleration: mass-free; Impulse: at
    /// once (N s); VelocityChange: mass-free impulse. Kinematic bodies ignore
    /// forces; a sleeping body wakes.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// A torque about the body's own axes.
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// An explosion at `position`: the push falls linearly from full (the
    /// body's nearest collider point at the centre) to none at `radius`
    /// (radius 0: full at any distance). It points from the explosion, moved
    /// down by `upwardsModifier`, to the centre of mass, where it applies.
    void AddExplosionForce(float force, const Vector3& position, float radius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    [[nodiscard]] bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Describer& d) override;

    Rigidbody() = default;
    Rigidbody(const Rigidbody&) = default;
    ~Rigidbody() override;

    // ---- engine use ----
    [[nodiscard]] PhysicsHandle& PhysicsHandle_() { return handle_; }
    [[nodiscard]] const PhysicsHandle& PhysicsHandle_() const { return handle_; }
    [[nodiscard]] bool HasCenterOfMass() const { return hasCenterOfMass_; }
    [[nodiscard]] const Vector3& storedCenterOfMass() const { return centerOfMass_; }
    /// Motion set while outside the world, handed over when it joins.
    [[nodiscard]] const Vector3& storedVelocity() const { return velocity_; }
    [[nodiscard]] const Vector3& storedAngularVelocity() const { return angularVelocity_; }

private:
    void SettingsChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    Vector3 centerOfMass_{0, 0, 0};
    bool hasCenterOfMass_ = false;
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
    PhysicsHandle handle_;
};

}  // namespace engine
