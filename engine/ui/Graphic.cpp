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
    fillAmount_ = Mathf::Clamp01(fillAmount_);
}

}  // namespace engine::ui
