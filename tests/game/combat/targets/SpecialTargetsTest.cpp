// The special targets struck by real projectiles on the shooting range:
// chests paying once into the inventory's coins, the rope freeing the
// hostage, the bear trap's detector and area damage, the heavy bonus object's
// push and single crush, lines, barriers and the ally who must not be shot.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "foundation/storage/Packrill.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/enemies/EnemyManager.h"
#include "game/combat/targets/SpecialTargets.h"
#include "game/economy/items/InventoryManager.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/DefeatViewModel.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/PlayerController.h"
#include "support/CoinFly.h"
#include "tests/game/combat/TargetRange.h"

namespace {

using namespace Controller;
using GameState = Managers::CameraManager::GameState;
using Managers::Resources_Enum;

constexpr engine::Vector3 kTarget{100, 1, 100};

class SpecialTargetsTest : public testing_support::TargetRangeTest {
protected:
    void SetUp() override {
        TargetRangeTest::SetUp();
        // The inventory starts in the start-up chain, which these tests skip.
        QuorvaleGames::PackrillModule::Packrill::Instance().Initialize();
        Step();
    }
    [[nodiscard]] static int Coins() { return Managers::InventoryManager::Instance()->GetCoin(); }
    [[nodiscard]] static int Resource(Resources_Enum kind) {
        return Managers::ResourcesManager::Instance()->Get(kind);
    }
    /// The trigger and its enemy collider step into each other.
    static void Enter(TrapDetector& trap, Controller::DamageManager& enemy) {
        trap.OnTriggerEnter(*enemy.GetComponent<engine::Collider>());
    }
};

TEST_F(SpecialTargetsTest, AChestPaysMoneyAndInventoryCoinsOnceAndTheTopBarShowsTheBalance) {
    auto chest = Box("Chest", kTarget)->AddComponent<Hit_Chest>();
    Step();
    // Both balances are read before the shot, because one hit must add 250 to each of two separate
    // stores: the inventory's coins and the Money resource.
    const int coins = Coins();
    const int money = Resource(Resources_Enum::Money);
    ShootAt(kTarget);
    EXPECT_EQ(Coins(), coins + 250);
    EXPECT_EQ(Resource(Resources_Enum::Money), money + 250);
    EXPECT_TRUE(UIManager::Instance()->isChestHit);
    // Switching off the box collider is what prevents a second payment: the next projectile finds
    // nothing to strike.
    EXPECT_FALSE(chest->GetComponent<engine::BoxCollider>()->enabled());
    ShootAt(kTarget);
    EXPECT_EQ(Coins(), coins + 250) << "the second shot passes where the box collider was";
    if (auto* topBar = ::TopBarViewModel::FindModel()) {
        EXPECT_EQ(topBar->Money.Value(), Coins());
        EXPECT_TRUE(topBar->ShowMoney.Value());
    }
}

TEST_F(SpecialTargetsTest, AMoneyChestCreditsTheInventoryCoinsNotTheLegacyCount) {
    auto chest = Box("MoneyChest", kTarget)->AddComponent<Hit_MoneyChest>();
    Managers::InventoryManager::Instance()->AddCoin(40);  // the player already owns coins
    // Read after the 40 coins are added, so any later change to the legacy count could only come
    // from the chest.
    const int legacy = ::PlayerData::Coin();
    Step();
    ShootAt(kTarget);
    ShootAt(kTarget);
    // 290 is the 40 coins already owned plus one payment of 250. Two payments would give 540.
    EXPECT_EQ(Coins(), 290) << "paid once, into the balance the game spends";
    EXPECT_EQ(::PlayerData::Coin(), legacy);
    if (auto* topBar = ::TopBarViewModel::FindModel()) {
        EXPECT_EQ(topBar->Money.Value(), 290);
    }
    EXPECT_FALSE(chest->GetComponent<engine::BoxCollider>()->enabled());
}

TEST_F(SpecialTargetsTest, ChestCoinsFlyToTheTopBarWhichShowsTheNewBalanceOnce) {
    ::TopBarViewModel::OpenAtGameStart();
    auto* topBar = ::TopBarViewModel::FindModel();
    ASSERT_TRUE(topBar);
    auto coins = testing_support::SceneCoinFly(0.0f);
    Box("MoneyChest", kTarget)->AddComponent<Hit_MoneyChest>();
    Step();
    std::vector<int> shown;
    // The callback is also told the starting value, marked as initial. Skipping that leaves only
    // real changes in the list.
    topBar->Money.Subscribe([&shown](bool initial, int value) {
        if (!initial) shown.push_back(value);
    });

    ShootAt(kTarget);
    const int balance = Coins();
    EXPECT_EQ(shown, std::vector<int>{balance}) << "one change, to the balance, not one per coin";
    EXPECT_TRUE(topBar->ShowMoney.Value());
    // No idle coin is left because all ten have been taken from the pool for the flight. The same
    // count returns to 10 once they land.
    ASSERT_EQ(coins->IdleCoins(), 0) << "ten coins fly";
    // They leave from where the chest shows on the screen: each is on its way
    // from there to the money indicator.
    const auto camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    const auto chest = camera->WorldToScreenPoint(kTarget);
    const auto counter = coins->targetCoin->position();
    const float dx = counter.x - chest.x;
    const float dy = counter.y - chest.y;
    // The screen distance from chest to counter, used as the divisor below, so the assert rules
    // out a length near zero. Example: chest (0,0) and counter (30,40) give 50.
    const float length = std::sqrt(dx * dx + dy * dy);
    ASSERT_GT(length, 1.0f);
    for (int i = 0; i < coins->transform().childCount(); ++i) {
        auto& coin = coins->transform().GetChild(i);
        // Skips coins resting in the pool and children that are not coins, as neither has a place
        // on the flight line.
        if (!coin.gameObject()->activeSelf() || coin.name() != "Coin(Clone)") continue;
        const float wx = coin.position().x - chest.x;
        const float wy = coin.position().y - chest.y;
        // The cross product divided by the length is the coin's distance from the straight line.
        // With the counter at (30,40), a coin at (6,8) gives 30 x 8 - 40 x 6 = 0, exactly on it.
        EXPECT_LT(std::abs(dx * wy - dy * wx) / length, 1.0f) << "off the chest-to-counter line";
        // The dot product divided by the length is the distance covered towards the counter. For
        // that coin it is (180 + 320) / 50 = 10, below the limit of half the way, 25. The small
        // negative bound allows for rounding at the start.
        const float along = (dx * wx + dy * wy) / length;
        EXPECT_GE(along, -0.01f);
        EXPECT_LT(along, length * 0.5f) << "just left the chest";
    }

    StepGameSeconds(2.0);
    EXPECT_EQ(coins->IdleCoins(), 10) << "all landed";
    ShootAt(kTarget);
    StepGameSeconds(0.5);
    EXPECT_EQ(coins->IdleCoins(), 10) << "an opened chest flies no more coins";
    // Still the single change made at the shot: neither the landing coins nor the second shot
    // touched the balance again.
    EXPECT_EQ(shown, std::vector<int>{balance});
    const auto view = ::TopBarViewModel::FindView();
    ASSERT_TRUE(view && view->moneyIndicator);
    EXPECT_EQ(view->moneyIndicator->text(), std::to_string(balance));

    // The reward chest flies its coins from the house collect point.
    Box("Chest", kTarget + engine::Vector3{5, 0, 0})->AddComponent<Hit_Chest>();
    Step();
    ShootAt(kTarget + engine::Vector3{5, 0, 0});
    EXPECT_EQ(coins->IdleCoins(), 0);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.back(), Coins());
}

TEST_F(SpecialTargetsTest, FreeingTheHostageAfterTheLastEnemyPaysLootAndLogs) {
    auto& root = *LevelManager::Instance()->CurrentLevel;
    root.SaveHostageLevel = true;
    auto info = engine::GameObject::Create("ShootTheRope");
    root.HostageShootInfo = info;
    auto hostage = engine::GameObject::Create("Hostage");
    hostage->transform().SetPosition(kTarget);
    // The bonds and the lock hang under the hostage but keep their world positions. The hostage
    // object has no collider here, so the shot at kTarget is meant for the small lock.
    auto bonds = Crate(kTarget + engine::Vector3{0, 1.5f, 0.8f});
    bonds->transform().SetParent(&hostage->transform(), true);
    auto lock = Box("Rope", kTarget, {0.5f, 0.5f, 0.5f});
    lock->transform().SetParent(&hostage->transform(), true);
    auto rope = engine::GameObject::Create("RopeModel");
    auto reaction = lock->AddComponent<Hit_Lock>();
    reaction->Rope = rope;
    std::vector<GameState> requests;
    Managers::CameraManager::Instance()->OnGameStateChangeBefore +=
        [&requests](GameState s) { requests.push_back(s); };
    // Baselines for the loot, so that the checks measure the 50 of each kind added by this one
    // hit.
    const int parts = Resource(Resources_Enum::WeaponPart);
    const int badges = Resource(Resources_Enum::FighterBagde);
    Step();

    ShootAt(kTarget);
    EXPECT_FALSE(rope->activeSelf());
    EXPECT_TRUE(root.hostageSaved);
    EXPECT_FALSE(info->activeSelf());
    // The test creates no enemies, so the count is already zero when the rope is shot. This is the
    // case in which the rescue ends the wave.
    EXPECT_TRUE(logs.Contains("ENEMY COUNT : 0"));
    EXPECT_EQ(Resource(Resources_Enum::WeaponPart), parts + 50);
    EXPECT_EQ(Resource(Resources_Enum::FighterBagde), badges + 50);
    EXPECT_FALSE(bonds->GetComponent<engine::Rigidbody>()->isKinematic()) << "the bonds fall away";
    // Leaves time for the camera request and for the end of the wave, so that a failure arriving
    // late would show in FailReason.
    StepGameSeconds(2.0);
    EXPECT_NE(std::find(requests.begin(), requests.end(), GameState::HostageBombCam),
              requests.end());
    EXPECT_EQ(FailReason(), "") << "no enemy left: the wave ends 0.8 s later, it does not fail";
}

TEST_F(SpecialTargetsTest, ABearTrapDamagesTheLastEnemyToStepInAndNobodyOnceOneLeaves) {
    auto first = Enemy(kTarget + engine::Vector3{0, 0, 2});
    auto second = Enemy(kTarget + engine::Vector3{1, 0, 2});
    auto detector = engine::GameObject::Create("Detector")->AddComponent<TrapDetector>();
    auto trap = Box("Trap", kTarget)->AddComponent<Hit_Trap>();
    trap->trapDetector = detector;
    Step();
    Enter(*detector, *first);
    Enter(*detector, *second);
    // The detector holds one enemy at a time, and a later entry replaces the earlier one.
    EXPECT_EQ(detector->damageManager.get(), second.get());
    ShootAt(kTarget);
    EXPECT_LE(second->hp, 0);
    EXPECT_TRUE(second->istrap);
    // The first enemy stands slightly nearer to the trap than the second (2 units against about
    // 2.2) and is still unhurt: the reference in the detector chooses the victim, not the
    // distance.
    EXPECT_EQ(first->hp, 100);
    EXPECT_EQ(Achievements(AchievementType::Trap), 1);
    // The enemy that leaves is not the one being held, yet the reference is cleared all the same.
    detector->OnTriggerExit(*first->GetComponent<engine::Collider>());
    EXPECT_FALSE(detector->damageManager) << "any enemy leaving empties the trap";
}

TEST_F(SpecialTargetsTest, AnEmptyTrapSnapsShutAndDamagesNobody) {
    // Near the trap but never entered into the detector, so the trap has no victim.
    auto bystander = Enemy(kTarget + engine::Vector3{0, 0, 2});
    auto detector = engine::GameObject::Create("Detector")->AddComponent<TrapDetector>();
    auto trap = Box("Trap", kTarget)->AddComponent<Hit_Trap>();
    trap->trapDetector = detector;
    Step();
    ShootAt(kTarget);
    EXPECT_EQ(bystander->hp, 100);
    // The achievement counts the trap being shot, with or without a victim.
    EXPECT_EQ(Achievements(AchievementType::Trap), 1);
}

TEST_F(SpecialTargetsTest, TheBonusObjectPushesAroundItselfAndCrushesOnceOnLanding) {
    auto bonus = Box("Bonus", kTarget)->AddComponent<Hit_Bonus>();
    bonus->radius = 5.0f;
    bonus->radiusexp = 4.0f;
    bonus->explosionPower = 50.0f;
    // The crush is centred here, 20 units from the object, while the push is centred on the object
    // itself. The two effects therefore reach different targets.
    bonus->enemyPos = kTarget + engine::Vector3{0, 0, 20};
    auto loose = Crate(kTarget + engine::Vector3{2, 0, 0});
    // Enough hp to survive the crush, so the exact loss can be read: 500000 - 150000 leaves
    // 350000. This enemy is 1 unit from enemyPos and the other is 8 units away.
    auto underneath = Enemy(kTarget + engine::Vector3{1, 0, 20}, 500000);
    auto aside = Enemy(kTarget + engine::Vector3{8, 0, 20});
    auto& rig = *PlayerController::Instance();
    const float aimTime = rig.fpsOpenTime;
    Step();

    ShootAt(kTarget);
    EXPECT_EQ(bonus->explosionPos, kTarget) << "an unset centre is the object's own position";
    EXPECT_FALSE(loose->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FLOAT_EQ(rig.fpsOpenTime, aimTime + 5.0f);
    EXPECT_TRUE(logs.Contains("bonus hit"));
    EXPECT_EQ(Achievements(AchievementType::Trap), 1);

    // The weight stands at kTarget, not at enemyPos. Its tag starts the crush, but its position
    // does not decide where the damage falls.
    auto smash = Box("Weight", kTarget);
    smash->SetTag("SmashSide");
    smash->GetComponent<engine::Collider>()->SetIsTrigger(true);
    // A stay event can repeat for as long as two colliders overlap, so the crush needs a lasting
    // guard; effectState is true once it has happened.
    bonus->OnTriggerStay(*smash->GetComponent<engine::Collider>());
    EXPECT_TRUE(logs.Contains("SMASHSIDE ENTERED"));
    EXPECT_TRUE(bonus->effectState);
    EXPECT_EQ(underneath->hp, 500000 - 150000);
    EXPECT_EQ(aside->hp, 100);
    // A different collider with the same tag, which shows that the guard belongs to the bonus
    // object and not to the weight that touched it.
    auto again = Box("Weight2", kTarget);
    again->SetTag("SmashSide");
    bonus->OnTriggerStay(*again->GetComponent<engine::Collider>());
    EXPECT_EQ(underneath->hp, 500000 - 150000) << "the crush happens once";
}

TEST_F(SpecialTargetsTest, ABarrierThrowsItsBodiesAndBecomesUnhittable) {
    auto barrier = Box("Barrier", kTarget);
    auto reaction = barrier->AddComponent<Hit_Barrier>();
    reaction->radius = 3.0f;
    reaction->explosionPower = 40.0f;
    reaction->radiusexp = 5.0f;
    auto plank = Crate(kTarget + engine::Vector3{1, 0, 0});
    // As far from the centre as the plank, on the other side. Only the Player tag differs, and it
    // keeps this body out of the push.
    auto shield = Crate(kTarget + engine::Vector3{-1, 0, 0});
    shield->SetTag("Player");
    Step();
    ShootAt(kTarget);
    EXPECT_EQ(barrier->tag(), "Unhittable");
    EXPECT_FALSE(plank->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_TRUE(shield->GetComponent<engine::Rigidbody>()->isKinematic());
    // Just over five seconds, by which time a thrown body has been removed.
    StepGameSeconds(5.1);
    EXPECT_FALSE(plank);
}

TEST_F(SpecialTargetsTest, ALineDropsWhatItHolds) {
    auto held = Crate(kTarget);
    // The reaction sits on the crate itself, so the struck object and the body it releases are the
    // same.
    held->AddComponent<Hit_Line>();
    Step();
    ShootAt(kTarget);
    EXPECT_FALSE(held->GetComponent<engine::Rigidbody>()->isKinematic());
}

TEST_F(SpecialTargetsTest, ShootingTheHostageFailsTheLevelWithHostageKill) {
    auto hostage = Box("Hostage", kTarget);
    hostage->SetTag("Hostage");
    hostage->AddComponent<engine::Animator>();
    hostage->AddComponent<Hit_Ally>();
    Step();
    ShootAt(kTarget);
    EXPECT_EQ(FailReason(), "Hostage_Kill");
    // The search includes inactive objects, so a view that is not showing is found too. The text
    // is checked only if the scene has one; the fail reason above is required in any case.
    if (auto defeat = engine::FindObjectOfType<DefeatView>(true);
        defeat && defeat->defeatInformation) {
        EXPECT_EQ(defeat->defeatInformation->text(), LocalizationManager::Text("Hostage Died"));
    }
}

TEST_F(SpecialTargetsTest, ADoubleShotMarkerCountsAsAHit) {
    Box("Marker", kTarget)->AddComponent<Hit_DoubleShot>();
    Step();
    const auto bullet = ShootAt(kTarget);
    // The hit is read from the projectile that ShootAt returns, so the marker needs no effect of
    // its own for this check.
    EXPECT_TRUE(bullet->isHited);
}

}  // namespace
