// The player's loadout at the real level start, through the game scene: the
// equipped character's packaged model replaces the player's built-in one
// before the level loads, the equipped weapons go on its hand anchors when
// the screen is revealed, and a retry or the next level leaves exactly one
// model and one weapon pair, the gun, the IK and the director wired to it.

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "game/combat/camera/CameraManager.h"
#include "game/economy/upgrades/CharacterUpgradeManager.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/player/loadout/CharacterModels.h"
#include "game/player/weapons/Gun.h"
#include "tests/game/combat/enemies/EnemyLevel.h"

namespace {

using Controller::CharacterHolder;
using Controller::PlayerController;

class LevelStartLoadoutTest : public testing_support::EnemyLevelTest {
protected:
    /// The saved key; a character manager already awake reads it again.
    static void Equip(const std::string& saveKey) {
        engine::Preferences::SetString(CharacterUpgradeManager::EQUIPPED_CHARACTER_DATA_SAVE_KEY,
                                       saveKey);
        for (const auto& characters : engine::FindObjectsOfType<CharacterUpgradeManager>())
            characters->Load();
    }
    /// Steps until the reveal has put the weapons on the model.
    bool WaitForWeapons(PlayerController& pc) {
        return StepUntil([&] { return pc._sniperOnScene && pc._pistolOnScene; }, 6.0);
    }
    /// The live character models in the scene (the packaged templates sleep under an
    /// inactive holder and are not counted).
    [[nodiscard]] static std::size_t LiveModels() {
        return engine::FindObjectsOfType<CharacterHolder>().size();
    }
    /// Everything the level start wires to the current model.
    static void ExpectWiredTo(const PlayerController& pc, const std::string& modelName) {
        const auto& model = pc.Character;
        ASSERT_TRUE(model);
        EXPECT_EQ(model->gameObject()->name(), modelName);
        auto& fbx = pc.characterFBX->transform();
        ASSERT_EQ(fbx.childCount(), 1);
        EXPECT_EQ(&fbx.GetChild(0), &model->transform());
        EXPECT_EQ(LiveModels(), 1u);

        const auto& gun = *pc.GunControl;
        EXPECT_EQ(gun.SnipershotPoint, model->BulletSniperPoint);
        EXPECT_EQ(gun.PistolshotPoint, model->BulletPistolPoint);
        EXPECT_EQ(gun.MuzzlePointSniper, model->SniperMuzzlePos);
        EXPECT_EQ(pc.SniperRifle, model->SniperParent->gameObject());
        EXPECT_EQ(pc.Pistol, model->PistolParent->gameObject());
        EXPECT_EQ(pc._animationController, model->GetComponent<Controller::AnimationController>());

        const auto camera = engine::Camera::main();
        ASSERT_TRUE(camera && camera->transform().childCount() > 0);
        EXPECT_EQ(model->Aim->solver.target.get(), &camera->transform().GetChild(0));
        const auto& director = *Managers::CameraManager::Instance();
        EXPECT_EQ(director.AimIK, model->Aim);
        EXPECT_EQ(director.LookAtIK, model->LookAt);
        EXPECT_EQ(director.fullbody, model->BipedIK);
        for (const auto& body : pc.m_ragdollBodies) {
            ASSERT_TRUE(body);
            EXPECT_TRUE(body->transform().IsChildOf(model->transform()));
        }
    }
    /// One copy of each equipped weapon's hand model, on the current model's anchors.
    static void ExpectWeaponsOn(const PlayerController& pc) {
        ASSERT_TRUE(pc._sniperOnScene && pc._pistolOnScene);
        EXPECT_EQ(pc._sniperOnScene->name(), "KestrelRifle(Clone)");
        EXPECT_EQ(pc._pistolOnScene->name(), "Sidearm(Clone)");
        EXPECT_EQ(pc._sniperOnScene->transform().parent(), &pc.SniperRifle->transform());
        EXPECT_EQ(pc._pistolOnScene->transform().parent(), &pc.Pistol->transform());
        int rifles = 0;
        for (int i = 0; i < pc.SniperRifle->transform().childCount(); ++i)
            rifles += pc.SniperRifle->transform().GetChild(i).name() == "KestrelRifle(Clone)";
        EXPECT_EQ(rifles, 1);
        // The scene's weapon class shows its anchor.
        EXPECT_TRUE(pc.SniperRifle->activeSelf());
        EXPECT_FALSE(pc.Pistol->activeSelf());
    }
};

TEST_F(LevelStartLoadoutTest, TheEquippedModelAndWeaponsReplaceTheBuiltInOnesAtEachLevelStart) {
    Equip("character_3");
    StartGame(false);
    auto pc = PlayerController::Instance();
    ASSERT_TRUE(pc && pc->Character && pc->GunControl);
    const auto builtIn = pc->Character;
    ASSERT_EQ(builtIn->gameObject()->name(), "Model");
    auto& levels = *LevelManager::Instance();
    LevelList entry;
    entry.name = entry.asset = "Levels/Outpost";
    levels.levelList = {entry};

    levels.LoadLevel();
    // The model changes before the level object has even arrived.
    EXPECT_FALSE(builtIn);
    ExpectWiredTo(*pc, "Character3(Clone)");
    ASSERT_TRUE(WaitForWeapons(*pc));
    ASSERT_TRUE(levels.CurrentLevel);
    ExpectWiredTo(*pc, "Character3(Clone)");
    ExpectWeaponsOn(*pc);
    const auto firstModel = pc->Character;
    const auto firstRifle = pc->_sniperOnScene;

    // A retry rebuilds the loadout from the (now different) equipped character.
    Equip("character_default");
    GameManager::Instance()->RetryGame();
    ASSERT_TRUE(StepUntil(
        [&] { return !firstModel && pc->_sniperOnScene && pc->_sniperOnScene != firstRifle; },
        8.0));
    Step();  // the replaced weapons' deferred destroys
    EXPECT_FALSE(firstRifle);
    ExpectWiredTo(*pc, "CharacterDefault(Clone)");
    ExpectWeaponsOn(*pc);
    EXPECT_FALSE(logs.Contains("No character model is packaged"));
    EXPECT_FALSE(logs.Contains("No weapon model is packaged"));
}

TEST_F(LevelStartLoadoutTest, AnUnpackagedCharacterKeepsThePlayerDrawnThroughTheLevelStart) {
    StartGame(false);
    auto pc = PlayerController::Instance();
    ASSERT_TRUE(pc);
    const auto builtIn = pc->Character;
    Controller::CharacterModels::Override("CharacterDefault", {});
    Equip("character_default");
    auto& levels = *LevelManager::Instance();
    LevelList entry;
    entry.name = entry.asset = "Levels/Outpost";
    levels.levelList = {entry};

    levels.LoadLevel();
    ASSERT_TRUE(WaitForWeapons(*pc));
    EXPECT_TRUE(logs.Contains("No character model is packaged for \"CharacterDefault\""));
    EXPECT_EQ(pc->Character, builtIn);
    EXPECT_EQ(LiveModels(), 1u);
    // The built-in model still holds the weapons.
    EXPECT_EQ(pc->_sniperOnScene->transform().parent(), &pc->SniperRifle->transform());
    EXPECT_TRUE(pc->_sniperOnScene->transform().IsChildOf(builtIn->transform()));
}

}  // namespace
