// The fighter's eyes see what the picture shows and nothing else: an enemy
// behind a drawn wall is hidden even where a ray would pass, one behind a
// collider that draws nothing is seen; the HUD's edge marker stands for an
// enemy off the frame and gives way to the enemy once it shows. On a
// packaged level the fighter aims at a marker first and kills the enemy it
// leads to.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/lib/FighterEyes.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiTestSupport.h"
#include "support/EngineTest.h"
#include "support/FighterLevel.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

class FighterEyesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        auto go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->AddComponent<engine::Camera>();
    }

    static void Draw(GameObject& go, Vector3 size, engine::Color color) {
        auto renderer = go.AddComponent<engine::MeshRenderer>();
        renderer->SetLocalBounds({{0, 0, 0}, size * 0.5f});
        auto material = std::make_shared<engine::Material>();
        material->SetColor(color);
        renderer->SetSharedMaterial(material);
    }

    /// A rifleman as the levels build one: the tagged root, a body and a head
    /// that draw and collide.
    static Ref<GameObject> MakeEnemy(Vector3 position) {
        auto root = GameObject::Create("Rifleman");
        root->SetTag("Enemy");
        root->transform().SetPosition(position);
        const auto part = [&](const char* name, float height, Vector3 size) {
            auto go = GameObject::Create(name);
            go->transform().SetParent(&root->transform(), false);
            go->transform().SetLocalPosition({0, height, 0});
            go->SetTag("Enemy");  // what the enemy's controller gives its parts
            Draw(*go, size, engine::Color::red());
            go->AddComponent<engine::BoxCollider>()->SetSize(size);
        };
        part("Body", 0.9f, {0.5f, 1.8f, 0.4f});
        part("Head", 1.95f, {0.3f, 0.3f, 0.3f});
        return root;
    }

    static void MakeWall(bool drawn, bool solid) {
        auto wall = GameObject::Create("Wall");
        wall->transform().SetPosition({0, 1, 10});
        const Vector3 size{8, 8, 0.5f};
        if (drawn) Draw(*wall, size, engine::Color::gray());
        if (solid) wall->AddComponent<engine::BoxCollider>()->SetSize(size);
    }
};

struct WallCase {
    const char* name;
    bool drawn;
    bool solid;
    bool seen;
};

class FighterEyesWallTest : public FighterEyesTest, public testing::WithParamInterface<WallCase> {};

TEST_P(FighterEyesWallTest, AnEnemyBehindAWallIsSeenOnlyWhereThePictureShowsIt) {
    const auto& c = GetParam();
    const auto enemy = MakeEnemy({0, -1, 25});
    MakeWall(c.drawn, c.solid);
    Step();
    auto eyes = app::MakePictureEyes();
    const auto sight = eyes->Nearest({});
    EXPECT_EQ(sight.has_value(), c.seen);
    if (sight && c.seen) {
        EXPECT_EQ(sight->target, enemy) << "the enemy as a whole, not its part";
        EXPECT_FALSE(sight->marker);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Walls, FighterEyesWallTest,
    testing::Values(WallCase{"Open", false, false, true},
                    WallCase{"DrawnWallWithoutColliderHides", true, false, false},
                    WallCase{"ColliderWithoutRendererHidesNothing", false, true, true},
                    WallCase{"DrawnSolidWallHides", true, true, false}),
    [](const auto& wall) { return std::string(wall.param.name); });

TEST_F(FighterEyesTest, AnEdgeMarkerStandsForAnEnemyOffTheFrameUntilTheEnemyShows) {
    const auto behind = MakeEnemy({0, -1, -25});  // behind the camera: never drawn
    auto canvas = ui_test::MakeCanvas("Hud");
    auto markers = ui_test::MakeRect("EnemyIndicators", canvas->transform(), {0, 0}, {1080, 2340});
    auto arrow = ui_test::MakeRect("EnemyArrow(Clone)", markers->transform(), {480, 0}, {80, 80});
    arrow->AddComponent<engine::ui::Image>();
    Step();
    auto eyes = app::MakePictureEyes();
    auto sight = eyes->Nearest({});
    ASSERT_TRUE(sight.has_value()) << "the marker is seen";
    EXPECT_TRUE(sight->marker);
    EXPECT_EQ(sight->target, arrow);
    EXPECT_GT(sight->screen.x, static_cast<float>(engine::Screen::width()) * 0.8f)
        << "on the right edge, where the enemy lies";
    EXPECT_TRUE(eyes->Find(arrow).has_value());

    // Once an enemy shows, it is the target and the marker is no longer followed.
    const auto ahead = MakeEnemy({0, -1, 25});
    Step();
    sight = eyes->Nearest({});
    ASSERT_TRUE(sight.has_value());
    EXPECT_FALSE(sight->marker);
    EXPECT_EQ(sight->target, ahead);
    EXPECT_FALSE(eyes->Find(arrow).has_value());
    (void)behind;
}

class MarkerFollowTest : public testing_support::FighterLevelTest {};

TEST_F(MarkerFollowTest, AnEnemyOffTheFrameIsFoundByFollowingItsMarkerAndKilled) {
    int won = 0;
    LevelManager::LevelCompleted() += [&](const LevelFinishedArgs& args) { won += args.success; };
    StartFight("Levels/Rooftops");
    ASSERT_TRUE(StepUntil([&] { return logs.Count("Enemy killed: ") > 0; }, 60.0));
    const auto& lines = logs.Lines();
    std::size_t aim = 0;
    while (aim < lines.size() &&
           lines[aim].find("Headless fighter: aiming at ") == std::string::npos)
        ++aim;
    ASSERT_LT(aim, lines.size());
    EXPECT_NE(lines[aim].find("EnemyArrow"), std::string::npos)
        << "the first enemy stands off the frame: the first aim follows its marker; " << lines[aim];
    bool fired = false;
    for (std::size_t i = aim + 1; i < lines.size() && !fired; ++i) {
        if (lines[i].find("Headless fighter: aiming at ") != std::string::npos) break;
        fired = lines[i].find("Headless fighter: fired at ") != std::string::npos &&
                lines[i].find("EnemyArrow") == std::string::npos;
    }
    EXPECT_TRUE(fired) << "the same aim fires at the enemy the marker led to";
    EXPECT_TRUE(StepUntil([&] { return won > 0; }, 120.0)) << "and the level is won";
}

}  // namespace
