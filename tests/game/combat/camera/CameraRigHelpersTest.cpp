// The brain helpers: blend-complete detection by polling, the one-camera
// re-raised events, and the camera height lock.

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/combat/camera/CameraRigHelpers.h"
#include "support/RailLevel.h"

namespace {

using engine::Ref;
using engine::VirtualCamera;

// Sets up a brain with a one-second ease blend on one object and both helpers on another, then
// switches between three virtual cameras and records what the helpers raise. The listeners append
// to vectors, so a test steps the clock first and then reads the number, order and partners of the
// events. Live() makes the switch, and the frames after it give the blend time to run and the
// helper time to notice its end. The height lock test calls the stage hook directly and steps no
// frames.
class CameraRigHelpersTest : public testing_support::RailLevelTest {
protected:
    void SetUp() override {
        RailLevelTest::SetUp();
        auto eye = engine::GameObject::Create("Eye");
        eye->AddComponent<engine::Camera>();
        brain = eye->AddComponent<engine::CameraBrain>();
        brain->SetDefaultBlend({engine::BlendStyle::EaseInOut, 1.0f});
        auto rig = engine::GameObject::Create("Rig");
        // The rig is inactive while it is put together, so both helpers already hold the brain,
        // and the second one the first, when the rig becomes active.
        rig->SetActive(false);
        helper = rig->AddComponent<_Game_Assets::Scripts::CameraBrainHelper>();
        helper->cameraBrain = brain;
        simple = rig->AddComponent<Corwick::CameraRig::SimplifiedCameraBrainHelper>();
        simple->brainHelper = helper;
        simple->cameraBrain = brain;
        rig->SetActive(true);
        // The event passes the new camera first and the old one second. The time is kept so that a
        // test can measure the delay after a switch.
        helper->onCameraBlendCompleteEvent->AddListener(
            engine::Delegate<void(Ref<VirtualCamera>, Ref<VirtualCamera>)>(
                [this](Ref<VirtualCamera> to, Ref<VirtualCamera> from) {
                    completed.push_back({to.get(), from.get(), engine::Time::time()});
                }));
        simple->onCameraActivatedFromEvent->AddListener(engine::Delegate<void(Ref<VirtualCamera>)>(
            [this](Ref<VirtualCamera> cam) { startedFrom.push_back(cam.get()); }));
        simple->onCameraBlendToCompleteEvent->AddListener(
            engine::Delegate<void(Ref<VirtualCamera>)>(
                [this](Ref<VirtualCamera> cam) { completedTo.push_back(cam.get()); }));
        a = MakeCamera("A");
        b = MakeCamera("B");
        c = MakeCamera("C");
    }
    Ref<VirtualCamera> MakeCamera(const std::string& name) {
        auto go = engine::GameObject::Create(name);
        // Cameras start inactive, so none competes for the brain until a test calls Live().
        go->SetActive(false);
        return go->AddComponent<VirtualCamera>();
    }
    void Live(const Ref<VirtualCamera>& cam) {
        for (const auto& other : {a, b, c}) other->gameObject()->SetActive(other == cam);
    }
    struct Done {
        const VirtualCamera* to;
        const VirtualCamera* from;
        float time;
    };
    Ref<engine::CameraBrain> brain;
    Ref<_Game_Assets::Scripts::CameraBrainHelper> helper;
    Ref<Corwick::CameraRig::SimplifiedCameraBrainHelper> simple;
    Ref<VirtualCamera> a, b, c;
    std::vector<Done> completed;
    std::vector<const VirtualCamera*> startedFrom, completedTo;
};

TEST_F(CameraRigHelpersTest, TheFirstCameraRaisesNoCompletionAndABlendCompletesWithinAPoll) {
    Live(a);
    Step(30);
    EXPECT_TRUE(completed.empty());
    ASSERT_EQ(startedFrom.size(), 1u);
    // The first camera has no predecessor, so the event carries null. It is still raised, unlike
    // the completion.
    EXPECT_EQ(startedFrom[0], nullptr);

    Live(b);
    const float start = engine::Time::time();
    Step(50);  // the 1 s blend is still running
    EXPECT_TRUE(completed.empty());
    StepGameSeconds(1.0);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].to, b.get());
    EXPECT_EQ(completed[0].from, a.get());
    EXPECT_GE(completed[0].time - start, 1.0f - 1e-3f);
    // The upper bound is about 1.133 s: the 1 s blend, 0.1 s for the poll interval and two frames
    // of 1/60 s.
    EXPECT_LE(completed[0].time - start, 1.0f + 0.1f + 2.0f / 60.0f);
    EXPECT_EQ(completedTo, (std::vector<const VirtualCamera*>{b.get()}));
    EXPECT_EQ(startedFrom.back(), a.get());
}

TEST_F(CameraRigHelpersTest, ACutIsReportedAtTheFirstPollAndTwoActivationsGiveOneCompletion) {
    Live(a);
    Step(2);
    brain->SetDefaultBlend({engine::BlendStyle::Cut, 0.0f});
    Live(b);
    // A cut has no blend to wait for, yet it must still raise one completion, and two frames are
    // enough for it.
    Step(2);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].to, b.get());

    brain->SetDefaultBlend({engine::BlendStyle::EaseInOut, 1.0f});
    completed.clear();
    Live(c);
    Step(10);
    Live(a);  // a second activation during the blend
    StepGameSeconds(2.5);
    // The blend to c was interrupted after 10 frames, so it gives no completion of its own. The
    // single one names a as the target and c as the camera it left.
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].to, a.get());
    EXPECT_EQ(completed[0].from, c.get());
}

TEST_F(CameraRigHelpersTest, TheHeightLockPinsOnlyTheFinalStage) {
    Managers::CustomLockCameraY lock;
    engine::CameraState state;
    state.RawPosition = {1, 2, 3};
    lock.PostPipelineStage(*a, engine::CameraStage::Body, state, 0.0f);
    EXPECT_EQ(state.RawPosition, (engine::Vector3{1, 2, 3}));
    lock.PostPipelineStage(*a, engine::CameraStage::Finalize, state, 0.0f);
    // Just the height changes, from 2 to the lock's 10, while x and z pass through.
    EXPECT_EQ(state.RawPosition, (engine::Vector3{1, 10, 3}));
}

}  // namespace
