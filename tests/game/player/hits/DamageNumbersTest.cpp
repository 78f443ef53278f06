// The damage numbers of the packaged game scene, as a player sees them on a
// packaged level's enemies: the number a head or body hit throws (its value
// and colour), the head-shot badge of a killing head shot, and the loot icon
// of a drop; each flies out and is gone once its animation ends.

#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/player/hits/DamageManager.h"
#include "game/player/hits/EnemyDamageViewer.h"
#include "game/player/hits/Hit_Body.h"
#include "game/player/hits/Hit_Head.h"
#include "game/player/weapons/AsBullet.h"
#include "tests/game/combat/enemies/EnemyLevel.h"

namespace {

using Controller::AsBullet;
using Controller::DamageManager;
using Controller::EnemyDamageViewer;

// Each test starts the packaged level and gets its results by calling hit reactions or AfterDead
// directly, with no shot fired. What the viewer threw is then read back from the scene: numbers
// and badges are active clones under the viewer's own transform, loot icons under its Parent.
// Animations advance only through StepGameSeconds, so counts taken right after a hit see every
// copy still in place.
class DamageNumbersTest : public testing_support::EnemyLevelTest {
protected:
    void SetUp() override {
        EnemyLevelTest::SetUp();
        StartLevel("Levels/Outpost");
        // Two enemies are needed because the tests index Enemies()[0] and [1]. A failed assertion
        // here also keeps the test body from running.
        ASSERT_TRUE(WaitForEnemies(2));
        viewer = EnemyDamageViewer::Instance();
        ASSERT_TRUE(viewer);
    }
    /// A projectile that never flies (inactive), for calling hit reactions.
    AsBullet& Bullet(int projectileDamage) {
        auto object = engine::GameObject::Create("TestBullet");
        // Switched off before AsBullet is attached, so the component is at no time on an active
        // object.
        object->SetActive(false);
        auto bullet = object->AddComponent<AsBullet>();
        bullet->Damage = projectileDamage;
        // The caller gets only a plain reference to the component, so the fixture holds on to the
        // object for the rest of the test.
        bullets.push_back(object);
        return *bullet;
    }
    // Fills in just the point and the transform of the hit. The named part must be a child of the
    // enemy, because the result of Find is dereferenced directly.
    static engine::RaycastHit HitOn(const engine::Ref<engine::GameObject>& enemy,
                                    const char* part) {
        engine::RaycastHit hit;
        auto* t = enemy->transform().Find(part);
        hit.point = t->position();
        hit.transform = engine::RefTo(t);
        return hit;
    }
    /// The live copies named `name` under `parent`.
    static std::vector<engine::Ref<engine::GameObject>> Copies(engine::Transform& parent,
                                                               const std::string& name) {
        std::vector<engine::Ref<engine::GameObject>> found;
        for (int i = 0; i < parent.childCount(); ++i) {
            auto child = parent.GetChild(i).gameObject();
            // Looks at direct children with the exact name, in child order. A copy that was merely
            // switched off counts as gone, the same as a destroyed one.
            if (child->name() == name && child->activeSelf()) found.push_back(child);
        }
        return found;
    }
    [[nodiscard]] std::vector<engine::Ref<engine::GameObject>> Numbers() const {
        return Copies(viewer->transform(), "DamageNumber(Clone)");
    }
    [[nodiscard]] std::vector<engine::Ref<engine::GameObject>> Badges() const {
        return Copies(viewer->transform(), "HeadShotBadge(Clone)");
    }
    static engine::ui::Text& TextOf(const engine::Ref<engine::GameObject>& copy) {
        return *copy->GetComponentInChildren<engine::ui::Text>(true);
    }

    engine::Ref<EnemyDamageViewer> viewer;
    std::vector<engine::Ref<engine::GameObject>> bullets;
};

TEST_F(DamageNumbersTest, TheGameSceneHoldsTheViewerWithItsTemplates) {
    EXPECT_EQ(viewer->gameObject()->name(), "DamageNumbers");
    ASSERT_TRUE(viewer->EnemyDamageTemplate && viewer->HeadShotTemplate && viewer->LootTemplate);
    EXPECT_TRUE(viewer->EnemyDamageTemplate->GetComponentInChildren<engine::ui::Text>(true));
    EXPECT_TRUE(viewer->HeadShotTemplate->GetComponent<engine::ui::Image>()->sprite());
    // The loot test reads child 0 as the icon's image and child 1 as its amount text, so both must
    // exist.
    ASSERT_GE(viewer->LootTemplate->transform().childCount(), 2);
    ASSERT_TRUE(viewer->Parent);
    // The templates themselves never show.
    EXPECT_FALSE(viewer->EnemyDamageTemplate->activeInHierarchy());
    // With no hit yet there are no copies, which is the baseline the exact counts in the other
    // tests rely on.
    EXPECT_TRUE(Numbers().empty());
}

TEST_F(DamageNumbersTest, AKillingHeadShotThrowsTheOrangeNumberAndTheBadge) {
    const auto enemy = Enemies()[0];
    const auto head =
        enemy->transform().Find("Head")->gameObject()->GetComponent<Controller::Hit_Head>();
    head->OnHit(HitOn(enemy, "Head"), Bullet(70));  // 210 kills a fresh basic enemy
    const auto numbers = Numbers();
    ASSERT_EQ(numbers.size(), 1u);
    // The number shows the bullet's own 70, not the larger damage taken from the enemy's life.
    EXPECT_EQ(TextOf(numbers[0]).text(), "70");
    EXPECT_EQ(TextOf(numbers[0]).color(), (engine::Color{1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(Badges().size(), 1u);

    // The number flies up and out at a tilt, and both are gone when done.
    StepGameSeconds(0.6);
    // Read through the reference taken right after the hit. The sideways distance is checked as an
    // absolute value, so a tilt to either side passes.
    const auto at = numbers[0]->GetComponent<engine::ui::RectTransform>()->anchoredPosition();
    EXPECT_GT(at.y, 100.0f);
    EXPECT_GT(std::abs(at.x), 50.0f);
    // Brings the total to 1.8 game seconds since the hit, by which time both animations must have
    // ended.
    StepGameSeconds(1.2);
    EXPECT_TRUE(Numbers().empty());
    EXPECT_TRUE(Badges().empty());
}

TEST_F(DamageNumbersTest, ABodyHitThrowsAWhiteNumberAndAHitThatLeavesLifeNoBadge) {
    const auto enemy = Enemies()[1];
    // Life far above the damage of both hits, so the head shot below cannot kill and must bring no
    // badge.
    enemy->GetComponent<DamageManager>()->hp = 1000;
    const auto body =
        enemy->transform().Find("Body")->gameObject()->GetComponent<Controller::Hit_Body>();
    body->OnHit(HitOn(enemy, "Body"), Bullet(70));
    const auto head =
        enemy->transform().Find("Head")->gameObject()->GetComponent<Controller::Hit_Head>();
    head->OnHit(HitOn(enemy, "Head"), Bullet(20));
    const auto numbers = Numbers();
    ASSERT_EQ(numbers.size(), 2u);
    // Numbers come in child order, so the body hit made first is at index 0. Its 42 is 0.6 of the
    // bullet's 70, while the head hit below shows its bullet's 20 unchanged.
    EXPECT_EQ(TextOf(numbers[0]).text(), "42");
    EXPECT_EQ(TextOf(numbers[0]).color(), engine::Color::white());
    EXPECT_EQ(TextOf(numbers[1]).text(), "20");
    EXPECT_TRUE(Badges().empty());
}

TEST_F(DamageNumbersTest, ALootDropThrowsItsIconWithTheAmount) {
    std::optional<std::pair<Managers::Resources_Enum, int>> drop;
    // Keeps the first reported drop and ignores later ones, so the icon can be matched to one
    // known resource and amount.
    DamageManager::ResourceGet() += [&](Managers::Resources_Enum r, int n) {
        if (!drop) drop.emplace(r, n);
    };
    const auto damage = Enemies()[0]->GetComponent<DamageManager>();
    // AfterDead is called directly, without killing the enemy. A call may report no drop, so it is
    // repeated until one does, with 50 tries as the limit.
    for (int i = 0; i < 50 && !drop; ++i) damage->AfterDead(0);
    ASSERT_TRUE(drop);
    auto& area = viewer->Parent->transform();
    const auto icons = Copies(area, "LootIcon(Clone)");
    ASSERT_FALSE(icons.empty());
    // The first drop sits last: each later one goes behind the earlier ones.
    const auto& icon = icons.back();
    const auto sprite = Managers::ResourcesManager::Instance()->GetSprite(drop->first);
    ASSERT_TRUE(sprite);
    // Compares addresses: the icon must use the very sprite object the resources manager returns
    // for this resource.
    EXPECT_EQ(icon->transform()
                  .GetChild(0)
                  .gameObject()
                  ->GetComponent<engine::ui::Image>()
                  ->sprite()
                  .get(),
              sprite.get());
    EXPECT_EQ(icon->transform().GetChild(1).gameObject()->GetComponent<engine::ui::Text>()->text(),
              std::to_string(drop->second));
    StepGameSeconds(0.9);
    EXPECT_TRUE(Copies(area, "LootIcon(Clone)").empty());
}

}  // namespace
