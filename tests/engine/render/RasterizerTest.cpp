/*
 * Draws small scenes into a frame a quarter of the screen's width and height, then checks what
 * pixels hold: a colour and the id of the object shown, with 0 for the background. The fixture
 * launches the engine with one camera; its tests build objects, call DrawScene and probe pixels
 * found from world points or canvas offsets. DrawScene returns a reference to the rasterizer's own
 * frame, so a later draw also changes what an earlier `frame` variable shows. The last test needs
 * no engine and checks the search for runs of equal ids on hand-made rows.
 */
#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTestSupport.h"
#include "support/EngineTest.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Rasterizer;
using engine::Ref;
using engine::Vector3;

// The default device screen is 1080 x 2340; a quarter of it keeps square pixels.
constexpr int kWidth = 270;
// 1080 / 270 = 4 screen units per pixel, and 2340 / 4 = 585. Change it together with the width,
// since a test compares it with HeightForWidth(kWidth).
constexpr int kHeight = 585;

class RasterizerTest : public testing_support::EngineTest {
protected:
    // The base set-up and the launch come first, because the camera is created in the running
    // engine.
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        auto go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<engine::Camera>();
        // Opaque black lets the tests tell an undrawn pixel by its colour: red 0 and alpha 255.
        camera->SetBackgroundColor({0, 0, 0, 1});
    }

    // The box gets its shape from local bounds alone, centred on the object. Bounds take half
    // sizes, so a size of {4, 4, 4} is passed as {2, 2, 2}. Each call makes a new material, so
    // recolouring one box leaves the others as they were.
    static Ref<engine::MeshRenderer> MakeBox(const std::string& name, Vector3 position,
                                             Vector3 size, Color color) {
        auto go = GameObject::Create(name);
        go->transform().SetPosition(position);
        auto renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->SetLocalBounds({{0, 0, 0}, size * 0.5f});
        auto material = std::make_shared<engine::Material>();
        material->SetColor(color);
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    /// The frame pixel showing a world point through the camera's own projection.
    engine::FramePixel PixelOfWorld(const engine::Frame& frame, Vector3 world) const {
        // Screen points have y growing upwards, while frame rows count down from the top; PixelOf
        // does the turn.
        const Vector3 screen = camera->WorldToScreenPoint(world);
        const auto pixel = frame.PixelOf({screen.x, screen.y});
        // A fatal ASSERT cannot be used in a function that returns a value. An off-frame point is
        // therefore recorded as a failure and the test goes on with a default pixel.
        EXPECT_TRUE(pixel.has_value()) << "off the frame";
        return pixel.value_or(engine::FramePixel{});
    }

    // Walks the whole id buffer. Passing 0 counts the background, so a picture with nothing in it
    // gives kWidth * kHeight.
    static int CountId(const engine::Frame& frame, int id) {
        int count = 0;
        for (const int v : frame.ids()) count += v == id;
        return count;
    }

    Ref<engine::Camera> camera;
    Rasterizer raster{kWidth, kHeight};
};

TEST_F(RasterizerTest, TheFrameTakesTheScreensAspect) {
    EXPECT_EQ(Rasterizer::HeightForWidth(kWidth), kHeight);
    const auto& frame = raster.DrawScene();
    EXPECT_EQ(frame.width(), kWidth);
    EXPECT_EQ(frame.height(), kHeight);
    // Screen points and pixels agree: the top-left pixel is near the screen's top-left corner.
    const auto corner = frame.ScreenPoint(0, 0);
    // A pixel stands for its centre: (0 + 0.5) * 4 = 2 units from the left, and 2340 - 2 = 2338
    // units up from the bottom.
    EXPECT_NEAR(corner.x, 2.0f, 0.01f);
    EXPECT_NEAR(corner.y, 2338.0f, 0.01f);
    ASSERT_TRUE(frame.PixelOf(corner));
    EXPECT_EQ(frame.PixelOf(corner)->x, 0);
    EXPECT_EQ(frame.PixelOf(corner)->y, 0);
    // Points outside give no pixel instead of the nearest one: -1 is left of the screen and 2341
    // is above its 2340 units.
    EXPECT_FALSE(frame.PixelOf({-1, 10}));
    EXPECT_FALSE(frame.PixelOf({10, 2341}));
}

TEST_F(RasterizerTest, ANearBoxHidesAFarOneAndTheIdsNameTheObjects) {
    // Made far first, so drawing order cannot be what hides it.
    auto far = MakeBox("Far", {0, 0, 10}, {4, 4, 4}, Color::blue());
    auto near = MakeBox("Near", {0, 0, 5}, {1, 1, 1}, Color::red());
    far->gameObject()->SetTag("Wall");
    const auto& frame = raster.DrawScene();

    // The near box reaches from z = 4.5 to 5.5, so this is the middle of its front face. The far
    // box lies behind the same pixel.
    const auto centre = PixelOfWorld(frame, {0, 0, 4.5f});
    EXPECT_EQ(frame.ObjectIdAt(centre.x, centre.y), near->gameObject()->GetInstanceID());
    EXPECT_EQ(frame.ObjectAt(centre.x, centre.y)->name(), "Near");
    const auto red = frame.PixelAt(centre.x, centre.y);
    EXPECT_GT(red.r, 100);
    EXPECT_EQ(red.b, 0);

    // On the far box's front face at z = 8, beside the near box: the near edge, 0.5 at z = 4.5,
    // covers only 0.5 * 8 / 4.5 = 0.89 there, less than 1.5.
    const auto side = PixelOfWorld(frame, {1.5f, 0, 8});
    const auto wall = frame.ObjectAt(side.x, side.y);
    ASSERT_TRUE(wall);
    EXPECT_TRUE(wall->CompareTag("Wall"));
    EXPECT_FALSE(frame.IsUiAt(side.x, side.y));
    EXPECT_GT(frame.PixelAt(side.x, side.y).b, 100);

    // Above both boxes: the far one's top edge, 2 at z = 8, reaches 2 * 10 / 8 = 2.5 at z = 10,
    // below the probed 4.
    const auto sky = PixelOfWorld(frame, {0, 4, 10});
    EXPECT_EQ(frame.ObjectIdAt(sky.x, sky.y), 0);
    EXPECT_FALSE(frame.ObjectAt(sky.x, sky.y));
    EXPECT_EQ(frame.PixelAt(sky.x, sky.y).r, 0);
    EXPECT_EQ(frame.PixelAt(sky.x, sky.y).a, 255);

    // Moved behind the far box, the near one is hidden wherever they overlap.
    near->transform().SetPosition({0, 0, 15});
    // The result can be ignored because `frame` refers to the picture being redrawn. At z = 15 the
    // small box lies wholly in the far one's shadow, so its count must be exactly 0.
    raster.DrawScene();
    EXPECT_EQ(CountId(frame, near->gameObject()->GetInstanceID()), 0);
}

TEST_F(RasterizerTest, ABoxCrossingTheNearPlaneIsCutNotLost) {
    // The camera stands inside a long corridor floor: its near end is behind the camera.
    auto floor = MakeBox("Floor", {0, -1, 5}, {4, 0.2f, 20}, Color::green());
    const auto& frame = raster.DrawScene();
    // The floor runs from z = -5 to 15 with its top at y = -0.9, so this point is on the visible
    // surface. Corners behind the camera would project to the wrong side if they were not cut
    // first; the rows above the horizon, 0 to 289, would then show floor.
    const auto ahead = PixelOfWorld(frame, {0, -0.9f, 3});
    EXPECT_EQ(frame.ObjectIdAt(ahead.x, ahead.y), floor->gameObject()->GetInstanceID());
    // Nothing of it shows above the horizon.
    for (int y = 0; y < kHeight / 2 - 2; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(frame.ObjectIdAt(x, y), 0) << x << "," << y;
}

TEST_F(RasterizerTest, TheFieldOfViewSetsTheSizeOnScreen) {
    // The box sits on the view axis, so it stays centred while the lens changes. The area rule
    // below holds only as long as the whole box fits in the frame, also at the narrowest angle.
    auto box = MakeBox("Target", {0, 0, 10}, {1, 1, 1}, Color::white());
    const int id = box->gameObject()->GetInstanceID();
    struct Case {
        float fov;
        int pixels = 0;
    };
    std::vector<Case> cases{{60}, {30}, {15}};
    // Taken by reference, so that each count is kept in its case for the comparison below.
    for (auto& c : cases) {
        camera->SetFieldOfView(c.fov);
        c.pixels = CountId(raster.DrawScene(), id);
        ASSERT_GT(c.pixels, 0) << c.fov;
    }
    // Area on screen grows with the square of the zoom.
    for (std::size_t i = 1; i < cases.size(); ++i) {
        // Size on screen goes with 1 / tan(fov / 2). From 60 to 30 degrees the zoom is 0.577 /
        // 0.268 = 2.15, so the area should grow about 4.64 times.
        const float zoom = std::tan(cases[i - 1].fov * 0.5f * 3.14159265f / 180.0f) /
                           std::tan(cases[i].fov * 0.5f * 3.14159265f / 180.0f);
        const float ratio =
            static_cast<float>(cases[i].pixels) / static_cast<float>(cases[i - 1].pixels);
        // The tolerance is relative and leaves room for edges rounded to whole pixels, which weigh
        // most while the box is small.
        EXPECT_NEAR(ratio / (zoom * zoom), 1.0f, 0.15f) << cases[i].fov;
    }

    // The scope's zoom as the camera rig sets it is the lens drawn.
    camera->SetFieldOfView(60);
    auto brain = camera->gameObject()->AddComponent<engine::CameraBrain>();
    // A cut has no blend time, so the single step below is enough to bring the camera to the
    // scope's lens. The angle was put back to 60 first, so the 15 can only come from the rig.
    brain->SetDefaultBlend({engine::BlendStyle::Cut, 0.0f});
    auto scope = GameObject::Create("Scope")->AddComponent<engine::VirtualCamera>();
    scope->Lens().FieldOfView = 15;
    Step();
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 15);
    // cases.back() holds the count at 15 degrees, set directly on the camera; the rig must give
    // nearly the same picture.
    EXPECT_NEAR(static_cast<float>(CountId(raster.DrawScene(), id)) /
                    static_cast<float>(cases.back().pixels),
                1.0f, 0.02f);
}

TEST_F(RasterizerTest, CanvasImagesCoverTheSceneInDrawOrderWithTheirAlpha) {
    // A canvas made first but sorted higher draws over the whole Hud.
    auto top = ui_test::MakeCanvas("Popup", 1);
    auto popup = ui_test::MakeRect("Dialog", top->transform(), {0, -300}, {100, 100});
    popup->AddComponent<engine::ui::Image>()->SetColor(Color::blue());
    // A large red box behind the canvas, there to be seen through the haze.
    auto box = MakeBox("Enemy", {0, 0, 10}, {6, 6, 1}, Color::red());
    auto canvas = ui_test::MakeCanvas("Hud");
    auto panel = ui_test::MakeRect("Panel", canvas->transform(), {0, 0}, {400, 400});
    panel->AddComponent<engine::ui::Image>()->SetColor(Color::green());
    // Siblings draw in the order they are made, so the glass blends over the panel and not the
    // other way round. It reaches 100 units from the centre and the panel 200, which leaves the
    // panel bare at x = 150.
    auto glass = ui_test::MakeRect("Glass", canvas->transform(), {0, 0}, {200, 200});
    glass->AddComponent<engine::ui::Image>()->SetColor({1, 1, 1, 0.5f});
    auto haze = ui_test::MakeRect("Haze", canvas->transform(), {0, 300}, {200, 200});
    haze->AddComponent<engine::ui::Image>()->SetColor({1, 1, 1, 0.1f});
    // Lies around the dialog's place and is made after it, so only the canvas order can keep the
    // dialog in front.
    auto under = ui_test::MakeRect("Under", canvas->transform(), {0, -300}, {300, 300});
    under->AddComponent<engine::ui::Image>()->SetColor(Color::white());

    const auto& frame = raster.DrawScene();
    struct Probe {
        engine::Vector2 offset;  // canvas units from the centre
        Ref<GameObject> expected;
        engine::Color32 colour;
    };
    // Half white over green gives red and blue 0.5 * 255 = 127.5, rounded to 128, while green
    // stays 255. The check allows a difference of 1 for such rounding.
    const std::vector<Probe> probes{
        {{0, 0}, glass, {128, 255, 128, 255}},  // half white over green
        {{150, 0}, panel, {0, 255, 0, 255}},    // the panel alone
        {{0, -300}, popup, {0, 0, 255, 255}},   // the higher canvas on top
    };
    for (const auto& p : probes) {
        const auto pixel = frame.PixelOf(ui_test::Screen(p.offset));
        ASSERT_TRUE(pixel);
        EXPECT_EQ(frame.ObjectAt(pixel->x, pixel->y), p.expected) << p.expected->name();
        EXPECT_TRUE(frame.IsUiAt(pixel->x, pixel->y));
        const auto c = frame.PixelAt(pixel->x, pixel->y);
        EXPECT_NEAR(c.r, p.colour.r, 1) << p.expected->name();
        EXPECT_NEAR(c.g, p.colour.g, 1) << p.expected->name();
        EXPECT_NEAR(c.b, p.colour.b, 1) << p.expected->name();
    }
    // A faint veil tints the enemy but leaves it what the pixel shows.
    const auto veiled = frame.PixelOf(ui_test::Screen({0, 300}));
    ASSERT_TRUE(veiled);
    EXPECT_EQ(frame.ObjectAt(veiled->x, veiled->y), box->gameObject());
    // White at alpha 0.1 adds about 0.1 * 255 = 25 to the green of a red box, which has none
    // itself. So the haze was blended, though at this alpha it does not take over the pixel's id
    // as the glass does at 0.5.
    EXPECT_GT(frame.PixelAt(veiled->x, veiled->y).g, 20);
}

TEST_F(RasterizerTest, HiddenRenderersAndGraphicsDrawNothing) {
    struct Case {
        const char* name;
        std::function<void(engine::MeshRenderer&, GameObject& parent, GameObject& image)> hide;
    };
    // The start of a name matters: cases beginning with "image" or "group" must hide the image,
    // and the others must hide the box. A new case has to follow this.
    const std::vector<Case> cases{
        {"renderer disabled", [](auto& r, auto&, auto&) { r.SetEnabled(false); }},
        {"object inactive", [](auto& r, auto&, auto&) { r.gameObject()->SetActive(false); }},
        {"parent inactive", [](auto&, auto& parent, auto&) { parent.SetActive(false); }},
        {"layer not seen",
         [this](auto& r, auto&, auto&) {
             r.gameObject()->SetLayer(5);
             // Clears bit 5 alone, so the camera still sees the other layers.
             camera->SetCullingMask(~(1 << 5));
         }},
        {"image disabled",
         [](auto&, auto&, auto& image) {
             // The lambda's parameters are `auto`, so the compiler needs `template` to read the
             // `<` as a template argument list.
             image.template GetComponent<engine::ui::Image>()->SetEnabled(false);
         }},
        {"group alpha zero",
         [](auto&, auto&, auto& image) {
             image.template AddComponent<engine::ui::CanvasGroup>()->SetAlpha(0);
         }},
    };
    for (const auto& c : cases) {
        auto parent = GameObject::Create("Parent");
        auto box = MakeBox("Box", {0, 0, 10}, {1, 1, 1}, Color::red());
        box->transform().SetParent(&parent->transform(), true);
        auto canvas = ui_test::MakeCanvas("Canvas");
        // Set 400 units above the centre, clear of the box, so that neither can be missing just
        // because the other covers it.
        auto image = ui_test::MakeRect("Image", canvas->transform(), {0, 400}, {100, 100});
        image->AddComponent<engine::ui::Image>();
        const int boxId = box->gameObject()->GetInstanceID();
        const int imageId = image->GetInstanceID();
        // Draws in a statement of its own, so the next line can read the same picture through
        // frame() without drawing again. Both objects must show first, or a count of 0 after
        // hiding would prove nothing.
        const bool boxShows = CountId(raster.DrawScene(), boxId) > 0;
        ASSERT_TRUE(boxShows && CountId(raster.frame(), imageId) > 0) << c.name;

        c.hide(*box, *parent, *image);
        const auto& frame = raster.DrawScene();
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        const bool imageCase = std::string(c.name).rfind("image", 0) == 0 ||
                               std::string(c.name).rfind("group", 0) == 0;
        EXPECT_EQ(CountId(frame, imageCase ? imageId : boxId), 0) << c.name;
        EXPECT_GT(CountId(frame, imageCase ? boxId : imageId), 0)
            << c.name << ": the other still shows";

        // Camera and rasterizer outlive the case, so the mask is opened again for all layers. The
        // objects go at once, not at the next step, so none is left to cover those of the next
        // case.
        camera->SetCullingMask(-1);
        engine::DestroyImmediate(parent);
        engine::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(RasterizerTest, AnObjectDestroyedAfterAFrameLeavesNoDanglingId) {
    auto box = MakeBox("Doomed", {0, 0, 10}, {2, 2, 2}, Color::red());
    const int id = box->gameObject()->GetInstanceID();
    const auto& frame = raster.DrawScene();
    const auto centre = PixelOfWorld(frame, {0, 0, 9});
    ASSERT_EQ(frame.ObjectIdAt(centre.x, centre.y), id);

    // Destruction is carried out by the step, and the test then gives up its own Ref. Only after
    // both can the lookup show that the frame itself keeps no object alive.
    engine::Destroy(box->gameObject());
    Step();
    box.Reset();
    // The old picture still holds the number, but it leads nowhere.
    EXPECT_EQ(frame.ObjectIdAt(centre.x, centre.y), id);
    EXPECT_FALSE(frame.ObjectAt(centre.x, centre.y));
    EXPECT_FALSE(frame.Find(id));
    // The next picture no longer shows it.
    raster.DrawScene();
    // `frame` now shows the new picture, so the old number is gone from the buffer as well.
    EXPECT_EQ(CountId(frame, id), 0);
}

TEST_F(RasterizerTest, TextsAreDrawnInTheirRectangleInTheirColour) {
    auto canvas = ui_test::MakeCanvas("Hud");
    auto label = ui_test::MakeRect("Label", canvas->transform(), {0, 0}, {800, 200});
    auto text = label->AddComponent<engine::ui::Text>();
    text->SetText("VICTORY");
    text->SetFontSize(120);
    text->SetColor(Color::yellow());
    const int id = label->GetInstanceID();

    const auto& frame = raster.DrawScene();
    const int inked = CountId(frame, id);
    EXPECT_GT(inked, 200) << "glyphs were drawn";
    // Every inked pixel lies in the label's rectangle, in its colour.
    const auto topLeft = frame.PixelOf(ui_test::Screen({-400, 100}));
    const auto bottomRight = frame.PixelOf(ui_test::Screen({400, -100}));
    ASSERT_TRUE(topLeft && bottomRight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (frame.ObjectIdAt(x, y) != id) continue;
            ASSERT_GE(x, topLeft->x);
            ASSERT_LE(x, bottomRight->x);
            ASSERT_GE(y, topLeft->y);
            ASSERT_LE(y, bottomRight->y);
            // Only pixels owned by the label are tested. The red limit is far below full, so
            // softer glyph edges pass as long as they carry a fair share of the colour; blue must
            // stay near 0, as yellow and the black behind it have next to none.
            ASSERT_GT(frame.PixelAt(x, y).r, 60);
            ASSERT_LT(frame.PixelAt(x, y).b, 8);
        }
    // A longer text wraps inside the width onto more lines: more ink, still inside.
    text->SetText("VICTORY VICTORY VICTORY");
    // Three words should give about three times the ink, so more than double shows that the added
    // words were not cut off.
    EXPECT_GT(CountId(raster.DrawScene(), id), inked * 2);

    // This switch belongs to the rasterizer; the text component stays enabled and unchanged.
    raster.SetDrawTexts(false);
    EXPECT_EQ(CountId(raster.DrawScene(), id), 0);
}

TEST_F(RasterizerTest, AWorldSpaceBarStandsInTheSceneInFrontOfWhatIsBehindIt) {
    auto enemy = MakeBox("Enemy", {0, 0, 10}, {2, 2, 2}, Color::red());
    auto canvas = ui_test::MakeCanvas("HealthBar");
    canvas->SetRenderMode(engine::ui::RenderMode::WorldSpace);
    auto canvasRect = canvas->GetComponent<engine::ui::RectTransform>();
    ASSERT_TRUE(canvasRect);
    // In world space the canvas is measured in world units, so the bar is as wide as the enemy,
    // from x = -1 to 1.
    canvasRect->SetSizeDelta({2, 0.5f});
    canvas->transform().SetPosition({0, 0, 8});  // in front of the enemy's face at z = 9
    auto bar = ui_test::MakeRect("Fill", canvas->transform(), {0, 0}, {2, 0.5f});
    auto image = bar->AddComponent<engine::ui::Image>();
    image->SetColor(Color::green());
    image->SetType(engine::ui::ImageType::Filled);
    image->SetFillMethod(engine::ui::FillMethod::Horizontal);
    image->SetFillAmount(0.5f);  // the left half shows

    const auto& frame = raster.DrawScene();
    // Half of the fill leaves x = -1 to 0, so these two points lie in the middle of the drawn and
    // the missing half. Through the missing half the view meets the enemy's face at x = 0.5 * 9 /
    // 8 = 0.56, well inside it.
    const auto shown = PixelOfWorld(frame, {-0.5f, 0, 8});
    const auto cut = PixelOfWorld(frame, {0.5f, 0, 8});
    EXPECT_EQ(frame.ObjectAt(shown.x, shown.y), bar);
    EXPECT_TRUE(frame.IsUiAt(shown.x, shown.y));
    EXPECT_GT(frame.PixelAt(shown.x, shown.y).g, 200);
    EXPECT_EQ(frame.ObjectAt(cut.x, cut.y), enemy->gameObject()) << "the filled part only";

    // Behind the enemy, the bar is hidden.
    canvas->transform().SetPosition({0, 0, 12});
    raster.DrawScene();
    // The enemy's face, 1 to each side at z = 9, covers 12 / 9 = 1.33 at z = 12, more than the
    // bar's half width of 1. Depth decides for a world-space canvas, so no pixel of it may remain.
    EXPECT_EQ(CountId(frame, bar->GetInstanceID()), 0);
}

TEST_F(RasterizerTest, ARadialFillShowsItsSectorFromItsOrigin) {
    auto canvas = ui_test::MakeCanvas("Hud");
    auto meter = ui_test::MakeRect("Meter", canvas->transform(), {0, 0}, {400, 400});
    auto image = meter->AddComponent<engine::ui::Image>();
    image->SetType(engine::ui::ImageType::Filled);
    image->SetFillMethod(engine::ui::FillMethod::Radial360);
    image->SetFillOrigin(2);  // the top
    struct Case {
        float amount;
        bool clockwise;
        std::vector<engine::Vector2> shown, hidden;  // canvas units from the centre
    };
    // Angles run from the top. Clockwise, {10, 150} is about 4 degrees in and {-10, 150} about
    // 356, so this pair checks the seam where the sector starts. At 0.25 the sector ends at 90
    // degrees: {100, 100} at 45 shows, {100, -100} at 135 does not.
    const std::vector<Case> cases{
        {0.5f, true, {{150, 0}, {10, 150}}, {{-150, 0}, {-10, 150}}},   // the right half
        {0.5f, false, {{-150, 0}, {-10, 150}}, {{150, 0}, {10, 150}}},  // the left half
        {0.25f, true, {{100, 100}}, {{100, -100}, {-100, 100}}},        // the top-right quarter
        {1.0f, true, {{150, 0}, {-150, 0}, {0, -150}}, {}},
    };
    for (const auto& c : cases) {
        image->SetFillAmount(c.amount);
        image->SetFillClockwise(c.clockwise);
        const auto& frame = raster.DrawScene();
        // Off the frame gives -1, not 0, so a misplaced probe fails in the hidden list instead of
        // passing as background.
        auto idAt = [&](engine::Vector2 offset) {
            const auto pixel = frame.PixelOf(ui_test::Screen(offset));
            return pixel ? frame.ObjectIdAt(pixel->x, pixel->y) : -1;
        };
        for (const auto& p : c.shown)
            EXPECT_EQ(idAt(p), meter->GetInstanceID()) << c.amount << " " << p.x << "," << p.y;
        for (const auto& p : c.hidden)
            EXPECT_EQ(idAt(p), 0) << c.amount << " " << p.x << "," << p.y;
    }
}

TEST_F(RasterizerTest, AWallWiderThanTheViewFillsItToBothEdgesAndLeavesNoTraceOnceGone) {
    auto wall = MakeBox("Wall", {0, 0, 10}, {200, 1, 1}, Color::red());
    // Far outside the view at x = 60. It must be clipped away, not squeezed onto the frame's edge.
    auto beside = MakeBox("Beside", {60, 0, 10}, {1, 1, 1}, Color::blue());
    const auto& frame = raster.DrawScene();
    const int wallId = wall->gameObject()->GetInstanceID();
    const auto middle = PixelOfWorld(frame, {0, 0, 9.5f});
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(frame.ObjectIdAt(x, middle.y), wallId) << "x " << x;
    EXPECT_EQ(CountId(frame, beside->gameObject()->GetInstanceID()), 0);

    // Every row is cleared for the next picture, also those nothing is drawn on.
    wall->gameObject()->SetActive(false);
    raster.DrawScene();
    // The second box is still active but out of view, so all 270 * 585 = 157950 pixels must be
    // background.
    EXPECT_EQ(CountId(frame, 0), kWidth * kHeight);
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(frame.PixelAt(x, middle.y).r, 0) << "x " << x;
}

// RunEnd takes a column and a row and gives the column just past the run, so a run to the row's
// end gives the width, 21. A search may start in the middle of a run, as at column 5 of the threes
// in columns 3 to 17, which ends at 18.
TEST(FrameTest, RunEndFindsWhereEachRunOfOneIdEnds) {
    // Rows of 21 pixels (not a whole number of blocks of eight): runs of
    // one, runs across blocks, a run to the row's end.
    struct Case {
        std::vector<int> row;
        int from;
        int end;
    };
    const std::vector<int> mixed{1, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 5, 5};
    const std::vector<int> flat(21, 7);
    std::vector<int> late(21, 9);
    late[20] = 8;
    // Columns 12 to 19 of `late` and 13 to 20 of `flat` are runs of exactly eight. `late` from 0
    // covers two full blocks and four more pixels before the id changes at 20.
    const std::vector<Case> cases{
        {mixed, 0, 1},   {mixed, 1, 3},   {mixed, 3, 18}, {mixed, 18, 19},
        {mixed, 19, 21}, {mixed, 20, 21}, {mixed, 5, 18}, {flat, 0, 21},
        {flat, 13, 21},  {late, 0, 20},   {late, 12, 20}, {late, 20, 21},
    };
    for (const auto& c : cases) {
        engine::Frame frame(21, 2);
        auto& ids = frame.mutableIds();
        // The first row is filled with an id no case uses, so a search that looked at row 0 would
        // find one run of 21 and fail the shorter cases.
        std::fill(ids.begin(), ids.end(), -1);
        std::copy(c.row.begin(), c.row.end(), ids.begin() + 21);  // the second row
        EXPECT_EQ(frame.RunEnd(c.from, 1), c.end) << "from " << c.from;
    }
}

}  // namespace
