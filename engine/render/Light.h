/*
 * Holds the state of a light component and the settings that apply to the whole scene. A light
 * keeps its values per instance, while the scene settings are reached through static accessors, so
 * a change made by one caller is seen by all later readers until the next change or reset. Each
 * enum has a constexpr table beside it that pairs its values with their names.
 */
#pragma once
// Lights and the scene-wide render settings. RenderSettings are process
// statics, reset to their defaults on every launch. Main thread only.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace engine {

// Values count up from 0 in this order, so Point is 2; inserting or reordering entries changes the
// numbers behind the names.
enum class LightType { Spot, Directional, Point, Area };
// The parameter is unnamed because only its type matters: it selects this overload for LightType.
constexpr auto EnumNames(LightType) {
    using E = EnumEntry<LightType>;
    // The table is kept by hand, so a new enumerator needs an entry here as well.
    return std::array{E{LightType::Spot, "Spot"}, E{LightType::Directional, "Directional"},
                      E{LightType::Point, "Point"}, E{LightType::Area, "Area"}};
}

class Light final : public Component {
public:
    [[nodiscard]] LightType type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    [[nodiscard]] Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    [[nodiscard]] float intensity() const { return intensity_; }
    /// Negative or non-finite intensities become 0.
    void SetIntensity(float intensity);
    [[nodiscard]] float range() const { return range_; }
    void SetRange(float range);
    [[nodiscard]] float spotAngle() const { return spotAngle_; }
    // Stored as given, in degrees, with no clamping; a reader must cope with values outside a
    // sensible range.
    void SetSpotAngle(float degrees) { spotAngle_ = degrees; }

    void Describe(Describer& d) override;

private:
    LightType type_ = LightType::Point;
    Color color_ = Color::white();
    float intensity_ = 1;
    float range_ = 10;
    float spotAngle_ = 30;
};

enum class FogMode { Linear, Exponential, ExponentialSquared };
// An overload of the same name as the one for LightType; the argument's type tells them apart.
constexpr auto EnumNames(FogMode) {
    using E = EnumEntry<FogMode>;
    return std::array{E{FogMode::Linear, "Linear"}, E{FogMode::Exponential, "Exponential"},
                      E{FogMode::ExponentialSquared, "ExponentialSquared"}};
}

/// Sky, ambient light and fog for the whole scene.
class RenderSettings {
public:
    // Returned as a shared pointer, so a caller that keeps it keeps the material alive even after
    // another skybox is set.
    [[nodiscard]] static std::shared_ptr<Material> skybox();
    static void SetSkybox(std::shared_ptr<Material> material);
    [[nodiscard]] static Color ambientLight();
    static void SetAmbientLight(Color color);
    [[nodiscard]] static float ambientIntensity();
    static void SetAmbientIntensity(float intensity);

    [[nodiscard]] static bool fog();
    static void SetFog(bool on);
    [[nodiscard]] static Color fogColor();
    static void SetFogColor(Color color);
    [[nodiscard]] static FogMode fogMode();
    static void SetFogMode(FogMode mode);
    [[nodiscard]] static float fogStartDistance();
    static void SetFogStartDistance(float distance);
    [[nodiscard]] static float fogEndDistance();
    static void SetFogEndDistance(float distance);
    [[nodiscard]] static float fogDensity();
    static void SetFogDensity(float density);

    /// Back to the defaults (every launch).
    static void Reset();
};

}  // namespace engine
