#pragma once
// A walkable area for navigation agents: an axis-aligned box around the
// object's position (see Navigation.h).

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

class NavMeshSurface final : public Component {
public:
    /// Whether a world point lies over the surface (inside its box's x-z area
    /// and within its height span).
    [[nodiscard]] bool Contains(const Vector3& point) const;
    /// The enabled surface under a point, or nullptr.
    [[nodiscard]] static NavMeshSurface* Under(const Vector3& point);

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Describer& d) override;

    Vector3 center{0, 0, 0};
    Vector3 size{100, 10, 100};
};

}  // namespace engine
