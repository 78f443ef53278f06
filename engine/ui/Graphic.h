#pragma once
// Graphics: the visible UI elements (images, texts) and the raycast targets
// of the event system. Each keeps a colour whose channels are not clamped
// (tints above 1 brighten) and a raycastTarget flag; a graphic is hit when it
// is active and enabled, a raycast target, not under a CanvasGroup that lets
// raycasts through, and the point is inside its rectangle. A graphic adds a
// RectTransform to its object when it wakes without one.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiAssets.h"

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    [[nodiscard]] const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    [[nodiscard]] bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    [[nodiscard]] Ref<RectTransform> rectTransform() const;
    /// The nearest enabled canvas above (or on) this object.
    [[nodiscard]] Ref<Canvas> canvas() const;
    /// Geometry only: whether `screenPoint` is inside the rectangle.
    [[nodiscard]] virtual bool Raycast(Vector2 screenPoint) const;
    /// Raycast for each of `screenPoints` at once (the rectangle's corners
    /// worked out once); `hits[i]` tells point i.
    virtual void RaycastEach(const std::vector<Vector2>& screenPoints,
                             std::vector<char>& hits) const;

    void Awake() override;
    void Describe(Describer& d) override;

protected:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
constexpr auto EnumNames(ImageType) {
    return std::array{EnumEntry<ImageType>{ImageType::Simple, "Simple"},
                      EnumEntry<ImageType>{ImageType::Sliced, "Sliced"},
                      EnumEntry<ImageType>{ImageType::Tiled, "Tiled"},
                      EnumEntry<ImageType>{ImageType::Filled, "Filled"}};
}

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
constexpr auto EnumNames(FillMethod) {
    return std::array{EnumEntry<FillMethod>{FillMethod::Horizontal, "Horizontal"},
                      EnumEntry<FillMethod>{FillMethod::Vertical, "Vertical"},
                      EnumEntry<FillMethod>{FillMethod::Radial90, "Radial90"},
                      EnumEntry<FillMethod>{FillMethod::Radial180, "Radial180"},
                      EnumEntry<FillMethod>{FillMethod::Radial360, "Radial360"}};
}

class Image : public Graphic {
public:
    [[nodiscard]] const Ref<Sprite>& sprite() const { return sprite_; }
    void SetSprite(Ref<Sprite> sprite) { sprite_ = std::move(sprite); }
    [[nodiscard]] ImageType type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    [[nodiscard]] FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    /// 0..1 (clamped on set): the shown share of a filled image.
    [[nodiscard]] float fillAmount() const;
    void SetFillAmount(float amount);
    [[nodiscard]] bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value) { fillClockwise_ = value; }
    [[nodiscard]] int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    [[nodiscard]] bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value) { preserveAspect_ = value; }
    /// Sizes the rectangle to the sprite's pixel size (nothing without a sprite).
    void SetNativeSize();

    void Describe(Describer& d) override;

private:
    Ref<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    int fillOrigin_ = 0;
    bool preserveAspect_ = false;
};

}  // namespace engine::ui
