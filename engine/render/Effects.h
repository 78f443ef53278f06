/*
 * Keeps the settings of two components as plain values with defaults, so both are usable before
 * any setter runs. Setters overwrite a field and getters read it back; nothing here draws or tells
 * another object of a change, so whoever uses a setting has to read it again. The two classes
 * share no state, and their setters can be called in any order.
 */
#pragma once
// Small state-only effects: the outline highlight drawn around a model and
// 3D text in the world. Headless they only keep their settings.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Color.h"

namespace engine {

class Outline final : public Component {
public:
    enum class Mode {
        OutlineAll,
        OutlineVisible,
        OutlineHidden,
        OutlineAndSilhouette,
        SilhouetteOnly
    };

    [[nodiscard]] Color OutlineColor() const { return color_; }
    void SetOutlineColor(Color color) { color_ = color; }
    [[nodiscard]] float OutlineWidth() const { return width_; }
    /// Negative or non-finite widths become 0.
    void SetOutlineWidth(float width);
    [[nodiscard]] Mode mode() const { return mode_; }
    void SetMode(Mode mode) { mode_ = mode; }

    void Describe(Describer& d) override;

private:
    Color color_ = Color::white();
    float width_ = 2;
    Mode mode_ = Mode::OutlineAll;
};

// The parameter has no name because only its type matters: it picks this overload for the enum.
// The array's size comes from its entries, so a mode added to the enum still compiles without a
// name here; extend both together.
constexpr auto EnumNames(Outline::Mode) {
    using M = Outline::Mode;
    using E = EnumEntry<M>;
    return std::array{E{M::OutlineAll, "OutlineAll"}, E{M::OutlineVisible, "OutlineVisible"},
                      E{M::OutlineHidden, "OutlineHidden"},
                      E{M::OutlineAndSilhouette, "OutlineAndSilhouette"},
                      E{M::SilhouetteOnly, "SilhouetteOnly"}};
}

class TextMesh final : public Component {
public:
    // Returns a reference to the member, so a later SetText changes what the caller sees; copy it
    // to keep the old text.
    [[nodiscard]] const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    [[nodiscard]] Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    [[nodiscard]] int fontSize() const { return fontSize_; }
    // A negative size falls back to 0, the font's own size: -3 stores 0, while 12 stays 12.
    void SetFontSize(int size) { fontSize_ = size < 0 ? 0 : size; }
    [[nodiscard]] float characterSize() const { return characterSize_; }
    void SetCharacterSize(float size) { characterSize_ = size; }

    void Describe(Describer& d) override;

private:
    std::string text_;
    Color color_ = Color::white();
    int fontSize_ = 0;  // 0: the font's own size
    float characterSize_ = 1;
};

}  // namespace engine
