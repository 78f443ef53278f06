// The player's loadout on the packaged player: the character model built from
// the equipped character and wired to the gun, the IK and the director; the
// weapon models on the hand anchors; the ragdoll switches.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Asset.h"
#include "engine/core/Enum.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/camera/CameraManager.h"
#include "game/economy/CharacterData.h"
#include "game/economy/upgrades/CharacterUpgradeManager.h"
#include "game/economy/upgrades/WeaponUpgradeManager.h"
#include "game/player/PlayerController.h"
#include "game/player/loadout/CharacterModels.h"
#include "game/player/weapons/Gun.h"
#include "game/player/weapons/WeaponData.h"
#include "support/RailLevel.h"

namespace {

using Controller::PlayerController;
using Enumerations::CoverWeapon;

// The tests call the player's spawn, swap and ragdoll methods directly, then read the fields those
// methods fill on the player, the gun and the camera director. SetUp makes sure of the three
// things a spawn works with: the node that models hang from, the current model and the gun. It
// also gives the main camera a first child, which the model's IK aims at.
class PlayerLoadoutTest : public testing_support::RailLevelTest {
protected:
    void SetUp() override {
        RailLevelTest::SetUp();
        StartGame(false);
        pc = PlayerController::Instance();
        ASSERT_TRUE(pc && pc->characterFBX && pc->Character && pc->GunControl);
        // The model's aim target: the main camera's first child.
        const auto camera = engine::Camera::main();
        ASSERT_TRUE(camera);
        // The aim target is looked up as child 0, so one is added only when the camera has no
        // children. An existing first child stays the target.
        if (camera->transform().childCount() == 0)
            engine::GameObject::Create("AimTarget")
                ->transform()
                .SetParent(&camera->transform(), false);
    }
    // The parent of the character model. Its child count tells whether a spawn replaced the old
    // model or left it beside the new one.
    engine::Transform& Fbx() const { return pc->characterFBX->transform(); }

    engine::Ref<PlayerController> pc;
};

TEST_F(PlayerLoadoutTest, SpawningTwiceLeavesOneWiredModelOfTheEquippedCharacter) {
    // The key has to be saved before Load reads it, and Load has to run before the spawn that uses
    // the equipped character.
    engine::Preferences::SetString(CharacterUpgradeManager::EQUIPPED_CHARACTER_DATA_SAVE_KEY,
                                   "character_3");
    CharacterUpgradeManager::Instance()->Load();
    // Values chosen so the spawn's effect shows: the 90 degrees must turn up on the shot point,
    // and the true flag must come back false.
    pc->GunControl->bulletRot = {0, 90, 0};
    pc->isGunControl = true;
    const auto embedded = pc->Character;
    // Turns the parent away from identity, so a model that kept a world rotation of its own would
    // differ by 30 degrees and fail the angle check.
    Fbx().SetRotation(engine::Quaternion::Euler(0, 30, 0));

    pc->SpawnCharacterModel();
    const auto first = pc->Character;
    pc->SpawnCharacterModel();
    // A reference to the player's field, so it follows any later spawn. The earlier two are
    // copies, which let the test see that the replaced models are gone.
    const auto& model = pc->Character;

    ASSERT_TRUE(model);
    // Checked without a Step in between: both old models must be gone as soon as the spawn
    // returns.
    EXPECT_FALSE(embedded);
    EXPECT_FALSE(first);
    ASSERT_EQ(Fbx().childCount(), 1);
    EXPECT_EQ(&Fbx().GetChild(0), &model->transform());
    EXPECT_EQ(model->gameObject()->name(), "Character3(Clone)");
    EXPECT_EQ(pc->_activeCharacterData->CharacterType,
              Models::CharacterData::CharacterTypes::Character3);
    EXPECT_EQ(model->transform().localPosition(), engine::Vector3::zero());
    EXPECT_LT(engine::Quaternion::Angle(model->transform().rotation(), Fbx().rotation()), 0.01f);

    // The gun shoots from the model's points; the rocket shares the sniper's.
    const auto& gun = *pc->GunControl;
    // shotPoint and SnipershotPoint must be the same transform, so the 90 degree turn checked on
    // one holds for both.
    EXPECT_EQ(gun.shotPoint, model->BulletSniperPoint);
    EXPECT_EQ(gun.SnipershotPoint, model->BulletSniperPoint);
    EXPECT_EQ(gun.PistolshotPoint, model->BulletPistolPoint);
    EXPECT_EQ(gun.MuzzlePointSniper, model->SniperMuzzlePos);
    EXPECT_EQ(gun.MuzzlePointPistol, model->PistolMuzzlePos);
    EXPECT_NEAR(gun.shotPoint->localEulerAngles().y, 90.0f, 0.01f);
    EXPECT_EQ(pc->SniperRifle, model->SniperParent->gameObject());
    EXPECT_EQ(pc->Pistol, model->PistolParent->gameObject());
    EXPECT_FALSE(pc->isGunControl);

    // IK on the camera's first child, handed to the director.
    const auto camera = engine::Camera::main();
    ASSERT_TRUE(camera && camera->transform().childCount() > 0);
    const auto* target = &camera->transform().GetChild(0);
    // Compares addresses, so both solvers must follow the camera's child itself and not another
    // object at the same place.
    EXPECT_EQ(model->Aim->solver.target.get(), target);
    EXPECT_EQ(model->LookAt->solver.target.get(), target);
    EXPECT_TRUE(model->Aim->enabled() && model->LookAt->enabled());
    const auto& director = Managers::CameraManager::Instance();
    EXPECT_EQ(director->AimIK, model->Aim);
    EXPECT_EQ(director->LookAtIK, model->LookAt);
    EXPECT_EQ(director->fullbody, model->BipedIK);

    EXPECT_EQ(pc->_animationController, model->GetComponent<Controller::AnimationController>());
    const auto animator = model->GetComponent<engine::Animator>();
    EXPECT_FALSE(animator->applyRootMotion());
    EXPECT_FLOAT_EQ(animator->GetFloat("Weapon"), 0.0f);

    // Only the current model's bodies, all frozen.
    ASSERT_EQ(pc->m_ragdollBodies.size(), 3u);
    for (const auto& body : pc->m_ragdollBodies) {
        ASSERT_TRUE(body);
        EXPECT_TRUE(body->isKinematic());
        EXPECT_TRUE(body->transform().IsChildOf(model->transform()));
    }

    // The Weapon parameter read 0 before this change. It must read 1 on the next model, which
    // shows that a spawn passes the current weapon on to the new animator.
    pc->CurrentWeapon = CoverWeapon::Pistol;
    pc->SpawnCharacterModel();
    EXPECT_FLOAT_EQ(pc->Character->GetComponent<engine::Animator>()->GetFloat("Weapon"), 1.0f);
}

// Both failures must be found before the old model is touched, so each is followed by the same two
// checks: the same Character and an unchanged child count.
TEST_F(PlayerLoadoutTest, AMissingModelOrOneWithoutHolderKeepsTheCurrentModel) {
    const auto before = pc->Character;
    const int children = Fbx().childCount();

    // An empty override makes the lookup for this character come back without a model.
    Controller::CharacterModels::Override("CharacterDefault", {});
    pc->SpawnCharacterModel();
    EXPECT_TRUE(logs.Contains("No character model is packaged for \"CharacterDefault\""));
    EXPECT_EQ(pc->Character, before);
    EXPECT_EQ(Fbx().childCount(), children);

    // A model that exists but carries no components gets past the lookup and fails at the next
    // stage, where the holder is needed.
    auto bare = engine::GameObject::Create("Bare");
    bare->SetActive(false);
    Controller::CharacterModels::Override("CharacterDefault", bare);
    pc->SpawnCharacterModel();
    EXPECT_TRUE(logs.Contains("has no CharacterHolder"));
    EXPECT_EQ(pc->Character, before);
    EXPECT_EQ(Fbx().childCount(), children);

    // An unknown name gives an empty result and logs the path that was tried.
    EXPECT_FALSE(Controller::CharacterModels::Template("NoSuchCharacter"));
    EXPECT_TRUE(logs.Contains("Resources/CharacterModels/NoSuchCharacter.json"));
}

TEST_F(PlayerLoadoutTest, FreeingTheRagdollTurnsGravityOnAndFreezingLeavesIt) {
    pc->SpawnCharacterModel();
    ASSERT_FALSE(pc->m_ragdollBodies.empty());
    for (const auto& body : pc->m_ragdollBodies) EXPECT_FALSE(body->useGravity());

    pc->RagdollBodiesIsKinematic(false);
    for (const auto& body : pc->m_ragdollBodies) {
        EXPECT_FALSE(body->isKinematic());
        EXPECT_TRUE(body->useGravity());
    }
    // Makes the front body differ from the back one before freezing. If freezing turned gravity
    // off, the back body would fail; if it turned gravity on, the front one would.
    pc->m_ragdollBodies.front()->SetUseGravity(false);
    pc->RagdollBodiesIsKinematic(true);
    EXPECT_TRUE(pc->m_ragdollBodies.front()->isKinematic());
    EXPECT_FALSE(pc->m_ragdollBodies.front()->useGravity());
    EXPECT_TRUE(pc->m_ragdollBodies.back()->useGravity());

    // A replaced model's bodies are skipped, not touched.
    const auto old = pc->m_ragdollBodies;
    pc->SpawnCharacterModel();
    Step();
    for (const auto& body : old) EXPECT_FALSE(body);
    // No expectation follows: the call itself has to get through after the model was replaced.
    pc->RagdollBodiesIsKinematic(false);
}

TEST_F(PlayerLoadoutTest, EquippedWeaponModelsSitOnTheAnchorsAndTheSwapShowsOne) {
    pc->SpawnCharacterModel();
    const auto& weapons = WeaponUpgradeManager::Instance();
    const auto sniper = weapons->TakeEquipedWeaponData(CoverWeapon::Sniper);
    const auto pistol = weapons->TakeEquipedWeaponData(CoverWeapon::Pistol);
    ASSERT_TRUE(sniper && pistol);
    // An inactive parent keeps the two templates from being active in the scene while they serve
    // as sources for copies.
    auto templates = engine::GameObject::Create("WeaponTemplates");
    templates->SetActive(false);
    for (const auto& [weapon, name] : {std::pair{sniper, "Rifle"}, std::pair{pistol, "Handgun"}}) {
        weapon->WeaponTemplate = engine::GameObject::Create(name);
        weapon->WeaponTemplate->transform().SetParent(&templates->transform());
        // An offset that the spawned copy must not keep; its local position is expected to be
        // zero.
        weapon->WeaponTemplate->transform().SetLocalPosition({1, 2, 3});
    }
    // Tilts the anchor so that matching its rotation means more than both being at identity.
    pc->SniperRifle->transform().SetRotation(engine::Quaternion::Euler(10, 20, 0));

    pc->SpawnWeapon();
    const auto firstSniper = pc->_sniperOnScene;
    // The second spawn must replace the first pair. A leftover rifle would make five children
    // under the sniper anchor instead of four.
    pc->SpawnWeapon();
    Step();
    EXPECT_FALSE(firstSniper);
    ASSERT_TRUE(pc->_sniperOnScene && pc->_pistolOnScene);
    EXPECT_EQ(pc->_sniperOnScene->transform().parent(), &pc->SniperRifle->transform());
    EXPECT_EQ(pc->_pistolOnScene->transform().parent(), &pc->Pistol->transform());
    EXPECT_EQ(pc->_sniperOnScene->transform().localPosition(), engine::Vector3::zero());
    EXPECT_LT(engine::Quaternion::Angle(pc->_sniperOnScene->transform().rotation(),
                                        pc->SniperRifle->transform().rotation()),
              0.01f);
    EXPECT_EQ(pc->SniperRifle->transform().childCount(), 4);  // points, muzzle, shell, rifle

    struct Case {
        CoverWeapon weapon;
        bool sniperShown;
        bool pistolShown;
    };
    // Rocket has neither model on these anchors, so both must be hidden for it.
    for (const Case c :
         {Case{CoverWeapon::Sniper, true, false}, Case{CoverWeapon::Pistol, false, true},
          Case{CoverWeapon::Rocket, false, false}}) {
        pc->CurrentWeapon = c.weapon;
        pc->SwapWeapon();
        EXPECT_EQ(pc->SniperRifle->activeSelf(), c.sniperShown) << static_cast<int>(c.weapon);
        EXPECT_EQ(pc->Pistol->activeSelf(), c.pistolShown) << static_cast<int>(c.weapon);
        // Leaves both anchors off before the next case, so SwapWeapon has to switch the right one
        // on by itself.
        pc->HideWeapons();
        EXPECT_FALSE(pc->SniperRifle->activeSelf() || pc->Pistol->activeSelf());
    }
    // The weapon records belong to the upgrade manager, so the templates made here are taken off
    // them again.
    sniper->WeaponTemplate.Reset();
    pistol->WeaponTemplate.Reset();
}

TEST_F(PlayerLoadoutTest, EveryPackagedCharacterAndWeaponHasTheModelTheLevelStartWires) {
    namespace fs = std::filesystem;
    const auto resources = engine::Resources::ResourcesFolder();
    int characters = 0;
    // Walks the folder itself, so a newly added character is checked without being listed here.
    // The file extension is dropped because records are loaded by bare path.
    for (const auto& file : fs::directory_iterator(resources / "Characters")) {
        const std::string record = "Characters/" + file.path().stem().string();
        const auto character = engine::Resources::Load<Models::CharacterData>(record);
        ASSERT_TRUE(character) << record;
        // The model is looked up by the name of the enum value, not by the name of the record
        // file.
        const std::string type = engine::EnumToString(character->CharacterType);
        const auto model = Controller::CharacterModels::Template(type);
        ASSERT_TRUE(model) << record << " names " << type;
        const auto holder = model->GetComponent<Controller::CharacterHolder>();
        ASSERT_TRUE(holder) << type;
        for (const auto& [anchor, name] :
             {std::pair{holder->SniperParent, "SniperParent"},
              std::pair{holder->PistolParent, "PistolParent"},
              std::pair{holder->BulletSniperPoint, "BulletSniperPoint"},
              std::pair{holder->BulletPistolPoint, "BulletPistolPoint"},
              std::pair{holder->SniperMuzzlePos, "SniperMuzzlePos"},
              std::pair{holder->PistolMuzzlePos, "PistolMuzzlePos"},
              std::pair{holder->ShellSpawn, "ShellSpawn"}}) {
            ASSERT_TRUE(anchor) << type << " lacks " << name;
            // An anchor that is set but belongs to another object would pass the check above, so
            // it must also lie inside this model.
            EXPECT_TRUE(anchor->IsChildOf(model->transform())) << type << ": " << name;
        }
        EXPECT_TRUE(holder->Aim && holder->LookAt && holder->BipedIK) << type;
        EXPECT_TRUE(model->GetComponent<Controller::AnimationController>()) << type;
        ++characters;
    }
    // Guards the loop: with an empty folder it would check nothing and pass. Adding or removing a
    // character means changing this count.
    EXPECT_EQ(characters, 7);

    for (const char* record : {"SniperDefault", "SniperHeavy", "PistolDefault", "RocketDefault"}) {
        const auto weapon =
            engine::Resources::Load<Models::WeaponData>(std::string("Weapons/") + record);
        ASSERT_TRUE(weapon) << record;
        // The lookup uses the loaded weapon's own name, which need not be spelled like the record.
        EXPECT_TRUE(Controller::WeaponModels::Template(weapon->name())) << record;
    }
    // This phrase is part of the message logged for a missing character model, so finding it means
    // some lookup above failed.
    EXPECT_FALSE(logs.Contains("is packaged"));
}

}  // namespace
