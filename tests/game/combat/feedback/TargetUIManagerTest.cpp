// The HUD's per-kind target counters: kinds from hit kinds, one counter per
// kind counting into its shared record, the complete mark, the reset and the
// win money; a kind without a record gets no counter.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/combat/feedback/TargetUIManager.h"
#include "support/RailLevel.h"

namespace {

using Managers::HitObjectType;
using Managers::TargetUIManager;

// Builds a manager with an inactive counter template and an empty root for the counters. Only
// Enemy, Tank and Car get a record, which leaves Heli as the kind to use when a record must be
// absent.
class TargetUIManagerTest : public testing_support::RailLevelTest {
protected:
    void SetUp() override {
        RailLevelTest::SetUp();
        auto holder = engine::GameObject::Create("Counters");
        root = engine::GameObject::Create("Root");
        auto counterTemplate = engine::GameObject::Create("TargetTemplate");
        counterTemplate->SetActive(false);
        auto element = counterTemplate->AddComponent<TargetItemElement>();
        auto mark = engine::GameObject::Create("Done");
        // The mark is a child of the template, so each counter made from it can carry a mark of
        // its own to switch on.
        mark->transform().SetParent(&counterTemplate->transform());
        element->DestroyedIcon = mark->AddComponent<engine::ui::Image>();
        manager = holder->AddComponent<TargetUIManager>();
        manager->TargetTemplate = counterTemplate;
        manager->Root = root;
        for (const auto kind : {TargetUIs::Enemy, TargetUIs::Tank, TargetUIs::Car})
            manager->targets.Set(kind, Target{});
    }
    // Counters are indexed in the order they were created, not by kind. Checked access throws if
    // the expected counter was never made.
    [[nodiscard]] engine::Ref<TargetItemElement> Counter(std::size_t index) const {
        return manager->targetItemElements.at(index)->GetComponent<TargetItemElement>();
    }
    // Completion is read from the active flag of the mark's object, not from the image's enabled
    // flag.
    [[nodiscard]] bool MarkShown(std::size_t index) const {
        return Counter(index)->DestroyedIcon->gameObject()->activeSelf();
    }

    engine::Ref<engine::GameObject> root;
    engine::Ref<TargetUIManager> manager;
};

TEST_F(TargetUIManagerTest, HitKindsMapToTargetKindsByName) {
    struct Case {
        HitObjectType hit;
        bool enemy;
        TargetUIs kind;
    };
    // The enemy flag takes precedence over the hit kind: Wall alone maps to Empty, but Wall with
    // the flag maps to Enemy. Human without the flag is Empty too, so a human hit does not count
    // as an enemy by itself.
    for (const Case c : {Case{HitObjectType::Tank, false, TargetUIs::Tank},
                         Case{HitObjectType::Car, false, TargetUIs::Car},
                         Case{HitObjectType::Heli, false, TargetUIs::Heli},
                         Case{HitObjectType::Train, false, TargetUIs::Train},
                         Case{HitObjectType::Building, false, TargetUIs::Building},
                         Case{HitObjectType::Wall, false, TargetUIs::Empty},
                         Case{HitObjectType::Human, false, TargetUIs::Empty},
                         Case{HitObjectType::Wall, true, TargetUIs::Enemy}})
        EXPECT_EQ(TargetUIManager::hitObjectTypetoTargetUIsType(c.hit, c.enemy), c.kind)
            << engine::EnumToString(c.hit) << " enemy=" << c.enemy;
}

TEST_F(TargetUIManagerTest, OneCounterPerKindCountsIntoTheSharedRecordAndMarksCompletion) {
    // Wall maps to Empty, so no counter may appear for it.
    manager->CreateOrUpdate(HitObjectType::Wall, false);  // no kind: nothing
    EXPECT_TRUE(manager->targetItemElements.empty());
    // The first call creates the counter and counts one; the next two find it and only raise the
    // total, giving one counter and a total of 3.
    for (int i = 0; i < 3; ++i) manager->CreateOrUpdate(HitObjectType::Tank, false);
    ASSERT_EQ(manager->targetItemElements.size(), 1u);
    EXPECT_EQ(manager->targetItemElements[0]->transform().parent(), &root->transform());
    const auto record = manager->GetTargetFromHitObjectType(HitObjectType::Tank, false);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->totalCount, 3);
    // Both must be the same record, not equal copies, or later counts would not reach the counter.
    EXPECT_EQ(Counter(0)->Model, record) << "the counter shows the kind's own record";
    manager->DestroyTargetCountIncrease(TargetUIs::Tank);
    manager->DestroyTargetCountIncrease(TargetUIs::Tank);
    // Two of three are destroyed, so the mark has to wait; the third brings the destroyed count up
    // to the total.
    EXPECT_FALSE(MarkShown(0));
    manager->DestroyTargetCountIncrease(TargetUIs::Tank);
    EXPECT_TRUE(MarkShown(0));
    // Car does have a record, but CreateOrUpdate was never called for it, so there is no counter
    // to update and none may be created by a kill.
    manager->DestroyTargetCountIncrease(TargetUIs::Car);  // no car counter: nothing
    EXPECT_EQ(manager->targetItemElements.size(), 1u);
}

TEST_F(TargetUIManagerTest, WinMoneyIsTheSumOfDestroyedPercentagesAndResetStartsAfresh) {
    // The records exist with a total of 0, and such a kind must add nothing instead of being
    // divided by zero.
    EXPECT_EQ(manager->CalculateEarnedMoneyForWin(), 0);
    for (int i = 0; i < 3; ++i) manager->CreateOrUpdate(HitObjectType::Tank, false);
    for (int i = 0; i < 3; ++i) manager->CreateOrUpdate(HitObjectType::Car, false);
    for (int i = 0; i < 3; ++i) manager->DestroyTargetCountIncrease(TargetUIs::Tank);
    manager->DestroyTargetCountIncrease(TargetUIs::Car);
    // Tank is 3 of 3, which is 100, and Car is 1 of 3, which is 33 in whole numbers, so the sum is
    // 133.
    EXPECT_EQ(manager->CalculateEarnedMoneyForWin(), 133);

    // This handle is kept so the object can be checked after the reset; it must read as gone
    // without a frame being stepped.
    const auto counter = manager->targetItemElements[0];
    manager->ResetTargets();
    EXPECT_FALSE(counter) << "counters are destroyed at once";
    EXPECT_TRUE(manager->targetItemElements.empty());
    // The reset empties the counters but keeps the record for the kind, with both counts back at
    // 0.
    const auto tanks = manager->GetTargetFromHitObjectType(HitObjectType::Tank, false);
    EXPECT_EQ(tanks->totalCount, 0);
    EXPECT_EQ(tanks->detroyedCount, 0);
    for (int i = 0; i < 3; ++i) manager->CreateOrUpdate(HitObjectType::Tank, false);
    ASSERT_EQ(manager->targetItemElements.size(), 1u);
    // The handle taken after the reset sees the new total, so counting goes on in that same
    // record, starting from 0 and not from the earlier 3.
    EXPECT_EQ(tanks->totalCount, 3);
}

TEST_F(TargetUIManagerTest, AKindWithoutARecordIsSkippedWithALogLineAndNeverBoundToNone) {
    // Heli maps to a valid kind but has no record, unlike Wall, which has no kind. This case is
    // logged because the counter was wanted and could not be bound.
    manager->CreateOrUpdate(HitObjectType::Heli, false);
    EXPECT_TRUE(manager->targetItemElements.empty());
    EXPECT_TRUE(logs.Contains("no target record for kind Heli"));
    manager->CreateOrUpdate(HitObjectType::Tank, false);
    EXPECT_EQ(manager->targetItemElements.size(), 1u) << "other kinds still count";
}

// The root is the parent of the counters, so switching it alone shows or hides the whole row and
// leaves the counts as they are.
TEST_F(TargetUIManagerTest, ShowAndHideSwitchTheRow) {
    manager->HideTargets();
    EXPECT_FALSE(root->activeSelf());
    manager->ShowTargets();
    EXPECT_TRUE(root->activeSelf());
}

}  // namespace
