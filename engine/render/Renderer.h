#pragma once
// Renderers and their material slots. Slots hold shared materials; the first
// material()/materials() access on a renderer replaces the shared material in
// the slot with a copy only this renderer uses, so a colour change on one
// enemy does not tint every enemy. sharedMaterial() reads and writes the slot
// without copying. Assigning with SetMaterial counts as this renderer's own.
// enabled is the component's; bounds follow the transform.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
public:
    Renderer() = default;
    /// Copies the slots as shared materials: the copy makes its own instances.
    Renderer(const Renderer& other);

    // ---- materials ----
    /// This renderer's material in slot 0 (copied from the shared one on first access);
    /// null when there are no slots.
    [[nodiscard]] std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> material);
    /// Every slot, each copied on first access.
    [[nodiscard]] std::vector<std::shared_ptr<Material>> materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
    [[nodiscard]] std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    [[nodiscard]] const std::vector<std::shared_ptr<Material>>& sharedMaterials() const {
        return slots_;
    }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // ---- visibility and bounds ----
    /// Enabled and on an active object (headless: nothing is culled).
    [[nodiscard]] bool isVisible() const;
    /// World bounds: the local bounds moved and scaled by the transform.
    [[nodiscard]] Bounds bounds() const;
    [[nodiscard]] Bounds localBounds() const { return {localCenter_, localSize_ * 0.5f}; }
    void SetLocalBounds(const Bounds& b);

    void Describe(Describer& d) override;

private:
    void EnsureOwnedFlags();

    std::vector<std::shared_ptr<Material>> slots_;
    std::vector<bool> owned_;  // slot holds this renderer's own copy
    Vector3 localCenter_{0, 0, 0};
    Vector3 localSize_{1, 1, 1};
};

class MeshRenderer final : public Renderer {};

class SkinnedMeshRenderer final : public Renderer {
public:
    [[nodiscard]] bool updateWhenOffscreen() const { return updateWhenOffscreen_; }
    void SetUpdateWhenOffscreen(bool update) { updateWhenOffscreen_ = update; }
    void Describe(Describer& d) override;

private:
    bool updateWhenOffscreen_ = false;
};

/// Colour over 0..1 from colour keys and alpha keys (each sorted by time, linear between).
struct GradientColorKey {
    Color color;
    float time = 0;
};
struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};
class Gradient {
public:
    /// White, opaque.
    Gradient() = default;
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    [[nodiscard]] Color Evaluate(float time) const;
    [[nodiscard]] const std::vector<GradientColorKey>& colorKeys() const { return colors_; }
    [[nodiscard]] const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas_; }

private:
    std::vector<GradientColorKey> colors_{{Color::white(), 0}, {Color::white(), 1}};
    std::vector<GradientAlphaKey> alphas_{{1, 0}, {1, 1}};
};

/// A polyline. startColor/endColor and colorGradient are two views of one colour:
/// setting either end rebuilds a two-key gradient.
class LineRenderer final : public Renderer {
public:
    [[nodiscard]] int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Grows with the origin or truncates; negative counts as 0.
    void SetPositionCount(int count);
    /// Out-of-range indices log an error and change nothing.
    void SetPosition(int index, Vector3 position);
    /// Zero with an error log when out of range.
    [[nodiscard]] Vector3 GetPosition(int index) const;
    /// Replaces every position (positionCount follows).
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    [[nodiscard]] const std::vector<Vector3>& GetPositions() const { return positions_; }

    [[nodiscard]] float startWidth() const { return startWidth_; }
    void SetStartWidth(float width) { startWidth_ = width; }
    [[nodiscard]] float endWidth() const { return endWidth_; }
    void SetEndWidth(float width) { endWidth_ = width; }
    [[nodiscard]] float widthMultiplier() const { return widthMultiplier_; }
    void SetWidthMultiplier(float m) { widthMultiplier_ = m; }

    [[nodiscard]] Color startColor() const { return gradient_.Evaluate(0); }
    void SetStartColor(Color color);
    [[nodiscard]] Color endColor() const { return gradient_.Evaluate(1); }
    void SetEndColor(Color color);
    [[nodiscard]] const Gradient& colorGradient() const { return gradient_; }
    void SetColorGradient(Gradient gradient);

    [[nodiscard]] bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
    [[nodiscard]] bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    void Describe(Describer& d) override;
    void Awake() override;

private:
    void SetEnds(Color start, Color end);

    std::vector<Vector3> positions_;
    float startWidth_ = 1;
    float endWidth_ = 1;
    float widthMultiplier_ = 1;
    Gradient gradient_;
    // Scene-set end colours; folded into the gradient on Awake.
    Color describedStart_ = Color::white();
    Color describedEnd_ = Color::white();
    bool useWorldSpace_ = true;
    bool loop_ = false;
};

/// A trail behind a moving object. Headless there are no trail points; Clear()
/// is counted so callers can check it ran.
class TrailRenderer final : public Renderer {
public:
    [[nodiscard]] float time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    [[nodiscard]] bool emitting() const { return emitting_; }
    void SetEmitting(bool emitting) { emitting_ = emitting; }
    [[nodiscard]] float startWidth() const { return startWidth_; }
    void SetStartWidth(float width) { startWidth_ = width; }
    [[nodiscard]] float endWidth() const { return endWidth_; }
    void SetEndWidth(float width) { endWidth_ = width; }
    [[nodiscard]] Color startColor() const { return startColor_; }
    void SetStartColor(Color color) { startColor_ = color; }
    [[nodiscard]] Color endColor() const { return endColor_; }
    void SetEndColor(Color color) { endColor_ = color; }
    /// Removes every trail point.
    void Clear() { ++clearCount_; }
    [[nodiscard]] int clearCount() const { return clearCount_; }

    void Describe(Describer& d) override;

private:
    float time_ = 5;
    bool emitting_ = true;
    float startWidth_ = 1;
    float endWidth_ = 1;
    Color startColor_ = Color::white();
    Color endColor_ = Color::white();
    int clearCount_ = 0;
};

}  // namespace engine
