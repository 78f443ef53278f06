// Scroll views with a normalised position, layout groups in sibling order,
// and the screen's safe area from the device profile.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Ui.h"
#include "support/EngineTest.h"

namespace {

using engine::Vector2;
using engine::ui::RectTransform;

// Checks three pieces of layout arithmetic against hand-computed numbers: where a scroll view puts
// its content, where layout groups put their children, and which safe area the screen reports. The
// tests build small RectTransform trees through the fixture's helper, drive one component and read
// positions back. Launch comes before any object is created, and a device profile is set before
// the launch or relaunch that is to show it. Each test builds its own tree, so none depends on
// another.
class ScrollAndLayoutTest : public testing_support::EngineTest {
protected:
    engine::Ref<RectTransform> Rect(const std::string& name, Vector2 size,
                                    const engine::Ref<RectTransform>& parent = {}) {
        auto go = engine::GameObject::Create(name);
        auto rect = go->AddComponent<RectTransform>();
        if (parent) go->transform().SetParent(&parent->transform(), false);
        rect->SetSizeDelta(size);
        return rect;
    }
};

TEST_F(ScrollAndLayoutTest, TheVerticalPositionRunsFromTheContentsBottomToItsTop) {
    Launch();
    auto viewport = Rect("Viewport", {100.0f, 200.0f});
    auto content = Rect("Content", {100.0f, 1000.0f}, viewport);
    auto scroll = viewport->gameObject()->AddComponent<engine::ui::ScrollRect>();
    scroll->SetContent(content);
    int changes = 0;
    scroll->onValueChanged().AddListener([&](Vector2) { ++changes; });

    // The content is 800 taller than the viewport, so it travels 400 either side of centre. At 0
    // its bottom edge sits at -500 + 400 = -100, which is the viewport's bottom edge.
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->anchoredPosition().y, 400.0f, 1e-3f) << "bottom edges meet";
    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(content->anchoredPosition().y, -400.0f, 1e-3f) << "top edges meet";
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5f);
    scroll->SetVerticalNormalizedPosition(7.0f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f) << "clamped";
    // The clamped 7.0 counts too, because it still moves the position from 0.25 to 1.
    EXPECT_EQ(changes, 4);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f) << "no horizontal range";
}

TEST_F(ScrollAndLayoutTest, LayoutGroupsPlaceActiveChildrenInSiblingOrder) {
    Launch();
    auto row = Rect("Row", {500.0f, 100.0f});
    auto group = row->gameObject()->AddComponent<engine::ui::HorizontalLayoutGroup>();
    group->spacing = 10.0f;
    group->padding.left = 5;
    auto a = Rect("A", {50.0f, 20.0f}, row);
    auto b = Rect("B", {30.0f, 20.0f}, row);
    auto hidden = Rect("Hidden", {1000.0f, 20.0f}, row);
    hidden->gameObject()->SetActive(false);
    // A was created first, so without this move it would lead the row. The index puts B in front
    // and shows that creation order does not decide.
    b->transform().SetSiblingIndex(0);
    group->Rebuild();
    // Positions are those of child centres, measured from the group's left edge: padding 5 plus
    // half of B's width of 30. The inactive child, 1000 wide, takes neither room nor spacing.
    EXPECT_FLOAT_EQ(b->anchoredPosition().x, 5.0f + 15.0f) << "first by sibling order";
    EXPECT_FLOAT_EQ(a->anchoredPosition().x, 5.0f + 30.0f + 10.0f + 25.0f);
    EXPECT_FLOAT_EQ(a->anchoredPosition().y, -10.0f);

    auto grid = Rect("Grid", {300.0f, 300.0f});
    auto cells = grid->gameObject()->AddComponent<engine::ui::GridLayoutGroup>();
    cells->cellSize = {100.0f, 50.0f};
    cells->constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
    cells->constraintCount = 2;
    std::vector<engine::Ref<RectTransform>> items;
    for (int i = 0; i < 3; ++i) items.push_back(Rect("Cell", {1.0f, 1.0f}, grid));
    Step();  // rebuilt after LateUpdate
    EXPECT_EQ(items[2]->sizeDelta(), (Vector2{100.0f, 50.0f}));
    // Two columns put item 1 at 100 + 50 across. Item 2 wraps to the second row, its centre 50 +
    // 25 below the top, and downwards is negative.
    EXPECT_FLOAT_EQ(items[1]->anchoredPosition().x, 150.0f);
    EXPECT_FLOAT_EQ(items[2]->anchoredPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(items[2]->anchoredPosition().y, -75.0f);
}

TEST_F(ScrollAndLayoutTest, TheSafeAreaComesFromTheProfileAndABadOneIsRefused) {
    SetDeviceProfile(
        R"({"screenWidth": 1080, "screenHeight": 2340, "safeArea": {"x": 0, "y": 60, "width": 1080, "height": 2180}})");
    Launch();
    // The top edge is y plus height: 60 + 2180.
    EXPECT_EQ(engine::Screen::safeArea().yMax(), 2240.0f);
    SetDeviceProfile(R"({"safeArea": {"x": 0, "y": 0, "width": 5000, "height": 100}})");
    Relaunch();
    EXPECT_EQ(engine::Screen::safeArea().width, 1080.0f) << "the whole screen stays safe";
    // The earlier area was 1080 wide as well, so the width alone would not prove the refusal; the
    // log entry does.
    EXPECT_TRUE(logs.Contains("safeArea"));
}

}  // namespace
