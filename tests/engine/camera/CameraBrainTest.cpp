// The camera brain: which virtual camera is live, how it blends between
// them, the events it raises and how blends follow the time scale.

#include "engine/camera/CameraBrain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace {

using engine::BlendDefinition;
using engine::BlendStyle;
using engine::CameraBlendTable;
using engine::CameraBrain;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using engine::VirtualCamera;

// Puts a Camera and a CameraBrain on one object and writes each brain event to a list of strings,
// so a test can compare the whole order of events at once. Virtual cameras are made by the tests.
// A change to one shows in the brain's results after the next Step.
class CameraBrainTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
        auto go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<engine::Camera>();
        brain = go->AddComponent<CameraBrain>();
        brain->CameraActivated += [this](Ref<VirtualCamera> to, Ref<VirtualCamera> from) {
            Record("activated", to, from);
        };
        brain->BlendStarted += [this](Ref<VirtualCamera> to, Ref<VirtualCamera> from) {
            Record("started", to, from);
            // Sampled inside the handler, because the state at the moment of the event is what
            // matters; by the time Step returns it could have changed.
            blendingWhenStarted = brain->IsBlending();
        };
        brain->BlendFinished += [this](Ref<VirtualCamera> to, Ref<VirtualCamera> from) {
            Record("finished", to, from);
            blendingWhenFinished = brain->IsBlending();
        };
    }

    Ref<VirtualCamera> MakeVcam(const std::string& name, int priority, Vector3 position) {
        auto go = GameObject::Create(name);
        go->transform().SetPosition(position);
        auto vcam = go->AddComponent<VirtualCamera>();
        vcam->SetPriority(priority);
        return vcam;
    }

    // Writes the target first, as in "activated B<-A". An empty Ref becomes "none", which is how
    // the first activation appears.
    void Record(const std::string& what, const Ref<VirtualCamera>& to,
                const Ref<VirtualCamera>& from) {
        events.push_back(what + " " + (to ? to->name() : "none") + "<-" +
                         (from ? from->name() : "none"));
    }

    [[nodiscard]] std::string Live() const {
        auto active = brain->ActiveVirtualCamera();
        return active ? active->name() : "none";
    }
    [[nodiscard]] float CameraX() const { return camera->transform().position().x; }

    Ref<engine::Camera> camera;
    Ref<CameraBrain> brain;
    std::vector<std::string> events;
    // Both flags start at the opposite of the value expected later, so a handler that never runs
    // makes the check fail.
    bool blendingWhenStarted = false;
    bool blendingWhenFinished = true;
};

TEST_F(CameraBrainTest, LiveCameraIsHighestPriorityThenMostRecentlyActivated) {
    // With cuts each switch completes within one step, leaving only "activated" events to compare.
    brain->SetDefaultBlend({BlendStyle::Cut, 0.0f});
    auto a = MakeVcam("A", 10, {0, 0, 0});
    Step();
    EXPECT_EQ(Live(), "A");
    auto b = MakeVcam("B", 20, {10, 0, 0});
    auto c = MakeVcam("C", 5, {20, 0, 0});
    Step();
    EXPECT_EQ(Live(), "B") << "higher priority wins over a later, lower one";
    c->SetPriority(20);
    Step();
    EXPECT_EQ(Live(), "C") << "a tie goes to the one activated last";
    // Both calls happen between two steps, so the brain never sees B disabled in a frame; the
    // toggle alone makes B the most recent of the two cameras at priority 20.
    b->SetEnabled(false);
    b->SetEnabled(true);
    Step();
    EXPECT_EQ(Live(), "B") << "re-enabling counts as a new activation";
    b->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(Live(), "C") << "a camera on an inactive object is not a candidate";
    a->SetPriority(30);
    Step();
    EXPECT_EQ(Live(), "A");
    EXPECT_FLOAT_EQ(CameraX(), 0.0f);
    EXPECT_EQ(events,
              (std::vector<std::string>{"activated A<-none", "activated B<-A", "activated C<-B",
                                        "activated B<-C", "activated C<-B", "activated A<-C"}));
}

TEST_F(CameraBrainTest, DefaultBlendReportsStartAndEndAndMovesTheCamera) {
    brain->SetDefaultBlend({BlendStyle::EaseInOut, 1.0f});
    auto a = MakeVcam("A", 10, {0, 0, 0});
    a->Lens().FieldOfView = 60.0f;
    Step();
    EXPECT_FALSE(brain->IsBlending()) << "the first camera is cut to";
    auto b = MakeVcam("B", 20, {10, 0, 0});
    b->Lens().FieldOfView = 30.0f;
    Step();
    EXPECT_EQ(events,
              (std::vector<std::string>{"activated A<-none", "activated B<-A", "started B<-A"}));
    EXPECT_TRUE(blendingWhenStarted);
    ASSERT_TRUE(brain->IsBlending());
    auto blend = *brain->ActiveBlend();
    EXPECT_TRUE(blend.From == a);
    EXPECT_TRUE(blend.To == b);
    EXPECT_FLOAT_EQ(blend.Duration, 1.0f);
    EXPECT_EQ(Live(), "B") << "the blend's target is the active camera";
    // During a blend the outgoing camera is live too, although only the target is reported as
    // active.
    EXPECT_TRUE(brain->IsLive(*a));
    // The step that starts a blend shows it at time 0, so the camera has not yet left A.
    EXPECT_NEAR(CameraX(), 0.0f, 1e-4f);

    Step(30);
    ASSERT_TRUE(brain->IsBlending());
    EXPECT_NEAR(brain->ActiveBlend()->Progress(), 0.5f, 1e-3f);
    // At half time the ease-in-out curve is also at one half, so position lies midway between 0
    // and 10, and field of view midway between 60 and 30.
    EXPECT_NEAR(CameraX(), 5.0f, 1e-2f);
    EXPECT_NEAR(camera->fieldOfView(), 45.0f, 1e-1f);

    // Starts at the 30 frames already stepped since the blend began. The bound of 200 ends the
    // loop if the blend never finishes.
    int frames = 30;
    while (brain->IsBlending() && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 60) << "one second at 60 frames a second";
    EXPECT_EQ(events.back(), "finished B<-A");
    EXPECT_FALSE(blendingWhenFinished);
    EXPECT_FLOAT_EQ(CameraX(), 10.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 30.0f);
    EXPECT_FALSE(brain->IsLive(*a));
    // Extra frames after the end would expose a finish event raised again on each update.
    Step(10);
    EXPECT_EQ(std::count(events.begin(), events.end(), "finished B<-A"), 1);
}

TEST_F(CameraBrainTest, TableGivesPerPairDurationsAndCuts) {
    auto table = std::make_shared<CameraBlendTable>();
    // Entries are directional and the wildcard covers any outgoing camera. The cut carries a time
    // of 3 s to show that the style overrides it.
    table->CustomBlends() = {
        {"A", "B", {BlendStyle::Linear, 0.5f}},
        {std::string(CameraBlendTable::kAnyCamera), "C", {BlendStyle::EaseIn, 0.25f}},
        {"C", "A", {BlendStyle::Cut, 3.0f}}};
    brain->SetCustomBlends(table);
    brain->SetDefaultBlend({BlendStyle::EaseInOut, 2.0f});
    auto a = MakeVcam("A", 10, {0, 0, 0});
    Step();
    auto b = MakeVcam("B", 20, {10, 0, 0});
    Step();
    ASSERT_TRUE(brain->IsBlending());
    EXPECT_FLOAT_EQ(brain->ActiveBlend()->Duration, 0.5f);
    EXPECT_EQ(brain->ActiveBlend()->Definition.Style, BlendStyle::Linear);
    StepSeconds(0.5);
    EXPECT_FALSE(brain->IsBlending());

    auto c = MakeVcam("C", 30, {20, 0, 0});
    Step();
    // The switch is from B to C, which has no entry of its own, so the wildcard entry supplies
    // 0.25 s.
    EXPECT_FLOAT_EQ(brain->ActiveBlend()->Duration, 0.25f) << "any camera to C";
    StepSeconds(0.25);
    EXPECT_FALSE(brain->IsBlending());

    events.clear();
    a->SetPriority(40);
    Step();
    EXPECT_FALSE(brain->IsBlending()) << "a cut in the table";
    EXPECT_FLOAT_EQ(CameraX(), 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"activated A<-C"})) << "a cut has no blend events";

    // The live camera is A again, so this uses the A to B entry. The next two switches each
    // interrupt a running blend, and the duration is still looked up from the camera that was
    // active, not from the mixed pose.
    b->SetPriority(50);
    Step();
    EXPECT_FLOAT_EQ(brain->ActiveBlend()->Duration, 0.5f);
    c->SetPriority(60);
    Step();
    EXPECT_FLOAT_EQ(brain->ActiveBlend()->Duration, 0.25f);
    a->SetPriority(70);
    // With the table in place, C to A would be a cut. Removing it before the step makes the same
    // switch take the default 2 s.
    brain->SetCustomBlends(nullptr);
    Step();
    EXPECT_FLOAT_EQ(brain->ActiveBlend()->Duration, 2.0f) << "the default without a table";
}

TEST_F(CameraBrainTest, InterruptedBlendStartsFromTheShownPoseAndFinishesOnce) {
    brain->SetDefaultBlend({BlendStyle::Linear, 1.0f});
    auto a = MakeVcam("A", 10, {0, 0, 0});
    Step();
    auto b = MakeVcam("B", 20, {10, 0, 0});
    // One step starts the blend at time 0 and 30 more bring it to 0.5 s.
    Step(31);  // half way
    const float shown = CameraX();
    EXPECT_NEAR(shown, 5.0f, 1e-2f);
    // C shares B's x of 10, so a blend that wrongly started from B's own pose would make x jump
    // from 5 to 10.
    auto c = MakeVcam("C", 30, {10, 0, 10});
    Step();
    EXPECT_NEAR(CameraX(), shown, 1e-3f) << "no jump at the switch";
    EXPECT_FLOAT_EQ(brain->ActiveBlend()->TimeInBlend, 0.0f);
    StepSeconds(1.0);
    EXPECT_FALSE(brain->IsBlending());
    // The interrupted blend to B raises no "finished" event. The new one names B as its origin,
    // although it starts from a pose between A and B.
    EXPECT_EQ(events,
              (std::vector<std::string>{"activated A<-none", "activated B<-A", "started B<-A",
                                        "activated C<-B", "started C<-B", "finished C<-B"}));
}

TEST_F(CameraBrainTest, CameraSwitchedOffAtTheSwitchIsBlendedFromWhereItWas) {
    brain->SetDefaultBlend({BlendStyle::Linear, 1.0f});
    auto a = MakeVcam("A", 10, {0, 0, 0});
    auto b = MakeVcam("B", 10, {10, 0, 0});
    // At equal priority the later B would win, so it is switched off to let A go live first.
    b->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(Live(), "A");
    // As the camera director does: the new row's camera on, every other one off.
    b->gameObject()->SetActive(true);
    a->gameObject()->SetActive(false);
    Step();
    ASSERT_TRUE(brain->IsBlending());
    // A is already inactive when the brain updates, yet the blend must still begin at its
    // position, x = 0.
    EXPECT_NEAR(CameraX(), 0.0f, 1e-4f);
    Step(30);
    EXPECT_NEAR(CameraX(), 5.0f, 1e-2f);
}

TEST_F(CameraBrainTest, BlendStallsAtTimeScaleZeroUnlessTheBrainIgnoresIt) {
    brain->SetDefaultBlend({BlendStyle::EaseInOut, 1.0f});
    auto a = MakeVcam("A", 10, {0, 0, 0});
    Step();
    engine::Time::SetTimeScale(0.0f);
    auto b = MakeVcam("B", 20, {10, 0, 0});
    // Two seconds of frames, twice the blend's duration, so a blend running on unscaled time would
    // have finished.
    Step(120);
    ASSERT_TRUE(brain->IsBlending());
    EXPECT_FLOAT_EQ(brain->ActiveBlend()->Progress(), 0.0f) << "game time stands still";
    EXPECT_NEAR(CameraX(), 0.0f, 1e-4f);

    brain->SetIgnoreTimeScale(true);
    // The stalled blend resumes from 0 instead of catching up on the 120 frames that passed, so
    // half a second brings it halfway.
    StepSeconds(0.5);
    EXPECT_NEAR(brain->ActiveBlend()->Progress(), 0.5f, 2e-2f);
    StepSeconds(0.5);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FLOAT_EQ(CameraX(), 10.0f);
    EXPECT_EQ(events.back(), "finished B<-A");
}

TEST_F(CameraBrainTest, NoCandidateKeepsTheLastPose) {
    auto a = MakeVcam("A", 10, {3, 0, 0});
    Step();
    a->SetEnabled(false);
    Step();
    EXPECT_EQ(Live(), "none");
    // With no live camera the brain leaves the real camera where it was instead of resetting it.
    EXPECT_FLOAT_EQ(CameraX(), 3.0f);
    a->SetEnabled(true);
    Step();
    // Coming back from "none" is a cut like the first activation: had a blend begun, the last
    // event would be "started".
    EXPECT_EQ(events.back(), "activated A<-none");
}

// Kept apart from CameraBrainTest because it launches with its own data folder and needs no camera
// or brain.
class CameraBlendTableAsset : public testing_support::EngineTest {};

TEST_F(CameraBlendTableAsset, ReadsFromPackagedData) {
    Launch({}, TestData("engine/camera"));
    auto table = engine::Resources::Load<CameraBlendTable>("Cameras/Blends");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->CustomBlends().size(), 2u);
    const BlendDefinition fallback{BlendStyle::EaseInOut, 2.0f};
    const auto cover = table->GetBlendForVirtualCameras("PlayerCover", "PlayerFPS", fallback);
    EXPECT_EQ(cover.Style, BlendStyle::Linear);
    EXPECT_FLOAT_EQ(cover.BlendTime(), 0.4f);
    EXPECT_FLOAT_EQ(
        table->GetBlendForVirtualCameras("PlayerFPS", "BulletFollow1", fallback).BlendTime(), 0.0f);
    // The table has an entry for PlayerCover to PlayerFPS, but that does not cover the reverse
    // direction, so the fallback's 2 s comes back.
    EXPECT_FLOAT_EQ(
        table->GetBlendForVirtualCameras("PlayerFPS", "PlayerCover", fallback).BlendTime(), 2.0f);
}

// Lookup precedence of the blend table, as a table of cases.
TEST(CameraBlendTable, LookupPrefersExactThenAnyToMeThenMeToAnyThenAnyToAny) {
    const std::string any(CameraBlendTable::kAnyCamera);
    CameraBlendTable table;
    // The order is deliberate: the wildcard entries precede the exact A to B one, so a plain
    // first-match search would return 3 instead of 1. The second A to B entry, with 9, shows that
    // the earlier of two duplicates is used.
    table.CustomBlends() = {
        {"A", any, {BlendStyle::Linear, 3.0f}}, {any, "B", {BlendStyle::Linear, 2.0f}},
        {"A", "B", {BlendStyle::Linear, 1.0f}}, {any, any, {BlendStyle::Linear, 4.0f}},
        {"A", "B", {BlendStyle::Linear, 9.0f}}, {"D", "E", {BlendStyle::Cut, 5.0f}}};
    const BlendDefinition fallback{BlendStyle::EaseInOut, 7.0f};
    struct Case {
        const char* from;
        const char* to;
        // From C to B only the entry with an open origin fits better than the catch-all, giving 2;
        // A to C falls to A's open target, giving 3; C to D reaches the catch-all, giving 4. D to
        // E matches exactly, and its cut makes the blend time 0 despite the stored 5.
        float seconds;
    } cases[] = {{"A", "B", 1.0f}, {"C", "B", 2.0f}, {"A", "C", 3.0f},
                 {"C", "D", 4.0f}, {"", "B", 2.0f},  {"D", "E", 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_FLOAT_EQ(table.GetBlendForVirtualCameras(c.from, c.to, fallback).BlendTime(),
                        c.seconds);
    }
    // Without entries there is not even a catch-all to match, so the caller's fallback of 7 is
    // returned.
    CameraBlendTable empty;
    EXPECT_FLOAT_EQ(empty.GetBlendForVirtualCameras("A", "B", fallback).BlendTime(), 7.0f);
}

}  // namespace
