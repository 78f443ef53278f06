// The looping props restore the pose they had when enabled and restart from
// it; the spinner stops at its first contact for good.

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/world/Props.h"
#include "support/EngineTest.h"

namespace {

using Miscellaneous::LoopRotator;
using Miscellaneous::LoopScale;
using Miscellaneous::Rotator;

// Runs props through part of their loop, interrupts them and checks the pose left behind. The
// looping props are set up while inactive, because the pose they return to is saved on enabling.
// Expected angles and scales follow from the elapsed share of a one second Duration. The spinner
// is the opposite case: it keeps the angle at which it was stopped.
class PropsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch([](engine::TypeRegistry& types, engine::LoadHooks&) {
            types.Register<LoopRotator>();
            types.Register<LoopScale>();
            types.Register<Rotator>();
        });
    }
};

TEST_F(PropsTest, ASwingingPropPutsItsSavedPoseBackWhenDisabledAndRestartsFromIt) {
    auto sign = engine::GameObject::Create("Sign");
    sign->SetActive(false);
    sign->transform().SetLocalEulerAngles({0, -30, 0});
    auto swing = sign->AddComponent<LoopRotator>();
    swing->Angle = {0, 60, 0};
    swing->Duration = 1.0f;
    swing->Loop = engine::LoopType::Yoyo;
    // Minus 1 repeats without end; the swing here goes on past its first pass.
    swing->LoopCount = -1;
    sign->SetActive(true);
    // Minus 30 is saved as 330, the same direction.
    EXPECT_NEAR(swing->_localRotation.y, 330.0f, 0.01f) << "saved as a positive angle";
    StepSeconds(0.5);
    // From -30 to 60 is a turn of 90, so halfway stands at 15. Turning from 330 down to 60 would
    // give 195 instead.
    EXPECT_NEAR(sign->transform().localEulerAngles().y, 15.0f, 1.0f) << "halfway, the short way";
    StepSeconds(0.5);
    EXPECT_NEAR(sign->transform().localEulerAngles().y, 60.0f, 1.0f);
    StepSeconds(0.5);
    EXPECT_NEAR(sign->transform().localEulerAngles().y, 15.0f, 1.0f) << "and back";

    swing->SetEnabled(false);
    EXPECT_NEAR(sign->transform().localEulerAngles().y, 330.0f, 0.01f);
    swing->SetEnabled(true);
    StepSeconds(0.5);
    EXPECT_NEAR(sign->transform().localEulerAngles().y, 15.0f, 1.0f)
        << "restarted from the saved pose";
}

TEST_F(PropsTest, APulsingPropPutsItsScaleBackWhenDisabled) {
    auto light = engine::GameObject::Create("Beacon");
    light->SetActive(false);
    auto pulse = light->AddComponent<LoopScale>();
    pulse->Scale = {2, 2, 2};
    pulse->Duration = 1.0f;
    light->SetActive(true);
    StepSeconds(1.0);
    EXPECT_NEAR(light->transform().localScale().x, 2.0f, 0.05f);
    StepSeconds(0.5);
    // After 1.5 s the scale is halfway back from 2 to 1.
    EXPECT_NEAR(light->transform().localScale().x, 1.5f, 0.05f) << "back and forth";
    // Switching off the whole object must restore the scale just as disabling the component does.
    light->SetActive(false);
    EXPECT_EQ(light->transform().localScale(), engine::Vector3::one());
    light->SetActive(true);
    StepSeconds(0.5);
    EXPECT_NEAR(light->transform().localScale().x, 1.5f, 0.05f);
}

TEST_F(PropsTest, ASpinnerStopsAtItsFirstContactAndDoesNotStartAgain) {
    auto fan = engine::GameObject::Create("Fan");
    auto spin = fan->AddComponent<Rotator>();
    spin->currRotSpeedY = 90.0f;
    StepSeconds(1.0);
    EXPECT_NEAR(fan->transform().localEulerAngles().y, 90.0f, 2.0f);
    auto wall = engine::GameObject::Create("Wall");
    wall->AddComponent<engine::BoxCollider>();
    // The contact is reported by a direct call, so no physics overlap is needed.
    spin->OnTriggerEnter(*wall->GetComponent<engine::Collider>());
    const float stopped = fan->transform().localEulerAngles().y;
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(fan->transform().localEulerAngles().y, stopped);
    // The speed itself is set to zero, so later frames have nothing left to turn by.
    EXPECT_EQ(spin->currRotSpeedY, 0.0f);
}

}  // namespace
