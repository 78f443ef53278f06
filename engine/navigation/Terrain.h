#pragma once
// Terrain height: a height field asset placed at the terrain object's
// position. SampleHeight answers the height of the surface under a world
// point, relative to the terrain's own height, as terrain engines do.

#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A square grid of `resolution` × `resolution` samples (rows along z, each
/// row along x), each 0..1 of `size.y`, spread over `size.x` by `size.z`.
/// A grid with the wrong number of samples reads flat (height 0).
class HeightField final : public Asset {
public:
    /// Height at a point of the field's own x-z plane (0..size), bilinear,
    /// clamped to the edges.
    [[nodiscard]] float HeightAt(float x, float z) const;
    void Describe(Describer& d) override;

    Vector3 size{100, 50, 100};
    int resolution = 2;
    std::vector<float> heights;
};

class Terrain final : public Component {
public:
    /// The first enabled terrain of the loaded scenes; empty when there is none.
    [[nodiscard]] static Ref<Terrain> activeTerrain();
    /// Height of the surface under `worldPosition`, relative to the terrain's
    /// position; 0 without a height field.
    [[nodiscard]] float SampleHeight(const Vector3& worldPosition) const;

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Describer& d) override;

    std::shared_ptr<HeightField> terrainData;
};

}  // namespace engine
