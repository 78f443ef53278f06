// Cars and vehicles struck by real projectiles on the shooting range: the
// car's damage stages, its single explosion with radius 5 and force 500, the
// cars caught in the blast, the effect templates kept as templates; the
// vehicle's ice material, muted engine and untouched projectile.

#include <gtest/gtest.h>

#include "engine/audio/AudioLog.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/combat/targets/VehicleTargets.h"
#include "platform/vehicles/CarController.h"
#include "tests/game/combat/TargetRange.h"

namespace {

using Controller::Hit_Car;
using Controller::Hit_Vehicle;

// Places a target at one fixed point, fires real projectiles at it and reads the component's
// public fields to see how it reacted. Each test builds its object, sets the fields and steps once
// so the component has started before the first shot. Hit_Car is followed from its damage stages
// to the explosion and the bodies around it, while Hit_Vehicle is checked for what a hit does to
// its material, sound and projectile. Neighbours are placed by their distance from this point,
// against a blast radius of 5.
constexpr engine::Vector3 kCar{100, 1, 100};

class VehicleTargetsTest : public testing_support::TargetRangeTest {
protected:
    /// A car with an arrow and one loose part per stage.
    engine::Ref<Hit_Car> Car(bool withArrow = true) {
        auto car = Box("Car", kCar, {2, 1, 4})->AddComponent<Hit_Car>();
        // The arrow switches the damage stages on: a car without one explodes but shows no stages
        // and drops no parts.
        if (withArrow) {
            car->arrow = engine::GameObject::Create("Arrow");
            car->arrow->AddComponent<engine::MeshRenderer>()->SetMaterial(
                std::make_shared<engine::Material>());
        }
        for (int stage = 0; stage < 3; ++stage) {
            // The parts are stacked 2, 3 and 4 units above the car's centre, away from the point
            // the shots are aimed at.
            auto part = Crate(kCar + engine::Vector3{0, 2.0f + static_cast<float>(stage), 0});
            part->GetComponent<engine::Collider>()->SetIsTrigger(true);
            // The row index is the stage: row 0 falls at 80 health, row 1 at 30 and row 2 at 10.
            auto& row = car->bodyPart.carParts[static_cast<std::size_t>(stage)];
            row.rigidbody = {part->GetComponent<engine::Rigidbody>()};
            // One force for each rigidbody of the row, matched by position.
            row.force = {2.0f};
        }
        // Starts the car with its arrow and rows already filled in.
        Step();
        return car;
    }
    [[nodiscard]] static engine::Color ArrowColor(const Hit_Car& car) {
        return car.arrow->GetComponent<engine::Renderer>()->material()->color();
    }
};

TEST_F(VehicleTargetsTest, EachHitCostsTenAndTheStagesShowAtEightyThirtyAndTen) {
    auto car = Car();
    auto smoke = engine::GameObject::Create("Smoke");
    smoke->SetActive(false);
    car->smokeFX = smoke;
    struct Stage {
        int hits;
        int health;
        std::size_t fallenParts;
        engine::Color arrow;
    };
    // Hits are running totals from a full health of 100. Rows between two stages check that
    // nothing changes there: after 8 hits health is 20, yet the arrow stays yellow and two parts
    // have fallen, just as at 30.
    const Stage steps[] = {
        {1, 90, 0, engine::Color::white()}, {2, 80, 1, Hit_Car::kGreen},
        {7, 30, 2, Hit_Car::kYellow},       {8, 20, 2, Hit_Car::kYellow},
        {9, 10, 3, Hit_Car::kRed},          {10, 0, 3, Hit_Car::kRed},
    };
    int fired = 0;
    for (const auto& step : steps) {
        // Fires only the shots still owed. Going from the row with 2 hits to the row with 7 takes
        // five more, which brings health from 80 to 30.
        while (fired < step.hits) {
            ShootAt(kCar);
            ++fired;
        }
        EXPECT_EQ(car->health, step.health) << "after " << fired << " hits";
        EXPECT_EQ(car->bodyPartDestroyList.size(), step.fallenParts) << "after " << fired;
        EXPECT_EQ(ArrowColor(*car), step.arrow) << "after " << fired;
        EXPECT_FALSE(car->exploded()) << "a car left at exactly 0 does not explode";
    }
    EXPECT_EQ(car->smokeFX.get(), smoke.get()) << "the template stays the template";
    ASSERT_TRUE(car->smokeInstance);
    // The smoke shown is a separate copy, so the shared template is neither replaced nor used up.
    EXPECT_NE(car->smokeInstance.get(), smoke.get());
    // Crates start kinematic; a part that has come loose must be left to physics.
    for (const auto& part : car->bodyPartDestroyList)
        EXPECT_FALSE(part->GetComponent<engine::Rigidbody>()->isKinematic());

    // The eleventh hit takes health from 0 to -10, and only falling below zero sets off the
    // explosion.
    ShootAt(kCar);
    EXPECT_EQ(car->health, -10);
    EXPECT_TRUE(car->exploded());
    EXPECT_FALSE(car->arrow->activeSelf());
}

TEST_F(VehicleTargetsTest, AWreckExplodesOnceAndLaterHitsOnlyRunTheBaseReaction) {
    auto car = Car(false);
    // With 5 left a single hit gives -5, enough to explode.
    car->health = 5;
    auto boom = engine::GameObject::Create("Boom");
    boom->SetActive(false);
    car->explosionFX = boom;
    Step();
    // At 3 units the crate is well inside the blast, which frees it from being kinematic.
    auto first = Crate(kCar + engine::Vector3{3, 0, 0});
    ShootAt(kCar);
    ASSERT_TRUE(car->exploded());
    EXPECT_FALSE(first->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(first->transform().parent(), nullptr);
    // Kept so that the second hit can be shown not to spawn another effect.
    const auto spawned = car->explosionInstance;
    ASSERT_TRUE(spawned);
    EXPECT_EQ(car->explosionFX.get(), boom.get());

    // Put on the same spot after the explosion, so only a second blast could free it.
    auto second = Crate(kCar + engine::Vector3{3, 0, 0});
    const auto bullet = ShootAt(kCar);
    EXPECT_EQ(car->health, -5) << "a wreck loses no more health";
    EXPECT_TRUE(second->GetComponent<engine::Rigidbody>()->isKinematic()) << "no second blast";
    EXPECT_EQ(car->explosionInstance.get(), spawned.get());
    // The projectile is removed with a delay; its reference tests false once the object is gone.
    StepGameSeconds(0.3);
    EXPECT_FALSE(bullet) << "the base reaction still takes the projectile";
}

TEST_F(VehicleTargetsTest, ACarWithoutArrowExplodesWithoutStagesOrFallingParts) {
    auto car = Car(false);
    // Eleven hits of ten against 100 leave -10, the same count as for a car with an arrow.
    for (int i = 0; i < 11; ++i) ShootAt(kCar);
    EXPECT_EQ(car->health, -10);
    EXPECT_TRUE(car->exploded());
    EXPECT_TRUE(car->bodyPartDestroyList.empty());
    EXPECT_FALSE(car->smokeInstance);
}

TEST_F(VehicleTargetsTest, ACarCaughtInTheBlastIsStoppedAndSoIsTheExplodingCar) {
    auto car = Car(false);
    auto ownController = car->gameObject()->AddComponent<platform::CarController>();
    auto ownDriver = car->gameObject()->AddComponent<platform::AIDriver>();
    car->health = 5;
    auto other = Box("OtherCar", kCar + engine::Vector3{4, 0, 0}, {2, 1, 4});
    // Starts non-kinematic, so finding it kinematic afterwards proves that the blast stopped it.
    other->AddComponent<engine::Rigidbody>()->SetIsKinematic(false);
    other->AddComponent<platform::CarController>();
    auto farCar = Box("FarCar", kCar + engine::Vector3{8, 0, 0}, {2, 1, 4});
    // Starts kinematic and has no car controller. A blast would free such a body, as it does the
    // crates, so staying kinematic shows it was out of reach.
    farCar->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    Step();
    car->carController = ownController;  // found at start, before these were added
    car->carAI = ownDriver;
    ShootAt(kCar);
    EXPECT_TRUE(other->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(other->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(ownController->switchedOff());
    EXPECT_FALSE(ownDriver->enabled());
    EXPECT_TRUE(farCar->GetComponent<engine::Rigidbody>()->isKinematic()) << "outside 5 units";
    // Just past the 10 s after which a body caught in the blast is removed.
    StepGameSeconds(10.1);
    EXPECT_FALSE(other) << "thrown objects go after 10 s";
}

TEST_F(VehicleTargetsTest, AVehicleTakesTheIceMaterialMutesItsEngineAndHoldsTheProjectile) {
    auto truck = Box("Truck", kCar, {3, 2, 6});
    auto renderer = truck->AddComponent<engine::MeshRenderer>();
    auto engineSound = truck->AddComponent<engine::AudioSource>();
    auto vehicle = truck->AddComponent<Hit_Vehicle>();
    vehicle->_vehicleType = Managers::HitObjectType::Truck;
    Step();
    // Fire leaves the projectile waiting 10 units in front, so its ice material can be set before
    // BulletVelocity launches it.
    auto bullet = Fire(kCar, "SniperBullet", kCar + engine::Vector3{0, 0, -10});
    auto ice = std::make_shared<engine::Material>();
    bullet->iceMaterial = ice;
    bullet->BulletVelocity(1200.0f);
    Step();
    // Compared by pointer: the truck must wear the projectile's own material, not an equal copy.
    EXPECT_EQ(renderer->sharedMaterial().get(), ice.get());
    EXPECT_TRUE(engineSound->mute());
    EXPECT_TRUE(bullet->GetComponent<engine::Rigidbody>()->isKinematic())
        << "the projectile sticks";
}

TEST_F(VehicleTargetsTest, AVehicleKindWithoutSoundsPlaysTheFirstExplosionClip) {
    auto& audio = *Managers::AudioManager::Instance();
    audio._uiAudioSource = engine::GameObject::Create("Ui")->AddComponent<engine::AudioSource>();
    // Two clips with different names, so the log tells which one was picked.
    audio._explosionAudios = {std::make_shared<engine::AudioClip>("Boom", 1.0f),
                              std::make_shared<engine::AudioClip>("Bang", 1.0f)};
    auto tower = Box("Tower", kCar, {3, 6, 3})->AddComponent<Hit_Vehicle>();
    tower->_vehicleType = Managers::HitObjectType::Building;
    Step();
    // Cleared right before the shot so that only sounds caused by the hit are counted.
    engine::AudioLog::Clear();
    ShootAt(kCar);
    EXPECT_EQ(engine::AudioLog::Count("Boom"), 1);
    EXPECT_EQ(engine::AudioLog::Count("Bang"), 0);
}

}  // namespace
