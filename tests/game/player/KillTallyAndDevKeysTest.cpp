// What the kills of a level leave for the victory popup (head shots, deaths,
// kills and the dropped resources), and the developer key that kills the
// whole wave, on the packaged Outpost level.

#include <map>

#include <gtest/gtest.h>

#include "engine/input/InputInjector.h"
#include "game/flow/screens/VictoryModel.h"
#include "game/flow/screens/VictoryViewModel.h"
#include "game/player/hits/DamageManager.h"
#include "game/player/hits/Hit_Body.h"
#include "game/player/hits/Hit_Head.h"
#include "game/player/weapons/AsBullet.h"
#include "tests/game/combat/enemies/EnemyLevel.h"

namespace {

using Controller::AsBullet;
using Controller::DamageManager;
using Managers::Resources_Enum;

// Kills enemies of the Outpost level and compares the victory popup's counts with what really
// happened. The fixture starts the level, waits for two enemies, clears the tally and only then
// listens to the resource event, so the sums in the map and the tally start from the same point.
// The tests reach a death in three ways: through the hit reaction of a head or body, by calling
// AfterDead directly, or with the developer key. The popup's view model holds head shots and
// deaths, while the model holds kills and resources, so both are read.
class KillTallyTest : public testing_support::EnemyLevelTest {
protected:
    void SetUp() override {
        EnemyLevelTest::SetUp();
        StartLevel("Levels/Outpost");
        ASSERT_TRUE(WaitForEnemies(2));
        victory = VictoryViewModel::Registered();
        ASSERT_TRUE(victory) << "the game scene registers the victory popup";
        VictoryModel::Current().PointUpdate();
        // Adds up every drop by type as it is announced. This gives a second total, independent of
        // the victory model, for ExpectTallyMatchesDrops to compare with.
        DamageManager::ResourceGet() += [this](Resources_Enum r, int n) { dropped[r] += n; };
    }
    /// A projectile that never flies (inactive), for calling hit reactions.
    AsBullet& Bullet(int projectileDamage) {
        auto object = engine::GameObject::Create("TestBullet");
        // Switched off before the bullet component is added, so the projectile is never active
        // with it.
        object->SetActive(false);
        auto bullet = object->AddComponent<AsBullet>();
        bullet->Damage = projectileDamage;
        bullets.push_back(object);
        return *bullet;
    }
    // Fills in only the point and the transform; the other fields keep their defaults. The enemy
    // must have a child with the given name, because the result of Find is used without a check.
    static engine::RaycastHit HitOn(const engine::Ref<engine::GameObject>& enemy,
                                    const char* part) {
        engine::RaycastHit hit;
        auto* t = enemy->transform().Find(part);
        hit.point = t->position();
        hit.transform = engine::RefTo(t);
        return hit;
    }
    void ExpectTallyMatchesDrops() const {
        const auto& tally = VictoryModel::Current();
        const auto of = [this](Resources_Enum r) {
            // A resource that never dropped has no entry in the map and counts as 0, which is also
            // what the tally must show for it.
            const auto found = dropped.find(r);
            return found == dropped.end() ? 0 : found->second;
        };
        EXPECT_EQ(tally.WeaponPart.Value(), of(Resources_Enum::WeaponPart));
        EXPECT_EQ(tally.FighterBadge.Value(), of(Resources_Enum::FighterBagde));
        EXPECT_EQ(tally.Plaster.Value(), of(Resources_Enum::Plaster));
    }

    engine::Ref<VictoryViewModel> victory;
    std::map<Resources_Enum, int> dropped;
    std::vector<engine::Ref<engine::GameObject>> bullets;
};

// The first enemy takes two head hits and dies on the second, giving 2 head shots but 1 death. The
// body kill then raises deaths and kills to 2 and leaves the head shots at 2.
TEST_F(KillTallyTest, HeadHitsDeathsKillsAndDropsReachTheVictoryTally) {
    const auto first = Enemies()[0];
    const auto second = Enemies()[1];
    auto head = first->transform().Find("Head")->gameObject()->GetComponent<Controller::Hit_Head>();
    auto body =
        second->transform().Find("Body")->gameObject()->GetComponent<Controller::Hit_Body>();
    ASSERT_TRUE(head && body);
    // A head hit that does not kill still counts as a head shot.
    first->GetComponent<DamageManager>()->hp = 100000;
    head->OnHit(HitOn(first, "Head"), Bullet(10));
    EXPECT_EQ(victory->HeadShotCount, 1);
    EXPECT_EQ(victory->TotalDeadCount, 0);
    // With 1 point left, the same 10 damage is now deadly.
    first->GetComponent<DamageManager>()->hp = 1;
    head->OnHit(HitOn(first, "Head"), Bullet(10));
    // The death is followed up over the next frames, so the counts are read after two steps.
    Step(2);
    EXPECT_EQ(victory->HeadShotCount, 2);
    EXPECT_EQ(victory->TotalDeadCount, 1);
    EXPECT_EQ(VictoryModel::Current().TotalKill.Value(), 1);
    // A body kill is a death and a kill, not a head shot.
    second->GetComponent<DamageManager>()->hp = 1;
    body->OnHit(HitOn(second, "Body"), Bullet(10));
    Step(2);
    EXPECT_EQ(victory->HeadShotCount, 2);
    EXPECT_EQ(victory->TotalDeadCount, 2);
    EXPECT_EQ(VictoryModel::Current().TotalKill.Value(), 2);
    ExpectTallyMatchesDrops();
    // The next level's load clears the tally and the counts.
    VictoryModel::Current().PointUpdate();
    EXPECT_EQ(victory->HeadShotCount, 0);
    EXPECT_EQ(victory->TotalDeadCount, 0);
    EXPECT_EQ(VictoryModel::Current().WeaponPart.Value(), 0);
}

// Calls the death follow-up 60 times on one enemy, without any damage. Each call counts as a
// death, and that many are enough to expect at least one weapon part. The exact amounts are not
// fixed here, only that they equal the announced drops.
TEST_F(KillTallyTest, ManyDeathsAddEveryDropToTheTally) {
    auto damage = Enemies()[0]->GetComponent<DamageManager>();
    for (int i = 0; i < 60; ++i) damage->AfterDead(0);
    EXPECT_EQ(victory->TotalDeadCount, 60);
    EXPECT_GT(VictoryModel::Current().WeaponPart.Value(), 0);
    ExpectTallyMatchesDrops();
}

#ifdef SCOPELINE_DEV_KEYS
// The key stays down for six frames with two enemies in the wave. The kills must still be 2, so an
// enemy that is already dying must not be killed again on the next frame.
TEST_F(KillTallyTest, HoldingDKillsTheWholeWaveOnceEach) {
    engine::InputInjector::KeyDown(engine::KeyCode::D);
    Step(6);  // held over several frames
    engine::InputInjector::KeyUp(engine::KeyCode::D);
    Step(2);
    EXPECT_TRUE(Waves().enemyList.empty());
    EXPECT_EQ(VictoryModel::Current().TotalKill.Value(), 2) << "each enemy dies once";
    EXPECT_EQ(victory->TotalDeadCount, 2);
    EXPECT_EQ(victory->HeadShotCount, 0) << "the key deals damage, it does not shoot heads";
}
#endif

}  // namespace
