#pragma once
// Canvases: the roots of UI trees. A root canvas in screen space covers the
// screen: its rectangle is the screen size divided by the scale factor of its
// CanvasScaler (if any), placed so that world units are screen pixels. A
// world-space canvas keeps its own transform and size; headless there is no
// camera, so screen-point raycasts skip it. Raycasts visit canvases by
// sorting order (higher on top), then by hierarchy order (later on top); a
// nested canvas belongs to its parent's order unless it overrides sorting.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/SceneMemo.h"
#include "engine/math/Vector2.h"

namespace engine::ui {

class RectTransform;
class CanvasScaler;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
constexpr auto EnumNames(RenderMode) {
    return std::array{EnumEntry<RenderMode>{RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                      EnumEntry<RenderMode>{RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
                      EnumEntry<RenderMode>{RenderMode::WorldSpace, "WorldSpace"}};
}

class Canvas final : public Component {
public:
    [[nodiscard]] RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    [[nodiscard]] int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    [[nodiscard]] bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }

    /// No enabled canvas above it.
    [[nodiscard]] bool isRootCanvas() const;
    /// The topmost enabled canvas of this tree (itself when root).
    [[nodiscard]] Ref<Canvas> rootCanvas() const;
    /// Screen pixels per canvas unit (from the CanvasScaler; 1 without one).
    [[nodiscard]] float scaleFactor() const;
    /// Whether raycasts order this canvas on its own (root or overriding).
    [[nodiscard]] bool IsSortingRoot() const;
    /// Root screen-space canvases: the canvas size in canvas units.
    [[nodiscard]] Vector2 ScreenSpaceSize() const;
    /// Places a root screen-space canvas over the screen (engine use: done on
    /// enable and before raycasts; cheap when nothing changed).
    void ApplyScreenLayout();

    void Awake() override;
    void OnEnable() override;
    void Describe(Describer& d) override;

private:
    // Read by every layout query under this canvas: looked up again only
    // after the scene has changed (whether each is enabled is asked each time).
    struct Neighbours {
        std::vector<const Canvas*> above;  // canvases of the ancestors, nearest first
        const CanvasScaler* scaler = nullptr;
    };
    /// Throws as transform() does once destroyed or detached.
    [[nodiscard]] const Neighbours& Looked() const;

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    SceneMemo<Neighbours> neighbours_;
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
constexpr auto EnumNames(ScaleMode) {
    return std::array{
        EnumEntry<ScaleMode>{ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        EnumEntry<ScaleMode>{ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"},
        EnumEntry<ScaleMode>{ScaleMode::ConstantPhysicalSize, "ConstantPhysicalSize"}};
}

enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
constexpr auto EnumNames(ScreenMatchMode) {
    return std::array{
        EnumEntry<ScreenMatchMode>{ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
        EnumEntry<ScreenMatchMode>{ScreenMatchMode::Expand, "Expand"},
        EnumEntry<ScreenMatchMode>{ScreenMatchMode::Shrink, "Shrink"}};
}

/// Scale of a root canvas: constant, or following the screen against a
/// reference resolution (matching width, height or a blend in log space).
class CanvasScaler final : public Component {
public:
    [[nodiscard]] ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode mode);
    [[nodiscard]] Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution);
    [[nodiscard]] ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    /// 0 matches the width, 1 the height.
    [[nodiscard]] float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    /// The constant factor of ConstantPixelSize.
    [[nodiscard]] float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);

    /// The factor for a screen of `screen` pixels (dpi for the physical mode).
    [[nodiscard]] float FactorFor(Vector2 screen, float dpi) const;

    void Describe(Describer& d) override;

private:
    void Changed();

    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    Vector2 referenceResolution_{800.0f, 600.0f};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
    float scaleFactor_ = 1.0f;
};

/// The screen size in pixels and its dpi (from the device profile).
[[nodiscard]] Vector2 ScreenSize();
[[nodiscard]] float ScreenDpi();

}  // namespace engine::ui
