// The player's loadout: the character model built from the active
// character, the equipped weapon models on its hand anchors, and the
// model's ragdoll bodies.

#include <exception>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/camera/CameraManager.h"
#include "game/economy/CharacterData.h"
#include "game/economy/upgrades/CharacterUpgradeManager.h"
#include "game/economy/upgrades/WeaponUpgradeManager.h"
#include "game/player/PlayerController.h"
#include "game/player/loadout/CharacterModels.h"
#include "game/player/weapons/Gun.h"

namespace Controller {

using Enumerations::CoverWeapon;

namespace {

/// A copy of the active character's model under `parent`, or none (logged).
engine::Ref<CharacterHolder> NewModel(const Models::CharacterData* character,
                                      engine::Transform& parent) {
    if (!character) {
        engine::LogError("No active character: the character model stays as it is.");
        return {};
    }
    // The enum's name doubles as the model's file name, so renaming an enumerator also means
    // renaming its file.
    const std::string typeName = engine::EnumToString(character->CharacterType);
    const auto model = CharacterModels::Template(typeName);
    if (!model) return {};
    // Checked on the template rather than on the copy, so a refusal leaves no stray object under
    // the parent.
    if (!model->GetComponent<CharacterHolder>()) {
        engine::LogError("The character model \"" + typeName +
                         "\" has no CharacterHolder; the character model stays as it is.");
        return {};
    }
    const auto copy = engine::Instantiate(model, &parent);
    return copy ? copy->GetComponent<CharacterHolder>() : engine::Ref<CharacterHolder>();
}

engine::Ref<engine::GameObject> ObjectOf(const engine::Ref<engine::Transform>& t) {
    return t ? t->gameObject() : engine::Ref<engine::GameObject>();
}

/// The record's own template, else its packaged hand model (logged when missing).
engine::Ref<engine::GameObject> HandModelOf(const Models::WeaponData& weapon) {
    return weapon.WeaponTemplate ? weapon.WeaponTemplate : WeaponModels::Template(weapon.name());
}

/// A copy of `weapon`'s hand model on `anchor`, turned like the anchor.
engine::Ref<engine::GameObject> AttachWeapon(const WeaponUpgradeManager::Weapon& weapon,
                                             const engine::Ref<engine::GameObject>& anchor) {
    // An unequipped weapon or a model without this anchor is a normal case and passes without a
    // log line.
    if (!weapon || !anchor) return {};
    const auto model = HandModelOf(*weapon);
    if (!model) return {};
    auto copy = engine::Instantiate(model, &anchor->transform());
    if (!copy) return {};
    // Rotation is matched in world space and the position is zeroed locally, so any offset stored
    // in the template is discarded. Scale is left alone.
    copy->transform().SetRotation(anchor->transform().rotation());
    copy->transform().SetLocalPosition(engine::Vector3::zero());
    return copy;
}

}  // namespace

// Replaces the drawn character and rewires everything that pointed into the old model: weapon
// anchors, gun points, IK solvers, camera director, animation and ragdoll. An early return leaves
// all of these as they were. `SpawnWeapon` uses the anchors set here, so it has to run afterwards
// for the weapons to land on the new hands.
void PlayerController::SpawnCharacterModel() {
    if (!characterFBX) return;
    const auto& characters = CharacterUpgradeManager::Instance();
    auto active = characters ? characters->TakeCurrentCharacterData() : nullptr;
    // The new model is built before the current one goes, so a failure keeps the player drawn.
    auto model = NewModel(active.get(), characterFBX->transform());
    if (!model) return;
    // The old model is removed at once, not at the end of the frame, so the rigidbody search that
    // closes this method cannot pick up its bodies.
    if (Character && Character->gameObject() != model->gameObject())
        engine::DestroyImmediate(Character->gameObject());
    // Stored after the model has succeeded, so the recorded character and the drawn one stay in
    // step.
    _activeCharacterData = std::move(active);
    Character = model;

    auto& body = model->transform();
    body.SetLocalPosition(engine::Vector3::zero());
    body.SetRotation(characterFBX->transform().rotation());
    body.SetAsFirstSibling();

    // A model that lacks an anchor leaves an empty reference here, and `AttachWeapon` then skips
    // that weapon.
    SniperRifle = ObjectOf(model->SniperParent);
    Pistol = ObjectOf(model->PistolParent);
    if (GunControl) {
        GunControl->shotPoint = model->BulletSniperPoint;
        GunControl->SnipershotPoint = model->BulletSniperPoint;
        GunControl->PistolshotPoint = model->BulletPistolPoint;
        // `shotPoint` and `SnipershotPoint` are the same transform at this point, so `bulletRot`
        // turns both, while the pistol's point keeps the rotation it has in the model.
        if (GunControl->shotPoint)
            GunControl->shotPoint->SetLocalRotation(
                engine::Quaternion::Euler(GunControl->bulletRot));
        GunControl->MuzzlePointPistol = model->PistolMuzzlePos;
        GunControl->MuzzlePointSniper = model->SniperMuzzlePos;
    }
    isGunControl = false;
    RagdollBodiesIsKinematic(true);

    const auto camera = engine::Camera::main();
    // The solvers aim at the main camera's first child. The child count is tested before
    // `GetChild(0)`, and without a camera or a child the target is empty.
    const auto ikTarget = camera && camera->transform().childCount() > 0
                              ? engine::RefTo(&camera->transform().GetChild(0))
                              : engine::Ref<engine::Transform>();
    if (model->Aim) {
        model->Aim->solver.target = ikTarget;
        model->Aim->SetEnabled(true);
    }
    if (model->LookAt) {
        model->LookAt->solver.target = ikTarget;
        model->LookAt->SetEnabled(true);
    }
    // The director holds references into the model, so they are replaced together with it; a
    // solver the new model lacks becomes empty there as well.
    if (const auto& director = Managers::CameraManager::Instance()) {
        director->AimIK = model->Aim;
        director->LookAtIK = model->LookAt;
        director->fullbody = model->BipedIK;
    }

    _animationController = model->GetComponent<AnimationController>();
    if (const auto animator = model->GetComponent<engine::Animator>()) {
        animator->SetApplyRootMotion(false);
        // The parameter is 1 for the pistol and 0 for any other weapon, so the new animator starts
        // in the pose of the weapon in use.
        animator->SetFloat("Weapon", CurrentWeapon == CoverWeapon::Pistol ? 1.0f : 0.0f);
    }
    RagdollBodiesSet();
}

void PlayerController::SpawnWeapon() {
    if (_pistolOnScene) engine::Destroy(_pistolOnScene);
    if (_sniperOnScene) engine::Destroy(_sniperOnScene);
    // Cleared before the manager check, so that with no manager the hands end up empty instead of
    // keeping references to objects due for destruction.
    _pistolOnScene.Reset();
    _sniperOnScene.Reset();
    const auto& weapons = WeaponUpgradeManager::Instance();
    if (!weapons) return;
    // Either result may be empty, when nothing is equipped, the anchor is missing or no model is
    // found; the two weapons do not depend on each other.
    _sniperOnScene = AttachWeapon(weapons->TakeEquipedWeaponData(CoverWeapon::Sniper), SniperRifle);
    _pistolOnScene = AttachWeapon(weapons->TakeEquipedWeaponData(CoverWeapon::Pistol), Pistol);
}

void PlayerController::RagdollBodiesSet() {
    try {
        // The search starts at the player's own object, so it takes in every rigidbody below it,
        // not just those of the character model. If it throws, the previous list stays in place
        // and the error is logged instead of stopping the spawn.
        m_ragdollBodies = gameObject()->GetComponentsInChildren<engine::Rigidbody>();
        if (!m_ragdollBodies.empty()) RagdollBodiesIsKinematic(true);
    } catch (const std::exception& e) {
        engine::LogError(std::string(e.what()) + "RagdollBodiesNFCrash");
    }
}

// True holds the bodies still for animation, false hands them to physics. Gravity is switched on
// at release and not switched off again, which does no harm because a kinematic body ignores it.
void PlayerController::RagdollBodiesIsKinematic(bool activate) {
    for (const auto& body : m_ragdollBodies) {
        if (!body) continue;  // a body of a replaced model
        body->SetIsKinematic(activate);
        if (!activate) body->SetUseGravity(true);
    }
}

}  // namespace Controller
