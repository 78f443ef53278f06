/*
 * Tests screen points against a graphic's rectangle and holds the sizing and fill rules of images.
 * Both hit tests take their geometry from the RectTransform that Awake makes sure exists, and they
 * look at neither raycastTarget nor the enabled state. Image adds its sprite and fill values on
 * top.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Ref<RectTransform> Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Ref<Canvas> Graphic::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
    return {};
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    auto rect = rectTransform();
    return rect && rect->ContainsScreenPoint(screenPoint);
}

// Several points share one set of corners and do not pass through the virtual Raycast, so a class
// that overrides Raycast needs a matching RaycastEach. Without a rectangle every hit stays 0.
void Graphic::RaycastEach(const std::vector<Vector2>& screenPoints, std::vector<char>& hits) const {
    hits.assign(screenPoints.size(), 0);
    if (screenPoints.size() == 1) {
        hits[0] = Raycast(screenPoints[0]) ? 1 : 0;
        return;
    }
    const auto rect = rectTransform();
    if (!rect) return;
    const auto corners = rect->GetWorldCorners();
    for (std::size_t i = 0; i < screenPoints.size(); ++i)
        hits[i] = RectTransform::QuadContains(corners, screenPoints[i]) ? 1 : 0;
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Graphic::Describe(Describer& d) {
    d.Field("color", color_).Field("raycastTarget", raycastTarget_);
}

float Image::fillAmount() const {
    return fillAmount_;
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    if (auto rect = rectTransform()) {
        // With both anchors at one point the parent's size adds nothing, so sizeDelta alone is the
        // size.
        rect->SetAnchors(rect->anchorMin(), rect->anchorMin());
        rect->SetSizeDelta({sprite_->width(), sprite_->height()});
    }
}

void Image::Describe(Describer& d) {
    Graphic::Describe(d);
    d.Field("sprite", sprite_)
        .Field("type", type_)
        .Field("fillMethod", fillMethod_)
        .Field("fillAmount", fillAmount_)
        .Field("fillClockwise", fillClockwise_)
        .Field("fillOrigin", fillOrigin_)
        .Field("preserveAspect", preserveAspect_);
    // Clamped after the describer has had the field, so a value written there keeps to 0..1 as in
    // SetFillAmount.
    fillAmount_ = Mathf::Clamp01(fillAmount_);
}

}  // namespace engine::ui
