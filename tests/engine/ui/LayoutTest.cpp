// Canvas scaling, rectangle geometry, keeping anchored positions, scene data.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/SceneManager.h"
#include "support/EngineTest.h"

namespace {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;
using ui_test::MakeCanvas;
using ui_test::MakeRect;

// Has no SetUp of its own: each test launches the engine itself, because one of them needs scene
// data loaded and the others do not.
class LayoutTest : public testing_support::EngineTest {
protected:
    // Launches with the test data folder. The callback is empty because these tests add no types
    // or load hooks of their own.
    void Register() {
        Launch([](engine::TypeRegistry&, engine::LoadHooks&) {}, TestData("engine/ui"));
    }
};

// The expected factors come from the ratios of screen to reference size. For a reference of 1080 x
// 1170 the width ratio is 1 and the height ratio 2340 / 1170 = 2.
TEST_F(LayoutTest, ScalerFactorsFollowTheScreen) {
    Launch();  // screen 1080 x 2340
    auto canvas = MakeCanvas("Canvas");
    auto scaler = canvas->gameObject()->AddComponent<ui::CanvasScaler>();
    struct Case {
        ui::ScaleMode mode;
        Vector2 reference;
        ui::ScreenMatchMode match;
        float matchWidthOrHeight;
        float factor;
    };
    // A match of 0 follows the width and 1 the height. At 0.5 the two ratios are blended as
    // powers, 1^0.5 x 2^0.5 = 1.41421, not averaged to 1.5. Expand takes the smaller ratio and
    // Shrink the larger.
    const Case cases[] = {
        {ui::ScaleMode::ConstantPixelSize,
         {800, 600},
         ui::ScreenMatchMode::MatchWidthOrHeight,
         0,
         1.0f},
        {ui::ScaleMode::ScaleWithScreenSize,
         {540, 1170},
         ui::ScreenMatchMode::MatchWidthOrHeight,
         0,
         2.0f},
        {ui::ScaleMode::ScaleWithScreenSize,
         {1080, 1170},
         ui::ScreenMatchMode::MatchWidthOrHeight,
         1,
         2.0f},
        {ui::ScaleMode::ScaleWithScreenSize,
         {1080, 1170},
         ui::ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         1.41421f},
        {ui::ScaleMode::ScaleWithScreenSize, {1080, 1170}, ui::ScreenMatchMode::Expand, 0, 1.0f},
        {ui::ScaleMode::ScaleWithScreenSize, {1080, 1170}, ui::ScreenMatchMode::Shrink, 0, 2.0f},
    };
    // One scaler serves all cases, so each case sets all four values and leaves nothing over from
    // the one before.
    for (const auto& c : cases) {
        scaler->SetUiScaleMode(c.mode);
        scaler->SetReferenceResolution(c.reference);
        scaler->SetScreenMatchMode(c.match);
        scaler->SetMatchWidthOrHeight(c.matchWidthOrHeight);
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f);
        // The canvas covers the screen whatever the factor.
        const Rect screen = canvas->GetComponent<ui::RectTransform>()->ScreenRect();
        EXPECT_NEAR(screen.width, 1080.0f, 1e-2f);
        EXPECT_NEAR(screen.height, 2340.0f, 1e-2f);
        EXPECT_NEAR(screen.x, 0.0f, 1e-2f);
    }
}

TEST_F(LayoutTest, AnchoredPositionsSurviveParentResizesAndTakeOverDirectMoves) {
    Launch();
    auto canvas = MakeCanvas("Canvas");
    auto panel = MakeRect("Panel", canvas->transform(), {0, 0}, {400, 400});
    auto corner = MakeRect("Corner", panel->transform(), {0, 0}, {50, 50});
    auto rect = corner->GetComponent<ui::RectTransform>();
    // With anchor and pivot both at the top-right, the anchored position is the distance from the
    // panel's corner to the same corner of this rectangle. It is set last so that it counts from
    // these points.
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetPivot({1, 1});
    rect->SetAnchoredPosition({-10, -10});
    // Panel spans 340..740 x 970..1370: the corner sits 10 in from its top-right.
    EXPECT_EQ(rect->ScreenRect(), (Rect{680, 1310, 50, 50}));
    // The panel now spans 440 to 640 x 1070 to 1270. The offset of -10 stays, so the rectangle
    // moves with the corner to 640 - 10 - 50 = 580 and 1270 - 10 - 50 = 1210.
    panel->GetComponent<ui::RectTransform>()->SetSizeDelta({200, 200});
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{-10, -10}));
    EXPECT_EQ(rect->ScreenRect(), (Rect{580, 1210, 50, 50}));
    // Moving the Transform directly is a new anchored position.
    corner->transform().SetPosition({600, 1200, 0});
    // The pivot is now at 600, 1200 and the panel's corner at 640, 1270, which makes the offset
    // -40, -70.
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{-40, -70}));
    // Stretching anchors follow the parent's size.
    auto fill = MakeRect("Fill", panel->transform(), {0, 0}, {0, 0});
    auto fillRect = fill->GetComponent<ui::RectTransform>();
    // A size of zero with separate anchors means exactly the area between them: the full width of
    // the panel and the lower half of its height.
    fillRect->SetAnchors({0, 0}, {1, 0.5f});
    EXPECT_EQ(fillRect->ScreenRect(), (Rect{440, 1070, 200, 100}));
    // Moves only the lower left corner. The upper right stays at 640, 1170, so the size shrinks by
    // 10 each way.
    fillRect->SetOffsetMin({10, 10});
    EXPECT_EQ(fillRect->ScreenRect(), (Rect{450, 1080, 190, 90}));
}

// The two parents differ in place and size, so a copy that kept its old screen position would land
// somewhere else than one that keeps its offset from the corner.
TEST_F(LayoutTest, InstantiateKeepsTheAnchoredPositionUnderTheNewParent) {
    Launch([](engine::TypeRegistry&, engine::LoadHooks&) {});
    auto canvas = MakeCanvas("Canvas");
    auto small = MakeRect("Small", canvas->transform(), {-300, 0}, {100, 100});
    auto big = MakeRect("Big", canvas->transform(), {300, 0}, {400, 400});
    auto badge = MakeRect("Badge", small->transform(), {0, 0}, {20, 20});
    badge->GetComponent<ui::RectTransform>()->SetAnchors({1, 1}, {1, 1});
    badge->GetComponent<ui::RectTransform>()->SetAnchoredPosition({-5, -5});
    auto copy = engine::Instantiate(badge, &big->transform());
    auto rect = copy->GetComponent<ui::RectTransform>();
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{-5, -5}));
    // Big's top-right corner is (540 + 300 + 200, 1170 + 200).
    EXPECT_EQ(rect->ScreenRect().center(), (Vector2{1035, 1365}));
}

// Rectangles and canvases remember which parents and components they read
// until the scene changes: each answer below is asked before the change that
// moves it, so a remembered one would show.
TEST_F(LayoutTest, LayoutFollowsEveryChangeOfItsTreeBetweenAsks) {
    Launch([](engine::TypeRegistry&, engine::LoadHooks&) {});
    auto plain = MakeCanvas("Plain");
    auto scaled = MakeCanvas("Scaled");
    scaled->gameObject()->AddComponent<ui::CanvasScaler>()->SetScaleFactor(2);
    auto panel = MakeRect("Panel", scaled->transform(), {0, 0}, {400, 400});
    auto badge = MakeRect("Badge", plain->transform(), {100, 0}, {50, 50});
    auto rect = badge->GetComponent<ui::RectTransform>();
    EXPECT_EQ(rect->ScreenRect(), (Rect{615, 1145, 50, 50}));
    // Compares identity, not contents: the answer must be this very component.
    EXPECT_TRUE(rect->parentRect().SameObject(plain->GetComponent<ui::RectTransform>().get()));

    // Passing false keeps the local layout values instead of the place on screen. The offset of
    // 100 and the size of 50 are then doubled by the new canvas, so the centre goes to 540 + 200 =
    // 740 and the left edge to 690.
    badge->transform().SetParent(&panel->transform(), false);
    EXPECT_TRUE(rect->parentRect().SameObject(panel->GetComponent<ui::RectTransform>().get()));
    EXPECT_EQ(rect->ScreenRect(), (Rect{690, 1120, 100, 100})) << "the new canvas's factor";

    // Without a scaler the factor falls back to 1, and the badge returns to the rectangle it had
    // under the plain canvas.
    engine::DestroyImmediate(scaled->GetComponent<ui::CanvasScaler>());
    EXPECT_EQ(scaled->scaleFactor(), 1.0f);
    EXPECT_EQ(rect->ScreenRect(), (Rect{615, 1145, 50, 50}));
    scaled->gameObject()->AddComponent<ui::CanvasScaler>()->SetScaleFactor(4);
    EXPECT_EQ(scaled->scaleFactor(), 4.0f);
    // At factor 4 the centre is at 540 + 400 = 940 and the size is 200, so the left edge is at
    // 840.
    EXPECT_EQ(rect->ScreenRect(), (Rect{840, 1070, 200, 200}));

    // Nested, the outer canvas rules while it is enabled.
    EXPECT_TRUE(scaled->isRootCanvas());
    // The inner canvas keeps its scaler, but its factor now comes from the outer canvas, which has
    // none and so gives 1.
    scaled->transform().SetParent(&plain->transform(), false);
    EXPECT_FALSE(scaled->isRootCanvas());
    EXPECT_TRUE(scaled->rootCanvas().SameObject(plain.get()));
    EXPECT_EQ(scaled->scaleFactor(), 1.0f);
    // With the outer canvas disabled the inner one is a root again, and its own scaler's factor of
    // 4 returns without being set anew.
    plain->SetEnabled(false);
    EXPECT_TRUE(scaled->isRootCanvas());
    EXPECT_EQ(scaled->scaleFactor(), 4.0f);
    plain->SetEnabled(true);
    EXPECT_FALSE(scaled->isRootCanvas());

    // A copy reads its own tree.
    auto copy = engine::Instantiate(plain->gameObject());
    engine::Transform* inner = copy->transform().Find("Scaled");
    // The pointer is used right below, so a failed lookup has to end the test here.
    ASSERT_NE(inner, nullptr);
    const auto copiedInner = inner->gameObject()->GetComponent<ui::Canvas>();
    // The original canvas is still alive and enabled, so a reference carried over from it would
    // look valid; only the identity check tells the two apart.
    EXPECT_TRUE(copiedInner->rootCanvas().SameObject(copy->GetComponent<ui::Canvas>().get()));
    const auto copiedBadge = inner->Find("Panel/Badge");
    ASSERT_NE(copiedBadge, nullptr);
    EXPECT_TRUE(
        copiedBadge->gameObject()->GetComponent<ui::RectTransform>()->parentRect().SameObject(
            inner->Find("Panel")->gameObject()->GetComponent<ui::RectTransform>().get()));
}

TEST_F(LayoutTest, SceneDataSetsWidgetFieldsAndTheLayoutFollows) {
    Register();
    auto icon = engine::FindGameObject("Icon");
    ASSERT_TRUE(icon);
    auto image = icon->GetComponent<ui::Image>();
    // Colour channels above 1 come through from the scene data without being clamped.
    EXPECT_FLOAT_EQ(image->color().r, 1.5f);
    EXPECT_EQ(image->type(), ui::ImageType::Filled);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    ASSERT_TRUE(image->sprite());
    EXPECT_FLOAT_EQ(image->sprite()->width(), 64.0f);
    // Scale 2 (reference 540 wide): 10 canvas units in from the top-right, 200 x 100 pixels.
    EXPECT_EQ(icon->GetComponent<ui::RectTransform>()->ScreenRect(), (Rect{860, 2220, 200, 100}));
    // Asked for the icon's object, this gives the alpha that canvas groups leave it with, not the
    // alpha of its own colour.
    EXPECT_FLOAT_EQ(ui::CanvasGroup::EffectiveAlpha(*icon), 0.5f);
    auto title = engine::FindGameObject("Title")->GetComponent<ui::RichText>();
    EXPECT_EQ(title->parsedText(), "Level 3");
    EXPECT_FLOAT_EQ(title->fontSize(), 48.0f);
    auto slider = engine::FindGameObject("Volume")->GetComponent<ui::Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);  // stored out of range, read clamped
    // Clicking the slider's middle on screen (1170 - 400 pixels) sets it to 5.
    ui::EventSystem::Current().InjectClick({540, 770});
    // The middle of a slider with a maximum of 10 gives 5, so its range begins at 0.
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    // Described fields are settable by name.
    EXPECT_TRUE(
        engine::SetField(engine::DescribeOf(*title), "text", engine::Value(std::string("Hi"))));
    // Reads back through the widget's own getter, which shows that the write by name reached the
    // widget itself.
    EXPECT_EQ(title->text(), "Hi");
    EXPECT_EQ(engine::GetField(engine::DescribeOf(*slider), "maxValue"), engine::Value(10.0f));
}

}  // namespace
