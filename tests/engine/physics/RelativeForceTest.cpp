// Forces and torques in the body's own axes follow its rotation.

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "engine/math/Quaternion.h"
#include "support/EngineTest.h"

namespace {

using engine::ForceMode;
using engine::Vector3;

class RelativeForceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch({}, TestData("engine/physics/layers"));
    }
};

TEST_F(RelativeForceTest, RelativePushAndTwistFollowTheBodysRotation) {
    auto rb = physics_test::MakeBall("Ball", {0, 0, 0});
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    rb->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));  // nose along +x
    Step(3);  // in the world after a physics step
    rb->AddRelativeForce({0, 0, 3}, ForceMode::VelocityChange);
    rb->AddRelativeTorque({0, 0, 2}, ForceMode::VelocityChange);  // about its own nose
    Step(2);
    EXPECT_NEAR(rb->velocity().x, 3, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, 0, 1e-3f);
    const Vector3 spin = rb->angularVelocity();
    EXPECT_GT(spin.x, 0.5f);
    EXPECT_NEAR(spin.z, 0, 1e-3f);
}

}  // namespace
