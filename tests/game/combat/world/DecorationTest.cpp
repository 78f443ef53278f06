// Decoration components on a bare engine: the lane's running texture, the
// flickering light and its glowing meshes, the sun-coloured rays and
// particles, and the random idle picker.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/combat/world/Decoration.h"
#include "support/EngineTest.h"

namespace {

using namespace Decoration;

// Exercises small scene components by building bare objects in code, stepping the clock and
// reading back materials, lights, particles and animator values. Objects are mostly created
// inactive, given their components and fields, and then activated, because the components take
// their starting values when they come alive. Where a component draws random numbers, the test
// seeds the shared generator first, so the draws can be repeated. Expected values are worked out
// from elapsed time or from LinearToGammaSpace, which is itself checked against fixed numbers.
class DecorationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }
    /// A renderer on `object` with its own fresh material.
    template <class R>
    std::shared_ptr<engine::Material> Material(engine::GameObject& object) {
        // Each object gets a material of its own, so a component that changes it cannot affect
        // another object in the same test.
        auto renderer = object.AddComponent<R>();
        renderer->SetMaterial(std::make_shared<engine::Material>());
        return renderer->material();
    }
    engine::Ref<engine::Light> Sun(engine::Color color) {
        auto sun = engine::GameObject::Create("Sun");
        // The rays and particles are given no reference to this light, so they have to find it in
        // the scene by themselves.
        sun->SetTag("Sun");
        // A turn away from the default, so that copying it is visible.
        sun->transform().SetRotation(engine::Quaternion::Euler(50, -30, 0));
        auto light = sun->AddComponent<engine::Light>();
        light->SetColor(color);
        return light;
    }
};

TEST_F(DecorationTest, LinearToGammaFollowsTheSrgbCurve) {
    EXPECT_FLOAT_EQ(LinearToGammaSpace(0.0f), 0.0f);
    // Negative input is clamped to zero.
    EXPECT_FLOAT_EQ(LinearToGammaSpace(-1.0f), 0.0f);
    // Below about 0.0031 the curve is a straight line: 0.002 times 12.92 is 0.02584.
    EXPECT_NEAR(LinearToGammaSpace(0.002f), 0.02584f, 1e-5f);
    // Above that it is a power curve: 1.055 times 0.5 to the power 1/2.4, less 0.055, gives about
    // 0.7354.
    EXPECT_NEAR(LinearToGammaSpace(0.5f), 0.73536f, 1e-4f);
    EXPECT_NEAR(LinearToGammaSpace(1.0f), 1.0f, 1e-5f);
}

TEST_F(DecorationTest, TheLaneTextureRunsAlongTheLineOnGameTime) {
    auto lane = engine::GameObject::Create("Lane");
    lane->SetActive(false);
    auto line = lane->AddComponent<engine::LineRenderer>();
    line->SetMaterial(std::make_shared<engine::Material>());
    // Both parts are set away from zero: x must carry on from 0.5, while y is later found to be
    // overwritten with 0.
    line->material()->SetMainTextureOffset({0.5f, 0.25f});
    auto scroller = lane->AddComponent<KestrelleSelectionLine>();
    scroller->offsetMultiplier = 2.0f;
    lane->SetActive(true);
    Step();
    const auto material = line->material();
    ASSERT_EQ(scroller->lineMaterial, material);
    // One step has already moved the texture a little, so the start is read here instead of being
    // taken as 0.5.
    const float start = material->mainTextureOffset().x;
    EXPECT_LE(start, 0.5f);
    EXPECT_GT(start, 0.4f);

    // The real game time is measured, since stepping in whole frames need not come to exactly one
    // second.
    const double t0 = engine::Time::timeAsDouble();
    StepSeconds(1.0);
    const auto elapsed = static_cast<float>(engine::Time::timeAsDouble() - t0);
    // The offset falls by 2 a second and is not wrapped: a start of 0.47 would stand near -1.53
    // after one second.
    EXPECT_NEAR(material->mainTextureOffset().x, start - 2.0f * elapsed, 1e-3f);
    EXPECT_FLOAT_EQ(material->mainTextureOffset().y, 0.0f);

    // A lane without a material does nothing rather than fail.
    auto bare = engine::GameObject::Create("BareLane");
    bare->AddComponent<engine::LineRenderer>();
    bare->AddComponent<KestrelleSelectionLine>();
    Step(3);
}

TEST_F(DecorationTest, ALightFlickersBelowItsStartAndTintsItsGlowingMeshes) {
    auto glow = engine::GameObject::Create("Glow");
    auto glowMaterial = Material<engine::MeshRenderer>(*glow);
    // Red, green and blue all differ, so a mixed-up channel would show.
    glowMaterial->SetColor(LightAnimation::kEmission, {1.0f, 0.5f, 0.25f, 1.0f});
    auto lamp = engine::GameObject::Create("Lamp");
    lamp->SetActive(false);
    auto light = lamp->AddComponent<engine::Light>();
    light->SetIntensity(2.0f);
    auto flicker = lamp->AddComponent<LightAnimation>();
    flicker->EmissiveObjects.push_back(glow->GetComponent<engine::MeshRenderer>());
    lamp->SetActive(true);
    // Checked before any step: the light and the start colour are picked up on activation.
    EXPECT_EQ(flicker->LightIntensity, light);
    EXPECT_EQ(flicker->startColor, (engine::Color{1.0f, 0.5f, 0.25f, 1.0f}));

    float lowest = 2.0f;
    bool changed = false;
    // Each frame is checked on its own, because the light and the glow must agree at every moment,
    // not just on average.
    for (int i = 0; i < 120; ++i) {
        Step();
        const float v = light->intensity();
        lowest = std::min(lowest, v);
        changed = changed || v != 2.0f;
        // The light only dips: from 2.0 it may fall to 1.8 but never rise above its start.
        EXPECT_GE(v, 2.0f - 0.2f - 1e-5f);
        EXPECT_LE(v, 2.0f + 1e-5f);
        const float g = LinearToGammaSpace(v);
        // Green is the start value 0.5 times the gamma of the intensity. At 1.8 the gamma is about
        // 1.293, so green is about 0.646; alpha started at 1 and equals the gamma itself.
        EXPECT_NEAR(glowMaterial->GetColor(LightAnimation::kEmission).g, 0.5f * g, 1e-4f);
        EXPECT_NEAR(glowMaterial->GetColor(LightAnimation::kEmission).a, g, 1e-4f);
    }
    // Guards against a light that stays at 2.0, which would pass both range checks.
    EXPECT_TRUE(changed);
    EXPECT_LT(lowest, 2.0f);

    // Without glowing meshes the light is left alone.
    auto plain = engine::GameObject::Create("PlainLamp");
    auto steady = plain->AddComponent<engine::Light>();
    steady->SetIntensity(2.0f);
    plain->AddComponent<LightAnimation>();
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(steady->intensity(), 2.0f);
}

TEST_F(DecorationTest, RaysAndParticlesTakeTheSunsTurnAndColour) {
    // No sun: the rays still get their own noise offset.
    auto lonely = engine::GameObject::Create("LonelyRays");
    lonely->SetActive(false);
    auto lonelyMaterial = Material<engine::MeshRenderer>(*lonely);
    lonely->AddComponent<LightRays>();
    // Seeded directly before activation, so the first numbers drawn are the ones the rays use.
    engine::Random::InitState(7);
    lonely->SetActive(true);
    Step();
    const auto noise = lonelyMaterial->GetTextureOffset("_Noise");
    // Going back to the same seed replays the draws. The order matters: x is drawn before y.
    engine::Random::InitState(7);
    const float x = engine::Random::Range(0.0f, 1.0f);
    const float y = engine::Random::Range(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(noise.x, x);
    EXPECT_FLOAT_EQ(noise.y, y);

    // Created only now, so the first rays really ran without a sun.
    const auto sun = Sun({1.0f, 0.8f, 0.6f, 1.0f});
    auto rays = engine::GameObject::Create("Rays");
    rays->SetActive(false);
    auto raysMaterial = Material<engine::MeshRenderer>(*rays);
    rays->AddComponent<LightRays>()->GetColorFromSun = true;
    auto dust = engine::GameObject::Create("Dust");
    dust->SetActive(false);
    auto particles = dust->AddComponent<engine::ParticleSystem>();
    // The alpha differs from the sun's so the test can tell that only red, green and blue are
    // taken over and 0.4 is kept.
    particles->main().startColor = {0.2f, 0.2f, 0.2f, 0.4f};
    dust->AddComponent<ParticlesAutoColor>();
    rays->SetActive(true);
    dust->SetActive(true);
    Step();
    // Compared as an angle with a small margin, since rotations may differ by rounding.
    EXPECT_LT(engine::Quaternion::Angle(rays->transform().rotation(), sun->transform().rotation()),
              0.01f);
    EXPECT_EQ(raysMaterial->color(), sun->color());
    EXPECT_EQ(particles->main().startColor, (engine::Color{1.0f, 0.8f, 0.6f, 0.4f}));
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_TRUE(particles->emission().enabled);
}

TEST_F(DecorationTest, TheIdlePickerSetsRootMotionAndDampingByItsFloat) {
    auto character = engine::GameObject::Create("Character");
    auto animator = character->AddComponent<engine::Animator>();
    AnimationStateBehaviour idle;
    idle.isAnimationMotion = true;
    idle.stateFloatString = "IdleFloat";
    // Called directly with an empty state info; entering the state is enough to set both values,
    // without a controller.
    idle.OnStateEnter(*animator, engine::AnimatorStateInfo{}, 0);
    EXPECT_TRUE(animator->applyRootMotion());
    // The damping follows the name of the float: 0.5 for IdleFloat, 0.01 for LookFloat below.
    EXPECT_FLOAT_EQ(idle.dampTime, 0.5f);

    AnimationStateBehaviour other;
    other.stateFloatString = "LookFloat";
    other.OnStateEnter(*animator, engine::AnimatorStateInfo{}, 0);
    EXPECT_FALSE(animator->applyRootMotion());
    EXPECT_FLOAT_EQ(other.dampTime, 0.01f);
}

TEST_F(DecorationTest, TheIdlePickerDrawsANewIdleAtEachCycleEnd) {
    struct Case {
        int stateCount;
        bool expectOthers;
    };
    // With a single idle each draw can only give 0; with three, a value other than 0 has to turn
    // up.
    for (const Case c : {Case{1, false}, Case{3, true}}) {
        auto controller = std::make_shared<engine::AnimatorController>();
        engine::AnimatorControllerParameter idleFloat;
        idleFloat.name = "IdleFloat";
        controller->parameters = {idleFloat};
        engine::AnimatorControllerLayer layer;
        layer.name = "Base Layer";
        engine::AnimatorState state;
        state.name = "Idles";
        // A looping clip of one second, so the run below passes several cycle ends.
        state.clip = std::make_shared<engine::AnimationClip>("idles", 1.0f, true,
                                                             std::vector<engine::AnimationEvent>{});
        layer.states.push_back(state);
        controller->layers.push_back(layer);
        controller->Build();
        auto character = engine::GameObject::Create("Idler");
        auto animator = character->AddComponent<engine::Animator>();
        animator->SetController(controller);
        // Added after the controller is set, because the behaviour is attached to a state by name.
        auto picker = animator->AddBehaviour<AnimationStateBehaviour>("Idles");
        picker->isBlendTree = true;
        picker->_stateCount = c.stateCount;
        picker->stateFloatString = "IdleFloat";
        // A fixed seed makes the draws the same on each run.
        engine::Random::InitState(11);

        bool sawOther = false;
        // Stopping in mid-cycle matters for the second half: the ten steps further down must not
        // cross a cycle end, or a new draw would change the target being measured.
        for (int frame = 0; frame < 570; ++frame) {  // ends mid-cycle
            Step();
            EXPECT_GE(picker->stateAnim, 0);
            EXPECT_LT(picker->stateAnim, c.stateCount);
            sawOther = sawOther || picker->stateAnim != 0;
        }
        EXPECT_EQ(sawOther, c.expectOthers) << c.stateCount;
        EXPECT_FLOAT_EQ(picker->dampTime, 0.5f);
        // Between draws the float closes in on the idle drawn.
        const auto target = static_cast<float>(picker->stateAnim);
        // The distance still to go. With one idle it is already 0, hence the comparison allows
        // equality and a tiny rounding margin.
        const float before = std::abs(animator->GetFloat("IdleFloat") - target);
        Step(10);
        const float after = std::abs(animator->GetFloat("IdleFloat") - target);
        EXPECT_LE(after, before + 1e-6f) << c.stateCount;
        EXPECT_LT(after, 1.0f) << c.stateCount;
        // Removed at once so that the next case runs with its own character alone.
        engine::DestroyImmediate(character);
    }
}

}  // namespace
