/*
 * Works out the factor between canvas units and screen pixels and lays root screen-space canvases
 * over the screen. Enabling a canvas, changing its render mode or changing its scaler ends in
 * ApplyScreenLayout, which takes the factor from the scaler of the topmost enabled canvas, divides
 * the screen size by it and writes the result to the RectTransform. Ancestor canvases and the
 * scaler come from a memo, but their enabled flags are read on each call, so toggling one counts
 * at the next query.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/DeviceProfile.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Vector2 ScreenSize() {
    // Without a running engine the size is zero, which FactorFor answers with 1 when it scales
    // with the screen.
    if (!Engine::IsRunning()) return {0.0f, 0.0f};
    const auto& device = Engine::Get().Device();
    return {static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)};
}

float ScreenDpi() {
    return Engine::IsRunning() ? Engine::Get().Device().dpi : 0.0f;
}

// ---- Canvas -------------------------------------------------------------------------------

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    ApplyScreenLayout();
}

// transform() is called before the memo so that a destroyed or detached canvas throws even when a
// remembered answer exists.
const Canvas::Neighbours& Canvas::Looked() const {
    (void)transform();
    return neighbours_.Get([this] {
        Neighbours near;
        for (Transform* t = transform().parent(); t; t = t->parent())
            if (auto c = t->gameObject()->GetComponent<Canvas>()) near.above.push_back(c.get());
        near.scaler = GetComponent<CanvasScaler>().get();
        return near;
    });
}

namespace {
/// The topmost enabled canvas above, else `self`.
const Canvas& Root(const Canvas& self, const std::vector<const Canvas*>& above) {
    // The list runs nearest first, so walking it backwards meets the topmost canvas first. With
    // parent B enabled and grandparent A disabled, A is passed over and B is the root.
    for (auto it = above.rbegin(); it != above.rend(); ++it)
        if ((*it)->enabled()) return **it;
    return self;
}
}  // namespace

bool Canvas::isRootCanvas() const {
    return &Root(*this, Looked().above) == this;
}

Ref<Canvas> Canvas::rootCanvas() const {
    return RefTo(const_cast<Canvas*>(&Root(*this, Looked().above)));
}

// A nested canvas takes the factor of its root; a scaler on the nested canvas itself has no say
// while an enabled canvas stands above.
float Canvas::scaleFactor() const {
    const Canvas& root = Root(*this, Looked().above);
    // Checked before Looked(), which would throw on a destroyed root.
    if (root.IsDestroyed()) return 1.0f;
    if (const CanvasScaler* scaler = root.Looked().scaler; scaler && scaler->enabled())
        return scaler->FactorFor(ScreenSize(), ScreenDpi());
    return 1.0f;
}

bool Canvas::IsSortingRoot() const {
    return isRootCanvas() || overrideSorting_;
}

Vector2 Canvas::ScreenSpaceSize() const {
    const float factor = scaleFactor();
    // A 1920 by 1080 screen at factor 2 gives 960 by 540 units; a factor of zero gives an empty
    // size instead of a division by zero.
    return factor > 0.0f ? ScreenSize() / factor : Vector2::zero();
}

void Canvas::ApplyScreenLayout() {
    if (IsDestroyed() || Engine_().owner.expired()) return;
    // World-space and nested canvases keep the layout they were given.
    if (renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
    auto rect = GetComponent<RectTransform>();
    if (!rect) return;
    const float factor = scaleFactor();
    const Vector2 screen = ScreenSize();
    Transform& t = transform();
    // A screen-space root sits on the screen whatever object holds it.
    Vector3 scale{factor, factor, factor};
    Vector3 centre{screen.x / 2.0f, screen.y / 2.0f, 0.0f};
    if (const Transform* parent = t.parent()) {
        const Vector3 ps = parent->lossyScale();
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        // Dividing by the parent's world scale cancels it: factor 1 under a parent scaled by 2
        // gives a local scale of 0.5. An axis the parent has flattened to zero takes the factor
        // undivided.
        scale = {safeDiv(factor, ps.x), safeDiv(factor, ps.y), safeDiv(factor, ps.z)};
        centre = parent->InverseTransformPoint(centre);
    }
    // Compared first because this runs before each screen-space walk, where the scale has usually
    // not changed.
    if (!(t.localScale().x == scale.x && t.localScale().y == scale.y &&
          t.localScale().z == scale.z))
        t.SetLocalScale(scale);
    if (t.localRotation() != Quaternion::identity()) t.SetLocalRotation(Quaternion::identity());
    // With both anchors on one point the size delta is the full size, and the middle pivot makes
    // the position that of the canvas centre.
    rect->SetAnchors(Vector2::zero(), Vector2::zero());
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(ScreenSpaceSize());
    rect->SetAnchoredPosition({centre.x, centre.y});
}

void Canvas::Awake() {
    // ApplyScreenLayout gives up without a RectTransform, so one is added here if missing.
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    ApplyScreenLayout();
}

void Canvas::Describe(Describer& d) {
    d.Field("renderMode", renderMode_)
        .Field("sortingOrder", sortingOrder_)
        .Field("overrideSorting", overrideSorting_);
}

// ---- CanvasScaler -------------------------------------------------------------------------

float CanvasScaler::FactorFor(Vector2 screen, float dpi) const {
    switch (mode_) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor_;
        case ScaleMode::ConstantPhysicalSize:
            // Reference: 96 dpi, the usual default of desktop UI.
            return dpi > 0.0f ? dpi / 96.0f : 1.0f;
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    // Also keeps zero and negative ratios away from the logarithms below.
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    // A 1600 by 600 screen against 800 by 600 gives wide 2 and high 1. Expand takes 1, for a
    // canvas of 1600 by 600 units that holds the whole reference; Shrink takes 2, for 800 by 300.
    const float wide = screen.x / referenceResolution_.x;
    const float high = screen.y / referenceResolution_.y;
    switch (matchMode_) {
        case ScreenMatchMode::Expand:
            return std::min(wide, high);
        case ScreenMatchMode::Shrink:
            return std::max(wide, high);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blend in log space, so a match of 0.5 treats doubling either side alike.
    const float logWidth = std::log2(wide), logHeight = std::log2(high);
    // With wide 2, high 0.5 and a match of 0.5 the logs are 1 and -1, their middle is 0 and the
    // factor is 1; a plain average would give 1.25.
    return std::pow(2.0f, logWidth + (logHeight - logWidth) * Mathf::Clamp01(match_));
}

void CanvasScaler::Changed() {
    if (IsDestroyed() || Engine_().owner.expired()) return;
    if (auto canvas = GetComponent<Canvas>()) canvas->ApplyScreenLayout();
}

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    mode_ = mode;
    Changed();
}
void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    referenceResolution_ = resolution;
    Changed();
}
void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    matchMode_ = mode;
    Changed();
}
void CanvasScaler::SetMatchWidthOrHeight(float match) {
    match_ = Mathf::Clamp01(match);
    Changed();
}
void CanvasScaler::SetScaleFactor(float factor) {
    // The floor keeps the division in ScreenSpaceSize away from zero; a negative factor becomes
    // 0.01.
    scaleFactor_ = std::max(0.01f, factor);
    Changed();
}

void CanvasScaler::Describe(Describer& d) {
    d.Field("uiScaleMode", mode_)
        .Field("referenceResolution", referenceResolution_)
        .Field("screenMatchMode", matchMode_)
        .Field("matchWidthOrHeight", match_)
        .Field("scaleFactor", scaleFactor_);
}

}  // namespace engine::ui
