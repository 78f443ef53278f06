// The bow rig next to the packaged player: the arrow chosen by the loaded
// projectile's type, the chin draw on real time with its soft pulse, the stop
// on a popup, and the firing-pose event.

#include <typeindex>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/combat/camera/CameraManager.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/combat/feedback/VibrationManager.h"
#include "game/flow/ui/UIManager.h"
#include "game/player/PlayerController.h"
#include "game/player/weapons/AsBullet.h"
#include "game/player/weapons/BowRig.h"
#include "game/player/weapons/Gun.h"
#include "support/RailLevel.h"

namespace {

using Controller::ArrowRigController;
using Controller::ArrowType;
using Controller::PlayerController;
using Controller::ShotState;
using Managers::VibrationManager;

// The rig is built by hand beside the packaged player and takes its projectile from the real gun,
// so a test chooses an arrow by changing that bullet's arrowType. Drawing runs as routines that
// StepSeconds advances; their progress is seen in the arrow's distance to the chin, the count of
// soft taps and the subscribers of the static ChinDraw event. That event is shared by all rigs, so
// its count must return to zero once a draw ends.
class BowRigTest : public testing_support::RailLevelTest {
protected:
    void SetUp() override {
        RailLevelTest::SetUp();
        StartGame(false);
        // Replaces the vibration output with a counter of Soft taps. Other types are ignored, and
        // the second callback stays empty.
        VibrationManager::SetOutput({[this](VibrationManager::VibrationType type) {
                                         if (type == VibrationManager::VibrationType::Soft)
                                             ++softTaps;
                                     },
                                     {}});
        auto object = engine::GameObject::Create("BowRig");
        source = object->AddComponent<engine::AudioSource>();
        rig = object->AddComponent<ArrowRigController>();
        rig->characterControl = Controller::Gun::gun();
        ASSERT_TRUE(rig->characterControl && rig->characterControl->Bullets);
        bullet = rig->characterControl->Bullets->GetComponent<Controller::AsBullet>();
        ASSERT_TRUE(bullet);
        hand = engine::GameObject::Create("Hand");
        aim = engine::GameObject::Create("AimTarget");
        rig->AimTarget = engine::RefTo(&aim->transform());
        rig->dummyArrow = Arrow("Dummy", {1, 1, 1});
        rig->currentArrow.Set(ArrowType::DefaultArrow, Arrow("Plain", {1, 1, 1}));
        // The doubled scale tells this arrow from the others and shows that the rig takes its
        // scale from the chosen arrow.
        rig->currentArrow.Set(ArrowType::FireArrow, Arrow("Fire", {2, 2, 2}));
    }
    engine::Ref<engine::GameObject> Arrow(const std::string& name, engine::Vector3 scale) {
        auto arrow = engine::GameObject::Create(name);
        arrow->transform().SetParent(&hand->transform());
        arrow->transform().SetLocalScale(scale);
        // Arrows start hidden, so finding one active later proves that the rig showed it.
        arrow->SetActive(false);
        return arrow;
    }
    /// An arrow on the bow, 0.9 from the chin.
    void NockArrow() {
        // Must come first: it sets rig->Arrow, which the next line moves.
        rig->CurrentArrowCheck();
        rig->Arrow->transform().SetLocalPosition({0, 0.5f, 0});
    }
    // Measured in the arrow's local space, where the chin position is defined, so moving the hand
    // would not change it.
    [[nodiscard]] float ChinDistance() const {
        return (rig->Arrow->transform().localPosition() - ArrowRigController::kChinPosition)
            .magnitude();
    }

    engine::Ref<ArrowRigController> rig;
    engine::Ref<engine::AudioSource> source;
    engine::Ref<Controller::AsBullet> bullet;
    engine::Ref<engine::GameObject> hand;
    engine::Ref<engine::GameObject> aim;
    int softTaps = 0;
};

TEST_F(BowRigTest, TheArrowFollowsTheLoadedProjectileAndAimsOnTheTarget) {
    struct Case {
        ArrowType type;
        const char* arrow;
        engine::Vector3 scale;
    };
    // StealthArrow has no entry in currentArrow, so it must fall back to the dummy arrow.
    for (const Case c : {Case{ArrowType::FireArrow, "Fire", {2, 2, 2}},
                         Case{ArrowType::DefaultArrow, "Plain", {1, 1, 1}},
                         Case{ArrowType::StealthArrow, "Dummy", {1, 1, 1}}}) {
        bullet->arrowType = c.type;
        const auto chosen = rig->CurrentArrowCheck();
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->name(), c.arrow);
        EXPECT_EQ(rig->Arrow, chosen);
        EXPECT_EQ(rig->_arrowScale, c.scale) << c.arrow;
    }

    bullet->arrowType = ArrowType::FireArrow;
    rig->CurrentArrowCheck();
    // Moved off zero first, so the zero position checked below can only come from AimArrow. The
    // scale of 2 must also survive the change of parent.
    rig->Arrow->transform().SetLocalPosition({3, 3, 3});
    rig->AimArrow();
    const auto& t = rig->Arrow->transform();
    EXPECT_TRUE(rig->Arrow->activeSelf());
    EXPECT_EQ(t.parent(), &aim->transform());
    EXPECT_EQ(t.localPosition(), engine::Vector3::zero());
    EXPECT_EQ(t.localScale(), (engine::Vector3{2, 2, 2}));
    EXPECT_LT(engine::Quaternion::Angle(t.localRotation(), engine::Quaternion::identity()), 0.01f);
}

TEST_F(BowRigTest, TheChinDrawSettlesOnRealTimeWithASoftPulseAndItsSound) {
    rig->drawAudioClip = std::make_shared<engine::AudioClip>();
    // The clip holds no sound data here; its name is what the audio log counts by.
    rig->drawAudioClip->SetName("BowDraw");
    NockArrow();
    engine::Time::SetTimeScale(0.5f);  // the draw is on real time; the step on frame time
    rig->ChinDrawArrow();
    EXPECT_TRUE(rig->Arrow->activeSelf());
    EXPECT_EQ(ArrowRigController::ChinDraw().Count(), 1u);
    EXPECT_EQ(engine::AudioLog::Count("BowDraw"), 1);
    const auto& registered = Managers::AudioManager::Instance()->RegisteredSources();
    EXPECT_NE(std::find(registered.begin(), registered.end(), source), registered.end());

    StepSeconds(0.5);
    EXPECT_FALSE(rig->chinDone);
    EXPECT_LT(ChinDistance(), 0.9f);
    // Half a second at 0.12 s a tap gives about four; the range from three to five leaves room for
    // frame rounding.
    EXPECT_GE(softTaps, 3);  // one every 0.12 s
    EXPECT_LE(softTaps, 5);

    // Paused, the routines go on (the pulse keeps coming) while the arrow holds still.
    engine::Time::SetTimeScale(0.0f);
    // One step with the time scale at zero before sampling, so the held distance is taken when the
    // pause is already in effect.
    Step();
    const float held = ChinDistance();
    const int tapsBeforePause = softTaps;
    StepSeconds(0.5);
    EXPECT_GE(softTaps, tapsBeforePause + 3);
    EXPECT_FLOAT_EQ(ChinDistance(), held);
    engine::Time::SetTimeScale(0.5f);

    // Time enough for the arrow to settle. It is expected within 0.02 of the chin, not exactly on
    // it.
    StepSeconds(6.0);
    EXPECT_TRUE(rig->chinDone);
    EXPECT_LT(ChinDistance(), 0.02f);
    EXPECT_TRUE(ArrowRigController::ChinDraw().Empty());
    const int tapsAtRest = softTaps;
    // A pulse still running would add about eight taps in this second.
    StepSeconds(1.0);
    EXPECT_EQ(softTaps, tapsAtRest);
}

TEST_F(BowRigTest, APopupStopsTheDrawAndTheNextDrawSubscribesOnce) {
    NockArrow();
    rig->ChinDrawArrow();
    StepSeconds(0.3);
    const auto& ui = UIManager::Instance();
    ASSERT_TRUE(ui);
    // Puts an entry in the list of open popups; the fixture's own type serves as the key, as no
    // real popup is needed.
    ui->activePopups.push_back(std::type_index(typeid(BowRigTest)));
    // Longer than the 0.12 s between taps, so the pulse also reaches its check before the
    // baselines below are taken.
    StepSeconds(0.2);  // each routine tests the popup after its next step
    const int taps = softTaps;
    const float distance = ChinDistance();
    StepSeconds(1.0);
    EXPECT_EQ(softTaps, taps);
    EXPECT_FLOAT_EQ(ChinDistance(), distance);
    EXPECT_FALSE(rig->chinDone);
    EXPECT_EQ(ArrowRigController::ChinDraw().Count(), 1u);  // left subscribed, as drawn

    ui->activePopups.clear();
    rig->ChinDrawArrow();
    // The stopped draw left its subscription behind, so a draw that simply added another would
    // give two.
    EXPECT_EQ(ArrowRigController::ChinDraw().Count(), 1u);
    StepSeconds(6.0);
    EXPECT_TRUE(rig->chinDone);
    EXPECT_TRUE(ArrowRigController::ChinDraw().Empty());

    // A destroyed rig is never called by the static event.
    rig->ChinDrawArrow();
    engine::Destroy(rig->gameObject());
    // Lets the destruction take effect before the event is checked.
    Step();
    EXPECT_TRUE(ArrowRigController::ChinDraw().Empty());
}

TEST_F(BowRigTest, TheFiringPoseIsMarkedOnceAndAimsTheWeaponsShotPoint) {
    const auto& pc = PlayerController::Instance();
    ASSERT_TRUE(pc);
    pc->SpawnCharacterModel();  // hands the model's aim IK to the director
    const auto& director = Managers::CameraManager::Instance();
    const auto& gun = Controller::Gun::gun();
    ASSERT_TRUE(pc && director && director->AimIK && gun);
    struct Case {
        Enumerations::CoverWeapon weapon;
        engine::Ref<engine::Transform> point;
    };
    // The points are read after the spawn above, because spawning a model gives the gun new shot
    // points.
    for (const Case& c : {Case{Enumerations::CoverWeapon::Pistol, gun->SnipershotPoint},
                          Case{Enumerations::CoverWeapon::Sniper, gun->SnipershotPoint},
                          Case{Enumerations::CoverWeapon::Rocket, gun->shotPoint}}) {
        // Clears the mark left by the previous case; otherwise ShotAnimIsDone would change
        // nothing.
        rig->ShotIsNotReady();
        EXPECT_EQ(pc->shotState, ShotState::ShotisNotReady);
        pc->CurrentWeapon = c.weapon;
        // Emptied so that a transform found afterwards must have been set by this call.
        director->AimIK->solver.transform = {};
        rig->ShotAnimIsDone();
        EXPECT_TRUE(HasBits(pc->shotState, ShotState::ShotAnimisReady));
        EXPECT_EQ(director->AimIK->solver.transform, c.point) << static_cast<int>(c.weapon);

        // Emptied again: it has to stay empty, which shows that a repeated call returns without
        // aiming anew.
        director->AimIK->solver.transform = {};
        rig->ShotAnimIsDone();  // already marked: nothing changes
        EXPECT_FALSE(director->AimIK->solver.transform);
    }
    StepSeconds(2.0);
    EXPECT_EQ(director->currentGameState, Managers::CameraManager::GameState::PlayerFPS);
}

}  // namespace
