/*
 * Keeps a renderer's material slots beside one flag per slot that marks it as the renderer's own:
 * material() and materials() clone an unmarked slot once and mark it, and the shared setters clear
 * the mark. A copied renderer starts with no marks. Gradient turns sorted keys into a colour at a
 * given time; LineRenderer keeps its end colours in one, next to a described pair that Awake folds
 * in when the two differ.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

// ---- Renderer ---------------------------------------------------------------------

Renderer::Renderer(const Renderer& other)
    : Component(other),
      slots_(other.slots_),
      owned_(other.slots_.size(), false),
      localCenter_(other.localCenter_),
      localSize_(other.localSize_) {}

void Renderer::EnsureOwnedFlags() {
    // Describe hands out slots_ alone, so the flags can differ from it in length; missing ones are
    // added as false, meaning shared, and existing ones stay.
    owned_.resize(slots_.size(), false);
}

std::shared_ptr<Material> Renderer::material() {
    if (slots_.empty()) return nullptr;
    EnsureOwnedFlags();
    // The first call clones and marks the slot, so later calls return the same object. A null slot
    // has nothing to clone and comes back as null.
    if (!owned_[0] && slots_[0]) {
        slots_[0] = std::make_shared<Material>(*slots_[0]);
        owned_[0] = true;
    }
    return slots_[0];
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    if (slots_.empty()) slots_.resize(1);
    EnsureOwnedFlags();
    slots_[0] = std::move(material);
    // The pointer is kept without cloning, so material() returns the caller's object, and a
    // material given to two renderers this way changes for both.
    owned_[0] = true;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    EnsureOwnedFlags();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (owned_[i] || !slots_[i]) continue;
        slots_[i] = std::make_shared<Material>(*slots_[i]);
        owned_[i] = true;
    }
    return slots_;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots_ = std::move(materials);
    owned_.assign(slots_.size(), true);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return slots_.empty() ? nullptr : slots_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (slots_.empty()) slots_.resize(1);
    EnsureOwnedFlags();
    slots_[0] = std::move(material);
    // Clearing the flag makes the next material() call clone instead of changing the shared
    // material.
    owned_[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots_ = std::move(materials);
    owned_.assign(slots_.size(), false);
}

bool Renderer::isVisible() const {
    return enabled() && gameObject() && gameObject()->activeInHierarchy();
}

Bounds Renderer::bounds() const {
    const Transform& t = transform();
    const Vector3 s = t.lossyScale();
    // A mirrored object has a negative scale, which would make the extents negative: size 2 at
    // scale -3 gives 1 * 3 = 3, not -3.
    const Vector3 absScale{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    return {t.TransformPoint(localCenter_), Vector3::Scale(localSize_ * 0.5f, absScale)};
}

void Renderer::SetLocalBounds(const Bounds& b) {
    localCenter_ = b.center;
    localSize_ = b.size();
}

void Renderer::Describe(Describer& d) {
    d.Field("materials", slots_)
        .Field("boundsCenter", localCenter_)
        .Field("boundsSize", localSize_);
}

void SkinnedMeshRenderer::Describe(Describer& d) {
    Renderer::Describe(d);
    d.Field("updateWhenOffscreen", updateWhenOffscreen_);
}

// ---- Gradient ----------------------------------------------------------------------

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    // The sort is stable, so two keys with equal times keep their given order and form a hard
    // step: the first ends the ramp before it, the second starts the one after.
    std::stable_sort(colors.begin(), colors.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphas.begin(), alphas.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    // An empty key list means white / opaque, as the default gradient.
    colors_ = colors.empty() ? std::vector<GradientColorKey>{{Color::white(), 0}} : colors;
    // Locate reads front(), so neither list may be left empty.
    alphas_ = alphas.empty() ? std::vector<GradientAlphaKey>{{1, 0}} : alphas;
}

namespace {
// Index of the last key at or before t and the blend towards the next.
template <class Keys>
std::pair<std::size_t, float> Locate(const Keys& keys, float t) {
    if (t <= keys.front().time) return {0, 0.0f};
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const float t0 = keys[i].time, t1 = keys[i + 1].time;
        // With keys at 0, 0.5 and 1, t = 0.75 gives index 1 and blend (0.75 - 0.5) / 0.5 = 0.5; t
        // = 0.5 gives index 0 with blend 1, which is the same colour.
        if (t <= t1) return {i, t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f};
    }
    return {keys.size() - 1, 0.0f};
}
}  // namespace

Color Gradient::Evaluate(float time) const {
    const auto [ci, cf] = Locate(colors_, time);
    // Past the last key there is no next one, so the index stays on it and the blend is 0.
    const std::size_t cn = std::min(ci + 1, colors_.size() - 1);
    Color c = Color::Lerp(colors_[ci].color, colors_[cn].color, cf);
    const auto [ai, af] = Locate(alphas_, time);
    const std::size_t an = std::min(ai + 1, alphas_.size() - 1);
    // Alpha has its own keys and times, so the alpha inside a colour key is overwritten.
    c.a = alphas_[ai].alpha + (alphas_[an].alpha - alphas_[ai].alpha) * af;
    return c;
}

// ---- LineRenderer -------------------------------------------------------------------

void LineRenderer::SetPositionCount(int count) {
    // Clamping comes before the cast, as -1 cast to size_t would be a huge count.
    positions_.resize(static_cast<std::size_t>(std::max(count, 0)), Vector3{0, 0, 0});
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        LogError("LineRenderer.SetPosition index out of bounds: " + std::to_string(index));
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        LogError("LineRenderer.GetPosition index out of bounds: " + std::to_string(index));
        return {0, 0, 0};
    }
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetEnds(Color start, Color end) {
    Gradient g;
    // Each alpha is passed as a key too, since Evaluate ignores the one in the colour. Any middle
    // keys of the former gradient are lost here.
    g.SetKeys({{start, 0}, {end, 1}}, {{start.a, 0}, {end.a, 1}});
    SetColorGradient(std::move(g));
}

void LineRenderer::SetStartColor(Color color) {
    SetEnds(color, endColor());
}

void LineRenderer::SetEndColor(Color color) {
    SetEnds(startColor(), color);
}

void LineRenderer::SetColorGradient(Gradient gradient) {
    gradient_ = std::move(gradient);
    // This must follow the assignment, as startColor() and endColor() read gradient_. With the
    // pair matching, Awake leaves a gradient with middle keys as it is.
    describedStart_ = startColor();
    describedEnd_ = endColor();
}

void LineRenderer::Awake() {
    // Colours read from a scene arrive after construction; fold them in once.
    if (!(describedStart_ == startColor()) || !(describedEnd_ == endColor()))
        SetEnds(describedStart_, describedEnd_);
}

void LineRenderer::Describe(Describer& d) {
    Renderer::Describe(d);
    d.Field("positions", positions_)
        .Field("startWidth", startWidth_)
        .Field("endWidth", endWidth_)
        .Field("widthMultiplier", widthMultiplier_)
        .Field("startColor", describedStart_)
        .Field("endColor", describedEnd_)
        .Field("useWorldSpace", useWorldSpace_)
        .Field("loop", loop_);
}

// ---- TrailRenderer ------------------------------------------------------------------

void TrailRenderer::Describe(Describer& d) {
    // The end colours below are plain fields with no gradient behind them, so nothing has to be
    // folded in on Awake.
    Renderer::Describe(d);
    d.Field("time", time_)
        .Field("emitting", emitting_)
        .Field("startWidth", startWidth_)
        .Field("endWidth", endWidth_)
        .Field("startColor", startColor_)
        .Field("endColor", endColor_);
}

}  // namespace engine
