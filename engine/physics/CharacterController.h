#pragma once
// CharacterController: a capsule moved only by Move(), which slides along what
// it hits instead of passing through, climbs steps up to stepOffset and
// reports the ground below when the surface is no steeper than slopeLimit.
// It is not pushed by bodies; it counts as a body for trigger calls. The
// capsule stands upright in the object's space around `center`.

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

enum class CollisionFlags : std::uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint32_t>(a) |
                                       static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

class CharacterController final : public Collider {
public:
    /// Moves by `motion` (world units, not scaled by time) as far as the
    /// world allows; returns which sides touched something.
    CollisionFlags Move(const Vector3& motion);
    /// Grounded after the last Move.
    [[nodiscard]] bool isGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
    [[nodiscard]] CollisionFlags collisionFlags() const { return flags_; }
    /// The last Move's displacement over the frame's delta time.
    [[nodiscard]] const Vector3& velocity() const { return velocity_; }

    [[nodiscard]] const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    [[nodiscard]] float radius() const { return radius_; }
    void SetRadius(float r);
    [[nodiscard]] float height() const { return height_; }
    void SetHeight(float h);
    /// Degrees; steeper surfaces are walls.
    [[nodiscard]] float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    [[nodiscard]] float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float h) { stepOffset_ = h; }
    [[nodiscard]] float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float w) { skinWidth_ = w; }
    [[nodiscard]] float minMoveDistance() const { return minMoveDistance_; }
    void SetMinMoveDistance(float d) { minMoveDistance_ = d; }

    [[nodiscard]] ColliderShape Shape() const override;
    [[nodiscard]] bool IsCharacterController() const override { return true; }
    void Describe(Describer& d) override;

    // ---- engine use: the result of a move ----
    void SetMoveResult(CollisionFlags flags, const Vector3& velocity) {
        flags_ = flags;
        velocity_ = velocity;
    }

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_{0, 0, 0};
};

}  // namespace engine
