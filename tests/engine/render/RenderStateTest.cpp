/*
 * Drives rendering objects through their public setters and checks what they give back: materials
 * that split per renderer, particle playback against the clock, render settings across a relaunch,
 * and line points with their colour gradient. The fixture launches the engine before each test, so
 * objects are created in a running engine. A test then sets state, moves time on with StepSeconds
 * or restarts with Relaunch, and reads the state again. Time scale, render settings and the play
 * log are static engine state, not members of the fixture.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "support/EngineTest.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::ParticleSystem;

class RenderStateTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }
};

TEST_F(RenderStateTest, MaterialAccessCopiesPerRendererAndLeavesSharedAlone) {
    auto shared = std::make_shared<Material>();
    shared->SetName("Enemy");
    auto a = GameObject::Create("A")->AddComponent<engine::MeshRenderer>();
    auto b = GameObject::Create("B")->AddComponent<engine::SkinnedMeshRenderer>();
    // Both renderers hold the same pointer, so a write that leaked out of one would show on the
    // other.
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    a->material()->SetColor(Color::red());
    a->material()->SetFloat("_Glow", 2.0f);  // second access: the same copy

    EXPECT_NE(a->material(), shared);
    // The copy takes over the renderer's shared slot as well, so both accessors now return one
    // pointer, while b's slot still holds the original.
    EXPECT_EQ(a->sharedMaterial(), a->material());
    EXPECT_EQ(a->material()->name(), "Enemy (Instance)");
    EXPECT_EQ(a->material()->color(), Color::red());
    EXPECT_FLOAT_EQ(a->material()->GetFloat("_Glow"), 2.0f);
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_FALSE(shared->HasProperty("_Glow"));
    EXPECT_EQ(b->sharedMaterial(), shared);

    // Writing through sharedMaterial tints everyone still on it, without copying.
    b->sharedMaterial()->SetColor(Material::kMainColor, Color::blue());
    EXPECT_EQ(shared->color(), Color::blue());
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(a->material()->color(), Color::red());

    // A renderer copied from one with an instance makes its own on access.
    auto c = engine::Instantiate(a->gameObject())->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(c);
    // This must be read before material() is called on c: that call swaps in c's own copy, and the
    // pointers would no longer match.
    EXPECT_EQ(c->sharedMaterial(), a->material());
    EXPECT_NE(c->material(), a->material());
}

TEST_F(RenderStateTest, ParticleSystemStopsAfterDurationPlusLifetimeOnScaledTime) {
    auto ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    // Start from a stopped, empty system, so that the times below count from the explicit Play().
    ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->main().loop = false;
    ps->main().duration = 1.0f;
    ps->main().startLifetime = 0.5f;
    // Only the growth of the log is checked, so entries made before this point do not matter.
    const auto logged = ParticleSystem::PlayLog().size();

    ps->Play();
    ASSERT_EQ(ParticleSystem::PlayLog().size(), logged + 1);
    EXPECT_EQ(ParticleSystem::PlayLog().back().objectName, "Sparks");

    // 1.2 s lies between the end of emission at 1.0 s and the death of the last particle at 1.0 +
    // 0.5 = 1.5 s, so the system plays without emitting.
    StepSeconds(1.2);  // emission over, last particles alive
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());

    engine::Time::SetTimeScale(0);
    // Five seconds at scale 0 add nothing: the system is still at 1.2 s.
    StepSeconds(5.0);
    EXPECT_TRUE(ps->isPlaying()) << "scaled time stood still";

    engine::Time::SetTimeScale(1);
    // 1.2 + 0.5 = 1.7 s, past the 1.5 s at which the last particle dies.
    StepSeconds(0.5);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());

    // Looping systems never end alone; unscaled ones run through a time scale of 0.
    ps->main().loop = true;
    ps->Play();
    StepSeconds(10.0);
    EXPECT_TRUE(ps->isEmitting());
    ps->Stop();
    ps->main().useUnscaledTime = true;
    engine::Time::SetTimeScale(0);
    // A particle born just before Stop() lives 0.5 s, so 0.6 s of unscaled time outlasts it
    // although scaled time stands still.
    StepSeconds(0.6);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(RenderStateTest, RenderSettingsResetOnRelaunch) {
    using engine::RenderSettings;
    // Taken before any setter runs, so the default need not be spelled out here.
    const Color defaultAmbient = RenderSettings::ambientLight();
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color::red());
    RenderSettings::SetFogMode(engine::FogMode::Linear);
    RenderSettings::SetFogStartDistance(10);
    RenderSettings::SetFogEndDistance(40);
    RenderSettings::SetAmbientLight(Color::green());
    RenderSettings::SetAmbientIntensity(-3);  // nonsense clamps to 0
    RenderSettings::SetSkybox(std::make_shared<Material>());
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity(), 0.0f);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 40.0f);

    Relaunch();

    EXPECT_FALSE(RenderSettings::fog());
    // Colour and mode need only differ from what was set; the distances and the intensity are held
    // to exact defaults.
    EXPECT_NE(RenderSettings::fogColor(), Color::red());
    EXPECT_NE(RenderSettings::fogMode(), engine::FogMode::Linear);
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 0.0f);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 300.0f);
    EXPECT_EQ(RenderSettings::ambientLight(), defaultAmbient);
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity(), 1.0f);
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
    // The log is static like the settings, so entries must not carry over into a new launch.
    EXPECT_TRUE(ParticleSystem::PlayLog().empty());
}

TEST_F(RenderStateTest, LineRendererPositionsAndColours) {
    auto line = GameObject::Create("Laser")->AddComponent<engine::LineRenderer>();
    EXPECT_EQ(line->positionCount(), 0);
    line->SetPositionCount(2);
    line->SetPosition(0, {1, 2, 3});
    line->SetPosition(1, {4, 5, 6});
    line->SetPosition(2, {9, 9, 9});  // out of range: error, no growth
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_TRUE(logs.Contains("SetPosition index out of bounds"));
    EXPECT_EQ(line->GetPosition(1), (engine::Vector3{4, 5, 6}));

    line->SetPositionCount(3);  // grows with the origin, keeps what was set
    EXPECT_EQ(line->GetPosition(0), (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(line->GetPosition(2), (engine::Vector3{0, 0, 0}));
    // SetPositions replaces the whole list and its length: three points become one.
    line->SetPositions({{7, 7, 7}});
    EXPECT_EQ(line->positionCount(), 1);

    line->SetStartColor(Color::red());
    line->SetEndColor(Color{0, 0, 1, 0});
    EXPECT_EQ(line->startColor(), Color::red());
    // Halfway from red (1, 0, 0, 1) to (0, 0, 1, 0) each changing channel is 0.5, alpha included,
    // so the gradient blends opacity along with colour.
    const Color mid = line->colorGradient().Evaluate(0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
}

}  // namespace
