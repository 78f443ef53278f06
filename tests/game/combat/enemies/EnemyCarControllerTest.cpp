// The level's enemy cars stay frozen from the start until a scene event lets
// them drive, and the same event can freeze them again.

#include <gtest/gtest.h>

#include "engine/core/SceneEvent.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/enemies/EnemyCarController.h"
#include "support/EngineTest.h"

namespace {

using Controller::EnemyCarController;

// Gives the controller two cars with physics bodies, plus two entries it has to skip, and checks
// that it switches all the bodies together. A frozen car is one whose body is kinematic, so the
// tests read that flag and back it up with the car's height after some time. The switch is made by
// direct calls in one test and through a scene event in the other.
class EnemyCarControllerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch([](engine::TypeRegistry& types, engine::LoadHooks&) {
            types.Register<EnemyCarController>();
        });
        for (int i = 0; i < 2; ++i) {
            auto car = engine::GameObject::Create("Car");
            // The cars stand 5 units apart and 10 units up, so a freed car has room to fall.
            car->transform().SetPosition({static_cast<float>(i) * 5.0f, 10.0f, 0.0f});
            car->AddComponent<engine::Rigidbody>();
            cars.push_back(car);
        }
        auto cars_ = engine::GameObject::Create("EnemyCars");
        controller = cars_->AddComponent<EnemyCarController>();
        controller->enemyCar = cars;
        // A car without a body, and one already gone, are passed over.
        controller->enemyCar.push_back(engine::GameObject::Create("Parked prop"));
        auto wreck = engine::GameObject::Create("Wreck");
        controller->enemyCar.push_back(wreck);
        // The wreck is destroyed after it was listed, so the list holds a reference to a dead
        // object when the controller takes its first step.
        engine::DestroyImmediate(wreck);
        Step();
    }
    [[nodiscard]] bool AllFrozen() const {
        for (const auto& car : cars)
            if (!car->GetComponent<engine::Rigidbody>()->isKinematic()) return false;
        return true;
    }
    // This is not the opposite of AllFrozen(): with one car frozen and one free, both return
    // false, so a half-done switch fails either check.
    [[nodiscard]] bool AllDriving() const {
        for (const auto& car : cars)
            if (car->GetComponent<engine::Rigidbody>()->isKinematic()) return false;
        return true;
    }
    std::vector<engine::Ref<engine::GameObject>> cars;
    engine::Ref<EnemyCarController> controller;
};

TEST_F(EnemyCarControllerTest, CarsStartFrozenAndHoldStillUntilLetDrive) {
    EXPECT_TRUE(AllFrozen());
    StepSeconds(1.0);
    // A free car would have dropped almost 5 units in this second, so an unchanged height shows
    // that the freeze really holds it.
    EXPECT_FLOAT_EQ(cars[0]->transform().position().y, 10.0f);
    EXPECT_EQ(EnemyCarController::Instance(), controller);

    controller->OpenDriving(true);
    EXPECT_TRUE(AllDriving());
    StepSeconds(0.5);
    EXPECT_LT(cars[0]->transform().position().y, 10.0f) << "a freed car falls under gravity";

    controller->OpenDriving(false);
    EXPECT_TRUE(AllFrozen());
    controller->OpenDriving(true);
    // The cars are freed again first, so the check shows that CloseDriving() freezes them by
    // itself.
    controller->CloseDriving();
    EXPECT_TRUE(AllFrozen());
}

TEST_F(EnemyCarControllerTest, ASceneEventWithTheDriveFlagSwitchesTheCars) {
    EnemyCarController::CarDriveEvent drive;
    drive.AddPersistentCall(controller, "OpenDriving");
    // The call was bound by method name without an argument, so the flag passed to Invoke() is
    // what reaches OpenDriving().
    drive.Invoke(true);
    EXPECT_TRUE(AllDriving());
    drive.Invoke(false);
    EXPECT_TRUE(AllFrozen());
}

}  // namespace
