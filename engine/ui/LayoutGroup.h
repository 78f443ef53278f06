#pragma once
// Layout groups place the active children of their object in order of
// sibling index, starting at the upper-left corner inside the padding:
// HorizontalLayoutGroup left to right, VerticalLayoutGroup top to bottom
// (each child keeps its own size), GridLayoutGroup in cells of one size, row
// by row, with an optional fixed column or row count. Each child is anchored
// at the group's upper-left corner and its anchored position set so its
// upper-left corner sits at its slot. The layout is rebuilt after
// LateUpdate and on request (Rebuild). Main thread only.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Vector2.h"

namespace engine::ui {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    void Describe(Describer& d);
};

class LayoutGroup : public Component {
public:
    /// Places the children now.
    void Rebuild();
    void LateUpdate() override { Rebuild(); }
    void Describe(Describer& d) override;

    RectOffset padding;

protected:
    /// The upper-left corner of slot `index` (0-based over the active children),
    /// as an offset right and down from the padded corner.
    [[nodiscard]] virtual Vector2 Slot(int index, const RectTransform& child) = 0;
    /// Called before the first slot of a rebuild.
    virtual void BeginLayout() {}
    /// A child's size the group imposes, or the child's own when negative.
    [[nodiscard]] virtual Vector2 CellSize() const { return {-1.0f, -1.0f}; }
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    void Describe(Describer& d) override;
    float spacing = 0.0f;

protected:
    HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void BeginLayout() override { cursor_ = 0.0f; }
    [[nodiscard]] Vector2 Slot(int index, const RectTransform& child) override;

private:
    bool vertical_;
    float cursor_ = 0.0f;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    void Describe(Describer& d) override;

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

protected:
    void BeginLayout() override;
    [[nodiscard]] Vector2 Slot(int index, const RectTransform& child) override;
    [[nodiscard]] Vector2 CellSize() const override { return cellSize; }

private:
    int columns_ = 1;
};

constexpr auto EnumNames(GridLayoutGroup::Constraint) {
    using C = GridLayoutGroup::Constraint;
    return std::array{EnumEntry<C>{C::Flexible, "Flexible"},
                      EnumEntry<C>{C::FixedColumnCount, "FixedColumnCount"},
                      EnumEntry<C>{C::FixedRowCount, "FixedRowCount"}};
}

}  // namespace engine::ui
