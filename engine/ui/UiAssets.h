#pragma once
// The UI's named assets: sprites (with their pixel size) and fonts. Headless
// they carry no pixels; scenes reference them by path ({"asset": path}) and
// Resources::Load<Sprite>("...") reads "<path>.json" ({"width": .., "height": ..}).

#include "engine/core/Asset.h"

namespace engine::ui {

class Sprite final : public Asset {
public:
    Sprite() = default;
    Sprite(std::string name, float width, float height) : width_(width), height_(height) {
        SetName(std::move(name));
    }
    [[nodiscard]] float width() const { return width_; }
    [[nodiscard]] float height() const { return height_; }
    void Describe(Describer& d) override { d.Field("width", width_).Field("height", height_); }

private:
    float width_ = 0.0f;
    float height_ = 0.0f;
};

class Font final : public Asset {
public:
    Font() = default;
    explicit Font(std::string name) { SetName(std::move(name)); }
};

}  // namespace engine::ui
