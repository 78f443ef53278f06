// What a person sees of a killed enemy on each packaged level: its parts fall
// with the ragdoll and are marked fallen ("DeathEnemy"), so nobody, the
// headless player included, takes the corpse for a standing enemy.

#include <string>

#include <gtest/gtest.h>

#include "tests/game/combat/enemies/EnemyLevel.h"

namespace {

class EnemyCorpseTest : public testing_support::EnemyLevelTest,
                        public testing::WithParamInterface<const char*> {};

TEST_P(EnemyCorpseTest, AKilledEnemyShowsOnlyFallenParts) {
    StartLevel(GetParam());
    ASSERT_TRUE(StepUntil([] { return !Waves().enemyList.empty(); }, 5.0));
    const auto enemy = Enemies().front();
    ASSERT_TRUE(Shoot(enemy, 100000));
    Step(3);
    int parts = 0;
    for (const char* name : {"Head", "Body"}) {
        const auto* part = enemy->transform().Find(name);
        if (!part) continue;
        ++parts;
        EXPECT_TRUE(part->gameObject()->CompareTag("DeathEnemy"))
            << enemy->name() << "'s " << name << " still stands";
    }
    EXPECT_GT(parts, 0);
}

INSTANTIATE_TEST_SUITE_P(PackagedLevels, EnemyCorpseTest,
                         testing::Values("Levels/Outpost", "Levels/Level1", "Levels/Level2",
                                         "Levels/Level2B", "Levels/Level3", "Levels/Level4",
                                         "Levels/Level5"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             const std::string address = param.param;
                             return address.substr(address.find('/') + 1);
                         });

}  // namespace
