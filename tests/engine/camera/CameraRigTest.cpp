// Virtual camera stages and extensions, target groups and impulses, seen
// through what the brain writes into the rendering camera.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraPath.h"
#include "engine/camera/Impulse.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace {

using namespace engine;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Pins the final height and records the stages it saw.
class LockHeight final : public CameraExtension {
public:
    void PostPipelineStage(VirtualCamera& /*camera*/, CameraStage stage, CameraState& state,
                           float /*deltaTime*/) override {
        // The list grows on every call and is never cleared, so a test can compare it with an
        // exact sequence only after a known number of frames.
        stages.push_back(stage);
        if (stage == CameraStage::Finalize) state.RawPosition.y = 10.0f;
    }
    std::vector<CameraStage> stages;
};

// Starts an engine with one rendering camera and its brain. Tests build virtual cameras beside it,
// call Step and read Shown(), so a change to a target or stage becomes visible only after a frame
// has run.
class CameraRig : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        auto go = GameObject::Create("Main Camera");
        camera = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
        // A cut of zero length lets a new virtual camera take over in one frame. With a timed
        // blend, the exact positions expected after a single Step would be mixed with the earlier
        // view.
        brain->SetDefaultBlend({BlendStyle::Cut, 0.0f});
    }
    // The local handle ends with this call, but the running scene keeps the object alive. That is
    // why SetUp launches the engine before any object is made.
    Ref<Transform> MakeTarget(const std::string& name, Vector3 position) {
        auto go = GameObject::Create(name);
        go->transform().SetPosition(position);
        return RefTo(&go->transform());
    }
    Ref<VirtualCamera> MakeVcam(const std::string& name = "Vcam") {
        return GameObject::Create(name)->AddComponent<VirtualCamera>();
    }
    [[nodiscard]] Vector3 Shown() const { return camera->transform().position(); }

    Ref<Camera> camera;
    Ref<CameraBrain> brain;
};

// The expected points come from the target's own axes. Side 1 gives x = 0.5, side 0 gives -0.5 and
// side 0.5 lands between them at 0. Height is the arm length less 0.4, so 1.65 gives 1.25, and z
// is minus the distance. With a yaw of 90 degrees right becomes -z and forward becomes +x, so
// (0.5, 0, -2) turns into (-2, 0, -0.5).
TEST_F(CameraRig, ThirdPersonFollowHangsOnTheChosenShoulder) {
    auto target = MakeTarget("Player", {0, 0, 0});
    auto vcam = MakeVcam();
    vcam->SetFollow(target);
    vcam->SetBody(BodyType::ThirdPersonFollow);
    ThirdPersonFollow& follow = *vcam->GetThirdPersonFollow();
    // Without damping each case arrives in its single Step. Otherwise the pose left by the
    // previous case would still show in the next one.
    follow.Damping = Vector3::zero();
    struct Case {
        float side, arm, distance, yaw;
        Vector3 expected;
    } cases[] = {
        {1.0f, 0.4f, 2.0f, 0.0f, {0.5f, 0.0f, -2.0f}},   // right shoulder
        {0.0f, 0.4f, 2.0f, 0.0f, {-0.5f, 0.0f, -2.0f}},  // left shoulder
        {0.5f, 1.65f, 3.0f, 0.0f, {0.0f, 1.25f, -3.0f}},
        {1.0f, 0.4f, 2.0f, 90.0f, {-2.0f, 0.0f, -0.5f}},  // target turned to +x
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        follow.CameraSide = c.side;
        follow.VerticalArmLength = c.arm;
        follow.CameraDistance = c.distance;
        target->SetRotation(Quaternion::Euler(0.0f, c.yaw, 0.0f));
        Step();
        ExpectNear(Shown(), c.expected);
        ExpectNear(camera->transform().forward(), target->forward());
    }
    EXPECT_EQ(vcam->Kind(), CameraKind::Single);
    EXPECT_EQ(vcam->GetTrackedDolly(), nullptr) << "a stage the camera does not use";
}

TEST_F(CameraRig, DampedFollowLagsAndSettlesAndStopsAtTimeScaleZero) {
    auto target = MakeTarget("Player", {0, 0, 0});
    auto vcam = MakeVcam();
    vcam->SetFollow(target);
    vcam->SetBody(BodyType::Transposer);
    vcam->GetTransposer()->FollowOffset = {0, 0, -5};
    // The first frame places the camera right at the offset, with no damping from wherever it
    // stood before. The lag checked below therefore starts from a known point.
    Step();
    ExpectNear(Shown(), {0, 0, -5});
    target->SetPosition({10, 0, 0});
    Step();
    EXPECT_GT(Shown().x, 0.0f);
    // The target jumped 10 units, so anything between 0 and 5 shows that the camera has started to
    // move but is still less than halfway there.
    EXPECT_LT(Shown().x, 5.0f) << "one frame moves only part of the way";
    Time::SetTimeScale(0.0f);
    // One frame runs at scale zero before the position is read, so the thirty that follow are
    // compared with a frame in which the clock had already stopped.
    Step();
    const float held = Shown().x;
    Step(30);
    EXPECT_FLOAT_EQ(Shown().x, held) << "damping runs on the brain's clock";
    Time::SetTimeScale(1.0f);
    // The same target is still pending, so the lag resumes when time runs again. The wider
    // tolerance allows for the small remainder a damped approach leaves after two seconds.
    StepSeconds(2.0);
    ExpectNear(Shown(), {10, 0, -5}, 1e-2f);
}

// The path has two legs of 10 units, 20 in all. In path units 1.5 is halfway along the second leg,
// (10, 0, 5). A distance of 5 is halfway along the first. Normalized 0.75 is 15 of 20 units, which
// is again 5 into the second leg. Position 7 lies past the last waypoint, number 2, and shows the
// end of the path.
TEST_F(CameraRig, TrackedDollyRidesItsPathInEveryUnit) {
    auto pathObject = GameObject::Create("Path");
    auto path = pathObject->AddComponent<CameraPath>();
    path->SetWaypoints({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    EXPECT_FLOAT_EQ(path->PathLength(), 20.0f);
    auto vcam = MakeVcam();
    vcam->SetBody(BodyType::TrackedDolly);
    TrackedDolly& dolly = *vcam->GetTrackedDolly();
    dolly.Path = path;
    // Damping along the path is off, so the dolly jumps to each new position within one frame.
    dolly.ZDamping = 0.0f;
    struct Case {
        PathUnits units;
        float position;
        Vector3 expected;
    } cases[] = {{PathUnits::PathUnits, 1.5f, {10, 0, 5}},
                 {PathUnits::Distance, 5.0f, {5, 0, 0}},
                 {PathUnits::Normalized, 0.75f, {10, 0, 5}},
                 {PathUnits::PathUnits, 7.0f, {10, 0, 10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        dolly.PositionUnits = c.units;
        dolly.PathPosition = c.position;
        Step();
        ExpectNear(Shown(), c.expected);
    }
    // This reads what the last case left behind, so that case must stay last. The clamp is written
    // back into the field itself: 7 has become 2, the index of the final waypoint.
    EXPECT_FLOAT_EQ(dolly.PathPosition, 2.0f) << "a position past the end is clamped";

    // Auto dolly: the point nearest the follow target; the path moves with its object.
    pathObject->transform().SetPosition({0, 1, 0});
    dolly.PositionUnits = PathUnits::PathUnits;
    dolly.AutoDolly = true;
    // The path now lies at y = 1. The target at (3, 5, -2) is about 4.5 units from (3, 1, 0) on
    // the first leg, while the nearest point of the second leg, (10, 1, 0), is about 8.3 away, so
    // the dolly goes to the first.
    vcam->SetFollow(MakeTarget("Bullet", {3, 5, -2}));
    Step();
    ExpectNear(Shown(), {3, 1, 0});
}

TEST_F(CameraRig, AimStagesLookAtTheTarget) {
    auto target = MakeTarget("Enemy", {10, 0, 0});
    auto vcam = MakeVcam();
    vcam->transform().SetPosition({0, 0, -10});
    vcam->SetLookAt(target);
    vcam->SetAim(AimType::HardLookAt);
    Step();
    ExpectNear(camera->transform().forward(), Vector3{10, 0, 10}.normalized());
    // The target sits on the view axis, so it shows at the middle of the viewport and its depth
    // equals the full distance: from (0, 0, -10) to (10, 0, 0) is the root of 200.
    ExpectNear(camera->WorldToViewportPoint(target->position()), {0.5f, 0.5f, std::sqrt(200.0f)});

    vcam->SetAim(AimType::Composer);
    vcam->GetComposer()->HorizontalDamping = 1.0f;
    target->SetPosition({-10, 0, 0});
    Step();
    const Vector3 turning = camera->transform().forward();
    // The finished turn has x = -10 / sqrt(200), about -0.707. The bound of -0.7 lies just short
    // of it, so an aim that snapped round in one frame would fail.
    EXPECT_GT(turning.x, -0.7f) << "the composer turns over its damping time";
    StepSeconds(2.0);
    ExpectNear(camera->transform().forward(), Vector3{-10, 0, 10}.normalized(), 1e-2f);
}

// The test configures no body, aim or noise on this camera, yet the extension is called once for
// each stage, in order. The extension edits the state and not the transform, so disabling it
// brings the height back from 10 to 2 on the next frame.
TEST_F(CameraRig, ExtensionsRunAfterEveryStageAndMayEditTheFinalState) {
    auto vcam = MakeVcam();
    vcam->transform().SetPosition({1, 2, 3});
    auto lock = vcam->gameObject()->AddComponent<LockHeight>();
    Step();
    EXPECT_EQ(lock->stages, (std::vector<CameraStage>{CameraStage::Body, CameraStage::Aim,
                                                      CameraStage::Noise, CameraStage::Finalize}));
    ExpectNear(Shown(), {1, 10, 3});
    lock->SetEnabled(false);
    Step();
    ExpectNear(Shown(), {1, 2, 3});
}

TEST_F(CameraRig, NoiseShakesOnlyWithGainAndLensReachesTheCamera) {
    auto vcam = MakeVcam();
    // The first three values are field of view, near plane and far plane, as the camera checks
    // below confirm.
    vcam->Lens() = {35.0f, 0.2f, 800.0f, 0.0f};
    vcam->SetNoiseEnabled(true);
    NoiseSettings& noise = *vcam->GetNoise();
    noise.PositionAmplitude = {0.5f, 0.5f, 0.5f};
    // The amplitude is set but the gain is zero, so the product must leave the camera exactly at
    // rest over several frames.
    noise.AmplitudeGain = 0.0f;
    Step(5);
    ExpectNear(Shown(), {0, 0, 0}, 1e-6f);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 35.0f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane(), 0.2f);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), 800.0f);

    noise.AmplitudeGain = 1.0f;
    noise.FrequencyGain = 1.0f;
    float largest = 0.0f;
    // A noise curve can pass close to zero on any one frame, so the largest offset in 60 frames is
    // tested and not a single sample.
    for (int i = 0; i < 60; ++i) {
        Step();
        largest = Mathf::Max(largest, Shown().magnitude());
    }
    EXPECT_GT(largest, 0.05f);
    // Compared exactly, because the offset goes into the rendered state alone. Noise written to
    // the rig's transform would build up from frame to frame.
    EXPECT_TRUE(vcam->transform().position() == Vector3::zero())
        << "noise never moves the rig itself";
    noise.AmplitudeGain = 0.0f;
    noise.FrequencyGain = 0.0f;
    Step();
    ExpectNear(Shown(), {0, 0, 0}, 1e-6f);
}

// Each centre is the sum of weight times position over the total weight. A and B give 2 * 9 / 3 =
// 6 on x. With C at weight 3 the total is 6, so x = 18 / 6 = 3 and y = 18 / 6 = 3.
TEST_F(CameraRig, TargetGroupCentreIsTheWeightedAverageOfLiveMembers) {
    auto group = GameObject::Create("Group")->AddComponent<TargetGroup>();
    EXPECT_TRUE(group->IsEmpty());
    auto a = MakeTarget("A", {0, 0, 0});
    auto b = MakeTarget("B", {9, 0, 0});
    auto c = MakeTarget("C", {0, 6, 0});
    group->AddMember(a, 1.0f, 1.0f);
    group->AddMember(b, 2.0f, 1.0f);
    ExpectNear(group->Position(), {6, 0, 0});
    group->AddMember(c, 3.0f, 50.0f);
    ExpectNear(group->Position(), {3, 3, 0});
    // The radius must reach the farthest member edge, not the farthest centre. C lies about 4.24
    // away and adds its own 50, while B lies about 6.7 away but adds only 1.
    EXPECT_NEAR(group->Radius(), Vector3::Distance({3, 3, 0}, {0, 6, 0}) + 50.0f, 1e-3f);
    group->AddMember(c, 0.0f, 1.0f);  // already a member: only its weight changes
    EXPECT_EQ(group->Targets().size(), 3u);
    ExpectNear(group->Position(), {6, 0, 0});

    DestroyImmediate(b->gameObject());
    {
        SCOPED_TRACE("a destroyed member no longer counts");
        // A is the only member left with weight: B is destroyed and C was set to weight zero, so
        // the centre falls back to A's position.
        ExpectNear(group->Position(), {0, 0, 0});
    }
    group->RemoveMember(*a);
    EXPECT_EQ(group->FindMember(*a), -1);
    // C was never removed, but its weight is zero, so a group whose remaining members carry no
    // weight counts as empty.
    EXPECT_TRUE(group->IsEmpty());

    group->Clear();
    group->AddMember(MakeTarget("D", {4, 4, 4}), 1.0f, 1.0f);
    // Position() above answered at once, without a frame. The group's own transform is moved by
    // the frame update, so it needs this Step.
    Step();
    SCOPED_TRACE("the group's object follows its centre");
    ExpectNear(group->transform().position(), {4, 4, 4});
}

TEST_F(CameraRig, ImpulseShakesTheListeningCameraAndDecaysToZero) {
    auto vcam = MakeVcam();
    vcam->gameObject()->AddComponent<ImpulseListener>();
    auto source = GameObject::Create("Gun")->AddComponent<ImpulseSource>();
    source->SetDefaultVelocity({0, 1, 0});
    source->SetImpulseDuration(0.4f);
    // A frame without any impulse puts the virtual camera in charge at the origin, so the later
    // offset comes from the kick alone.
    Step();
    source->GenerateImpulse(0.7f);
    EXPECT_EQ(ImpulseManager::Instance().ActiveImpulseCount(), 1u);
    Step();
    // The default velocity (0, 1, 0) is fired at strength 0.7. The absolute value is taken because
    // the direction of the first swing is not part of the rule.
    EXPECT_GT(Mathf::Abs(Shown().y), 0.3f) << "the kick is felt at once";
    // Together with the Step above this runs past the 0.4 second duration, after which the impulse
    // is dropped from the manager and leaves no offset.
    StepSeconds(0.4);
    EXPECT_EQ(ImpulseManager::Instance().ActiveImpulseCount(), 0u);
    ExpectNear(Shown(), {0, 0, 0}, 1e-6f);
}

TEST_F(CameraRig, ImpulsesFollowTheTimeScaleUnlessTheManagerIgnoresIt) {
    brain->gameObject()->AddComponent<ImpulseListener>();  // on the brain this time
    MakeVcam();
    auto source = GameObject::Create("Mine")->AddComponent<ImpulseSource>();
    Step();
    Time::SetTimeScale(0.0f);
    Step();
    source->GenerateImpulse(Vector3{2, 0, 0});
    // With the clock stopped the impulse does not age. After 60 frames it still gives the full (2,
    // 0, 0) it began with.
    Step(60);
    EXPECT_EQ(ImpulseManager::Instance().ActiveImpulseCount(), 1u)
        << "held while the game is paused";
    EXPECT_NEAR(Shown().x, 2.0f, 1e-3f);

    // The paused impulse would otherwise still be counted beside the new one. The time scale stays
    // at zero from here on, so the second impulse can end only by running on unscaled time.
    ImpulseManager::Instance().Clear();
    ImpulseManager::Instance().SetIgnoreTimeScale(true);
    source->GenerateImpulse(Vector3{2, 0, 0});
    StepSeconds(0.25);
    EXPECT_EQ(ImpulseManager::Instance().ActiveImpulseCount(), 0u);
    ExpectNear(Shown(), {0, 0, 0}, 1e-6f);

    // The setting lives in a shared instance, so without the reset on launch it would carry over
    // into later runs.
    Relaunch();
    EXPECT_FALSE(ImpulseManager::Instance().IgnoreTimeScale()) << "reset for a new launch";
}

}  // namespace
