// The level's trigger volumes on the shooting range: the mine line (every
// contact), the end of the line, the car-chase line (first contact only,
// tripped by a car driving through it), the police prop and the vehicle's
// speed switch, with their timings, camera requests and log lines.

#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/render/Effects.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/hazards/LevelTriggers.h"
#include "game/combat/world/splineMove.h"
#include "game/player/PlayerController.h"
#include "tests/game/combat/TargetRange.h"

namespace {

using namespace Controller;
using GameState = Managers::CameraManager::GameState;

constexpr engine::Vector3 kLine{100, 1, 100};

class LevelTriggersTest : public testing_support::TargetRangeTest {
protected:
    // The subscription comes after the base SetUp, and each test starts with its own empty list of
    // requests.
    void SetUp() override {
        TargetRangeTest::SetUp();
        Managers::CameraManager::Instance()->OnGameStateChangeBefore +=
            [this](GameState s) { requests.push_back(s); };
    }
    /// A trigger volume at kLine.
    static engine::Ref<engine::GameObject> Volume(const std::string& name) {
        // Six wide, four high and only one deep along z, the direction in which the car crosses
        // it. As a trigger it reports contact without stopping the body.
        auto volume = Box(name, kLine, {6, 4, 1});
        volume->GetComponent<engine::Collider>()->SetIsTrigger(true);
        return volume;
    }
    [[nodiscard]] int Requests(GameState state) const {
        return static_cast<int>(std::count(requests.begin(), requests.end(), state));
    }
    // Counts every entry of finished without looking at the reason; FailReason checks that
    // separately.
    [[nodiscard]] int Fails() const { return static_cast<int>(finished.size()); }
    std::vector<GameState> requests;
};

TEST_F(LevelTriggersTest, AMineLineBlowsThePlayerUpAndFailsThreeSecondsLaterAtEveryContact) {
    auto mine = Volume("MineLine")->AddComponent<MineLine>();
    auto holder = engine::GameObject::Create("Templates");
    holder->SetActive(false);
    auto blast = engine::GameObject::Create("MineBlast");
    blast->transform().SetParent(&holder->transform(), false);
    // The template lies under an inactive holder and away from z 90, so the count at the end finds
    // the spawned copies and not the template.
    blast->AddComponent<engine::Outline>();  // marks the copies
    mine->MineExplosion = blast;
    mine->MineTarget = engine::GameObject::Create("Mine");
    // Ten units away from the line itself. Copies found at z 90 were therefore placed at
    // MineTarget and not at the trigger.
    mine->MineTarget->transform().SetPosition({100, 0, 90});
    // At z 95 the crate stays clear of the volume, so the only contacts are the two handler calls
    // made by this test.
    auto passer = Crate(kLine + engine::Vector3{0, 0, -5});
    Step();

    mine->OnTriggerEnter(*passer->GetComponent<engine::Collider>());
    // Stops just short of the three-second delay: the camera request must already be there but not
    // the failure. The further 0.2 s bring the total to 3.1 s, past the limit.
    StepGameSeconds(2.9);
    EXPECT_EQ(Fails(), 0);
    EXPECT_EQ(Requests(GameState::MineExplosionCam), 1);
    const auto* row = Managers::CameraManager::Instance()->Row(GameState::MineExplosionCam);
    // The camera is checked only when the row has one, so the rest of the test also holds in a
    // scene without it.
    if (row && row->camera) {
        EXPECT_EQ(row->camera->Follow().get(), &mine->MineTarget->transform());
    }
    StepGameSeconds(0.2);
    EXPECT_EQ(FailReason(), "Mine_Exploded");

    mine->OnTriggerEnter(*passer->GetComponent<engine::Collider>());
    StepGameSeconds(3.1);
    EXPECT_EQ(Fails(), 2) << "no once-guard: every contact blows the mine";
    int copies = 0;
    for (const auto& marker : engine::FindObjectsOfType<engine::Outline>())
        copies += marker->transform().position().z == 90.0f ? 1 : 0;
    EXPECT_EQ(copies, 2);
}

TEST_F(LevelTriggersTest, TheEndOfTheLineFailsTheLevelAtOnce) {
    auto end = Volume("EndOfLine")->AddComponent<EndOfLine>();
    auto passer = Crate(kLine);
    // No time is stepped between the contact and the check, so a delayed failure would not pass.
    end->OnTriggerEnter(*passer->GetComponent<engine::Collider>());
    EXPECT_EQ(FailReason(), "End_Of_Line");
}

TEST_F(LevelTriggersTest, ACarDrivingThroughTheChaseLineTurnsTheCameraOnItAndThePlayerEscapesOnce) {
    auto line = Volume("CarCameraLine")->AddComponent<CarCameraLine>();
    // The car starts at z 94 and covers 60 x 0.2 = 12 units, ending at z 106. Being three units
    // long, it overlaps the line from about z 98 to 102, which is some twenty frames of one
    // contact.
    auto car = Box("Car", kLine + engine::Vector3{0, 0, -6}, {2, 1, 3});
    car->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto& rig = *PlayerController::Instance();
    // Control and shot state start at the values the contact must take away.
    rig.isGunControl = true;
    rig.shotState = ShotState::ShotisReady;
    Step();

    // Through the line and out the other side.
    for (int frame = 0; frame < 60; ++frame) {
        car->transform().SetPosition(car->transform().position() + engine::Vector3{0, 0, 0.2f});
        Step();
    }
    EXPECT_TRUE(line->triggered);
    EXPECT_FALSE(rig.isGunControl);
    EXPECT_EQ(rig.shotState, ShotState::ShotisNotReady);
    StepGameSeconds(0.5);
    // One request, although the car spent many frames inside the volume.
    EXPECT_EQ(Requests(GameState::MineExplosionCam), 1);
    const auto* row = Managers::CameraManager::Instance()->Row(GameState::MineExplosionCam);
    if (row && row->camera) {
        EXPECT_EQ(row->camera->LookAt().get(), &car->transform());
    }
    EXPECT_FALSE(logs.Contains("ESCAPED"));
    StepGameSeconds(2.6);
    EXPECT_EQ(logs.Count("ESCAPED"), 1);

    // A second contact is forced by hand and given more than the full delay, so a repeated
    // countdown would have time to log again.
    line->OnTriggerEnter(*car->GetComponent<engine::Collider>());
    StepGameSeconds(3.5);
    EXPECT_EQ(logs.Count("ESCAPED"), 1) << "the first contact only";
    EXPECT_EQ(Fails(), 0);
    // The chase has not failed the level by itself up to here. Fail ends it only when called, with
    // the same reason as the end of the line.
    line->Fail();
    EXPECT_EQ(FailReason(), "End_Of_Line");
}

TEST_F(LevelTriggersTest, APolicePropGoesBackWhereItStoodUnlessItIsAnEnemy) {
    auto prop = Crate(kLine);
    // The component is added while the prop is inactive, so it wakes on SetActive(true), with
    // position and tag already in place. That is when the starting position is stored.
    prop->SetActive(false);
    auto police = prop->AddComponent<PoliceController>();
    prop->SetActive(true);
    // Loosened and moved, so that Reset has both a position and a kinematic flag to restore.
    prop->GetComponent<engine::Rigidbody>()->SetIsKinematic(false);
    prop->transform().SetPosition(kLine + engine::Vector3{3, 0, 0});
    police->Reset();
    EXPECT_EQ(prop->transform().position(), kLine);
    EXPECT_TRUE(prop->GetComponent<engine::Rigidbody>()->isKinematic());

    auto enemyProp = Crate(kLine + engine::Vector3{5, 0, 0});
    enemyProp->SetTag("Enemy");
    enemyProp->SetActive(false);
    auto enemyPolice = enemyProp->AddComponent<PoliceController>();
    enemyProp->SetActive(true);
    // The prop stands at x 105, so a stored position could not be zero by coincidence.
    EXPECT_EQ(enemyPolice->selfPosIni, engine::Vector3::zero()) << "an enemy stores nothing";
}

TEST_F(LevelTriggersTest, StartStopSetsOnlyTheMoversSpeedField) {
    auto vehicle = engine::GameObject::Create("Jeep");
    auto mover = vehicle->AddComponent<gameplay::splineMove>();
    auto behaviour = vehicle->AddComponent<VehicleController>();
    Step();
    // The mover was added to the same object and never assigned, so the behaviour has to find it
    // for itself.
    ASSERT_EQ(behaviour->vehicleMove.get(), mover.get());
    EXPECT_TRUE(behaviour->isEnemy);
    // True writes 2 and false writes 0. The calls run in this order so that the zero cannot be a
    // value left from the start.
    behaviour->StartStop(true);
    EXPECT_FLOAT_EQ(mover->speed, 2.0f);
    behaviour->StartStop(false);
    EXPECT_FLOAT_EQ(mover->speed, 0.0f);
}

}  // namespace
