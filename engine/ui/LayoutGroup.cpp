/*
 * Computes child positions for row, column and grid layouts. Rebuild drives each pass: it collects
 * the children, calls BeginLayout to reset or work out the pass state, then asks Slot for one
 * corner per child in rising index order. The subclasses supply only that state and the slot
 * arithmetic, while Rebuild turns corners into anchored positions.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void RectOffset::Describe(Describer& d) {
    d.Field("left", left).Field("right", right).Field("top", top).Field("bottom", bottom);
}

void LayoutGroup::Rebuild() {
    const auto own = GetComponent<RectTransform>();
    if (!own) return;
    std::vector<Ref<RectTransform>> children;
    const Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        const Transform& child = t.GetChild(i);
        // Skipped children take no index, so the ones after them close the gap.
        if (!child.gameObject()->activeSelf()) continue;
        if (auto rect = child.gameObject()->GetComponent<RectTransform>())
            children.push_back(std::move(rect));
    }
    BeginLayout();
    const Vector2 cell = CellSize();
    for (int i = 0; i < static_cast<int>(children.size()); ++i) {
        auto& child = *children[static_cast<std::size_t>(i)];
        child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        if (cell.x >= 0.0f) child.SetSizeDelta(cell);
        const Vector2 corner = Slot(i, child);
        // Read after the anchors and sizeDelta are set, since both decide the size.
        const Vector2 size = child.rect().size();
        const Vector2 pivot = child.pivot();
        // anchoredPosition places the pivot, so the pivot's share of the size is added to the
        // corner; y is negated because slots count downwards. With padding left 10 and top 5,
        // corner (0, 0), size 100 by 50 and a centred pivot, the result is (60, -30).
        child.SetAnchoredPosition(
            {static_cast<float>(padding.left) + corner.x + pivot.x * size.x,
             -static_cast<float>(padding.top) - corner.y - (1.0f - pivot.y) * size.y});
    }
}

void LayoutGroup::Describe(Describer& d) {
    d.Field("padding", padding);
}

// Advances cursor_ on each call, so it must run once per child, in order, after BeginLayout.
// Widths 40 and 60 with spacing 5 put the first three children at 0, 45 and 110.
Vector2 HorizontalOrVerticalLayoutGroup::Slot(int index, const RectTransform& child) {
    if (index > 0) cursor_ += spacing;
    const Vector2 at = vertical_ ? Vector2{0.0f, cursor_} : Vector2{cursor_, 0.0f};
    const Vector2 size = child.rect().size();
    cursor_ += vertical_ ? size.y : size.x;
    return at;
}

void HorizontalOrVerticalLayoutGroup::Describe(Describer& d) {
    LayoutGroup::Describe(d);
    d.Field("spacing", spacing);
}

void GridLayoutGroup::BeginLayout() {
    int active = 0;
    const Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (t.GetChild(i).gameObject()->activeSelf()) ++active;
    const int count = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns_ = count;
            break;
        case Constraint::FixedRowCount:
            // Rounds up, so the rows never exceed the count: 7 active children in 3 rows give (7 +
            // 2) / 3 = 3 columns.
            columns_ = std::max(1, (active + count - 1) / count);
            break;
        case Constraint::Flexible: {
            // As many columns as fit the padded width (at least one).
            const auto own = GetComponent<RectTransform>();
            const float width = own ? own->rect().width - static_cast<float>(padding.left) -
                                          static_cast<float>(padding.right)
                                    : cellSize.x;
            const float step = cellSize.x + spacing.x;
            // The last column has no gap after it, hence the extra spacing: width 320, cells of
            // 100 and spacing 10 give 330 / 110 = 3. A step of zero or less falls back to one
            // column.
            columns_ = step > 0.0f ? std::max(1, static_cast<int>((width + spacing.x) / step)) : 1;
            break;
        }
    }
}

Vector2 GridLayoutGroup::Slot(int index, const RectTransform& /*child*/) {
    // BeginLayout keeps columns_ at 1 or more, so the division holds. Index 4 in 3 columns is
    // column 1, row 1.
    const int column = index % columns_;
    const int row = index / columns_;
    return {static_cast<float>(column) * (cellSize.x + spacing.x),
            static_cast<float>(row) * (cellSize.y + spacing.y)};
}

void GridLayoutGroup::Describe(Describer& d) {
    LayoutGroup::Describe(d);
    d.Field("cellSize", cellSize)
        .Field("spacing", spacing)
        .Field("constraint", constraint)
        .Field("constraintCount", constraintCount);
}

}  // namespace engine::ui
