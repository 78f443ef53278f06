// The snapping page list: pages side by side one viewport wide, moves that
// glide on unscaled time and report the page once at rest (also a move to the
// page shown), clamped indices, swipes and the previous and next buttons
// through real pointer input, and pages added and taken out.
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Ui.h"
#include "support/EngineTest.h"

namespace {

using engine::Vector2;
using engine::ui::RectTransform;
using engine::ui::ScrollSnap;

class ScrollSnapTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        canvas = ui_test::MakeCanvas("Canvas");
        auto list = ui_test::MakeRect("List", canvas->transform(), {0, 0}, {600, 400});
        list->AddComponent<engine::ui::Image>();
        content = ui_test::MakeRect("Content", list->transform(), {0, 0}, {0, 0});
        previous = ui_test::MakeButton("Previous", list->transform(), {-250, 0}, {80, 80});
        next = ui_test::MakeButton("Next", list->transform(), {250, 0}, {80, 80});
        for (int i = 0; i < 3; ++i) Page("Page" + std::to_string(i));
        snap = list->AddComponent<ScrollSnap>();
        snap->SetContent(content->GetComponent<RectTransform>());
        snap->SetButtons(previous, next);
        snap->onSelectionChangeEnd().AddListener([this](int page) { settled.push_back(page); });
    }

    engine::Ref<engine::GameObject> Page(const std::string& name) {
        auto page = ui_test::MakeRect(name, content->transform(), {0, 0}, {10, 10});
        page->AddComponent<engine::ui::Image>();
        return page;
    }
    [[nodiscard]] float Shift() const {
        return -content->GetComponent<RectTransform>()->anchoredPosition().x;
    }
    /// A finger pressed at `from` and lifted at `to` (canvas units from the centre).
    static void Drag(Vector2 from, Vector2 to) {
        auto& events = engine::ui::EventSystem::Current();
        events.InjectPointerDown(ui_test::Screen(from), 3);
        events.InjectPointerUp(ui_test::Screen(to), 3);
    }

    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::ui::Button> previous;
    engine::Ref<engine::ui::Button> next;
    engine::Ref<ScrollSnap> snap;
    std::vector<int> settled;
};

TEST_F(ScrollSnapTest, MovesGlideOnUnscaledTimeAndReportThePageOnceAtRest) {
    ASSERT_EQ(snap->pageCount(), 3) << "the buttons are not pages";
    const auto page2 = snap->pages()[2]->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(page2->sizeDelta().x, 600.0f);
    EXPECT_FLOAT_EQ(page2->anchoredPosition().x, 1500.0f);
    EXPECT_FALSE(previous->interactable());
    EXPECT_TRUE(next->interactable());

    engine::Time::SetTimeScale(0.0f);  // a paused game still pages
    snap->GoToScreen(2);
    EXPECT_EQ(snap->CurrentPage(), 2);
    Step();
    EXPECT_FALSE(snap->Settled());
    EXPECT_GT(Shift(), 0.0f);
    EXPECT_LT(Shift(), 1200.0f);
    EXPECT_TRUE(settled.empty());
    StepSeconds(0.3);
    EXPECT_TRUE(snap->Settled());
    EXPECT_FLOAT_EQ(Shift(), 1200.0f);
    EXPECT_EQ(settled, (std::vector<int>{2}));
    EXPECT_TRUE(previous->interactable());
    EXPECT_FALSE(next->interactable()) << "no page further on";

    // A move to the page shown still reports; indices are clamped.
    snap->GoToScreen(2);
    StepSeconds(0.3);
    snap->GoToScreen(9);
    StepSeconds(0.3);
    snap->GoToScreen(-4);
    StepSeconds(0.3);
    EXPECT_EQ(settled, (std::vector<int>{2, 2, 2, 0}));
    EXPECT_FLOAT_EQ(Shift(), 0.0f);
}

TEST_F(ScrollSnapTest, SwipesAndTheButtonsTurnPagesThroughPointerInput) {
    struct Case {
        Vector2 from, to;
        int page;
    };
    const Case cases[] = {
        {{100, 0}, {-100, 0}, 1},  // leftwards: on
        {{0, 0}, {-40, 0}, 1},     // too short: nothing
        {{0, 0}, {0, -300}, 1},    // upwards: nothing
        {{-100, 0}, {100, 0}, 0},  // rightwards: back
        {{-100, 0}, {100, 0}, 0},  // nothing before the first page
    };
    for (const auto& c : cases) {
        Drag(c.from, c.to);
        StepSeconds(0.3);
        EXPECT_EQ(snap->CurrentPage(), c.page) << c.from.x << " -> " << c.to.x;
    }
    EXPECT_EQ(settled, (std::vector<int>{1, 0}));

    engine::ui::EventSystem::Current().InjectClick(ui_test::Screen({250, 0}), 4);
    engine::ui::EventSystem::Current().InjectClick(ui_test::Screen({250, 0}), 4);
    StepSeconds(0.3);
    EXPECT_EQ(snap->CurrentPage(), 2);
    engine::ui::EventSystem::Current().InjectClick(ui_test::Screen({250, 0}), 4);
    StepSeconds(0.3);
    EXPECT_EQ(snap->CurrentPage(), 2) << "the next button does nothing on the last page";
    engine::ui::EventSystem::Current().InjectClick(ui_test::Screen({-250, 0}), 4);
    StepSeconds(0.3);
    EXPECT_EQ(snap->CurrentPage(), 1);
}

TEST_F(ScrollSnapTest, PagesAddedAndTakenOutKeepTheListOnAPage) {
    snap->GoToScreen(2);
    StepSeconds(0.3);
    auto added = Page("Added");
    added->transform().SetParent(nullptr, false);
    snap->AddChild(added);
    EXPECT_EQ(snap->pageCount(), 4);
    EXPECT_EQ(added->transform().parent(), &content->transform());
    EXPECT_TRUE(next->interactable());

    // Taking out the pages from the last down leaves the list on its new last page.
    const auto removed = snap->RemoveChild(3);
    EXPECT_EQ(removed, added);
    EXPECT_EQ(removed->transform().parent(), nullptr);
    snap->RemoveChild(2);
    snap->RemoveChild(1);
    EXPECT_EQ(snap->CurrentPage(), 0);
    EXPECT_FLOAT_EQ(Shift(), 0.0f);
    EXPECT_FALSE(next->interactable());
    EXPECT_FALSE(snap->RemoveChild(5));
    snap->RemoveChild(0);
    snap->GoToScreen(1);
    StepSeconds(0.3);
    EXPECT_EQ(snap->CurrentPage(), 0) << "no pages: it rests at 0";
    EXPECT_EQ(settled, (std::vector<int>{2})) << "and never reports";
}

}  // namespace
