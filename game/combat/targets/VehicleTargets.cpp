/*
 * Turns projectile hits on machines into sound, effects and damage through two subclasses of
 * AsBulletHiter. Hit_Vehicle replaces the base reaction: OnHit picks a sound by _vehicleType, then
 * runs HitBoxFx, IceHitControl and the engine mute in that order. Hit_Car puts health in front of
 * the base reaction, going from OnHit to ShowStage and CarParts and in the end to ExplodeCar.
 * Start has to run before the first hit on a car, since the stage limits come from the saveHealth
 * it records. Managers, pool and player are looked up at use and skipped when absent.
 */
#include "game/combat/targets/VehicleTargets.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"
#include "foundation/utilities/ObjectPool.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/combat/feedback/HitObjectManager.h"
#include "game/flow/ui/DistanceGUIManager.h"
#include "game/player/PlayerController.h"
#include "game/player/weapons/AsBullet.h"

namespace Controller {

using Managers::HitObjectType;

// ---- vehicles -------------------------------------------------------------------

void Hit_Vehicle::Start() {
    // A body set beforehand wins. The lookup comes first because the centre of mass below is set
    // on rg.
    if (!rg) rg = GetComponent<engine::Rigidbody>();
    if (setMainParent) {
        transform().SetParent(nullptr, true);
        if (rg) rg->SetCenterOfMass({1.0f, 0.0f, 0.0f});
    }
    if (vehicleSource) {
        if (const auto& audio = Managers::AudioManager::Instance()) audio->Register(vehicleSource);
    }
}

// Pairs with the Register call in Start. The manager may already be gone when the object is
// destroyed, hence the check.
void Hit_Vehicle::OnDestroy() {
    if (!vehicleSource) return;
    if (const auto& audio = Managers::AudioManager::Instance()) audio->Unregister(vehicleSource);
}

// The base OnHit is not called. A missing manager and an empty sound list both fall back to
// explosion sound 0, so the random pick is made from a list with at least one entry.
void Hit_Vehicle::OnHit(engine::RaycastHit hit, AsBullet& bullet) {
    const auto& objects = Managers::HitObjectManager::Instance();
    const auto* sounds = objects ? &objects->ObjectTypeSoundSelect(_vehicleType) : nullptr;
    if (!sounds || sounds->empty()) {
        if (const auto& audio = Managers::AudioManager::Instance()) audio->ExplosionSound(0);
    } else {
        AddHitBoxAudio(hit.point, (*sounds)[engine::Random::Index(sounds->size())]);
    }
    HitBoxFx(hit, bullet);
    IceHitControl(bullet);
    // Nothing in this class turns the sound back on; later hits just mute it again.
    if (auto engineSound = GetComponentInParent<engine::AudioSource>()) engineSound->SetMute(true);
}

// ArrowHit is the last step inside the try: it runs even with no manager or no effect for this
// kind, but is skipped when the effect code throws. OnHit then still goes on to the ice and the
// mute.
void Hit_Vehicle::HitBoxFx(const engine::RaycastHit& hit, AsBullet& bullet) {
    // A broken effect must not stop the hit.
    try {
        const auto& objects = Managers::HitObjectManager::Instance();
        if (objects) {
            const auto& effects = objects->ObjectTypeFx(_vehicleType);
            if (!effects.empty()) {
                const auto& effect = effects[engine::Random::Index(effects.size())];
                if (effect) {
                    const auto rotation =
                        hit.transform ? hit.transform->rotation() : engine::Quaternion::identity();
                    auto copy = engine::Instantiate(effect, hit.point, rotation);
                    copy->transform().SetForward(hit.normal);
                    // Sticky effects ride along as children of the vehicle, others are left
                    // unparented here. Both are destroyed after ParticleLifeTime.
                    if (ParticleSticky) {
                        copy->transform().SetParent(&transform(), true);
                        copy->SetName(kFxName);
                    }
                    engine::Destroy(copy, ParticleLifeTime);
                }
            }
        }
        ArrowHit(hit, bullet, {});
    } catch (const std::exception&) {
    }
}

// Bullets without an ice material leave the renderer as it is, and nothing in this class puts the
// old material back.
void Hit_Vehicle::IceHitControl(AsBullet& bullet) {
    if (auto renderer = GetComponent<engine::Renderer>(); renderer && bullet.iceMaterial)
        renderer->SetMaterial(bullet.iceMaterial);
}

void Hit_Vehicle::SetInfoPanel() {
    using Panel = DistanceGUIManager::missionInfoState;
    // Stays empty for kinds without a panel, which skips the scene search and leaves the screen
    // unchanged.
    std::optional<Panel> panel;
    switch (_vehicleType) {
        case HitObjectType::Building:
            panel = Panel::Building;
            break;
        case HitObjectType::Tank:
            panel = Panel::Tank;
            break;
        case HitObjectType::Car:
            panel = Panel::Car;
            break;
        case HitObjectType::Heli:
            panel = Panel::Heli;
            break;
        case HitObjectType::Air:
            panel = Panel::Air;
            break;
        case HitObjectType::Ship:
            panel = Panel::Ship;
            break;
        case HitObjectType::Train:
            panel = Panel::Train;
            break;
        default:
            break;
    }
    if (!panel) return;
    if (auto screen = engine::FindObjectOfType<DistanceGUIManager>())
        screen->InfoPanelControl(*panel);
}

void Hit_Vehicle::Describe(engine::Describer& d) {
    AsBulletHiter::Describe(d);
    d.Field("rg", rg)
        .Field("_vehicleType", _vehicleType)
        .Field("setMainParent", setMainParent)
        .Field("vehicleSource", vehicleSource);
    d.Receiver("SetInfoPanel", [this] { SetInfoPanel(); });
}

// ---- cars -------------------------------------------------------------------------

void BodyPartArray::rowData::Describe(engine::Describer& d) {
    d.Field("rigidbody", rigidbody).Field("force", force);
}

void BodyPartArray::Describe(engine::Describer& d) {
    d.Field("carParts", carParts);
}

void Hit_Car::Start() {
    carSource_ = gameObject()->AddComponent<engine::AudioSource>();
    if (const auto& audio = Managers::AudioManager::Instance()) audio->Register(carSource_);
    // Full health is whatever the car starts with, replacing a saveHealth set beforehand;
    // ShowStage measures its limits against it.
    saveHealth = health;
    if (!myRB) myRB = GetComponent<engine::Rigidbody>();
    if (!carAI) carAI = GetComponent<platform::AIDriver>();
    if (!carController) carController = GetComponent<platform::CarController>();
    if (carAI) {
        // The player turns to face a driven car.
        if (const auto& player = PlayerController::Instance())
            player->lookTarget = engine::RefTo(&transform());
    }
    SetOutlineColor(kOrange);
}

void Hit_Car::OnEnable() {
    _isSmoke = false;
}

void Hit_Car::OnDisable() {
    DestroyExploded(bodyPartDestroyList);
}

void Hit_Car::OnHit(engine::RaycastHit hit, AsBullet& bullet) {
    // A wreck only takes the base reaction.
    if (exploded_) {
        AsBulletHiter::OnHit(hit, bullet);
        return;
    }
    health -= kDamagePerHit;
    if (arrow) ShowStage();
    // Strictly below zero: from 100 at 10 a hit, the tenth hit leaves 0 and the eleventh gives -10
    // and explodes. The base reaction still follows the blast.
    if (health < 0) {
        if (arrow) arrow->SetActive(false);
        ExplodeCar();
    }
    AsBulletHiter::OnHit(hit, bullet);
}

// Limits are checked from heaviest to lightest and the first match wins. With saveHealth 100 they
// are 20, 40 and about 83.3: health 90 shows no stage, 80 down to 40 is light, 30 and 20 are
// medium, 10 and below is heavy. A car that starts low can skip a stage: from 20, the first hit
// gives 10 (light) and the second 0 (heavy).
void Hit_Car::ShowStage() {
    if (health < saveHealth / 5) {
        SetOutlineColor(kRed);
        CarParts(2);
        SetArrowColor(kRed);
    } else if (static_cast<double>(saveHealth) / 2.5 > health) {
        SetOutlineColor(kYellow);
        CarParts(1);
        SetArrowColor(kYellow);
    } else if (static_cast<double>(saveHealth) / 1.2 > health) {
        SetOutlineColor(kOrange);
        if (smokeFX && !_isSmoke) {
            if (const auto& pool = ObjectPool::Instance()) {
                smokeInstance =
                    pool->Spawn(smokeFX, transform().position(),
                                engine::Quaternion::Euler({-90.0f, 0.0f, 0.0f}), &transform());
                if (smokeInstance) pool->Recycle(smokeInstance, 10.0f);
            }
            // Set even when there is no pool or the spawn fails, so smoke is tried once until
            // OnEnable resets the flag.
            _isSmoke = true;
        }
        CarParts(0);
        SetArrowColor(kGreen);
    }
}

void Hit_Car::SetOutlineColor(engine::Color color) {
    if (auto outline = GetComponent<engine::Outline>()) outline->SetOutlineColor(color);
}

void Hit_Car::SetArrowColor(engine::Color color) {
    if (!arrow) return;
    auto renderer = arrow->GetComponent<engine::Renderer>();
    if (auto material = renderer ? renderer->material() : nullptr) material->SetColor(color);
}

// A stage can be shown on several hits in a row, so the emptied row is what keeps its parts from
// being thrown twice. An index outside the rows is ignored, as carParts may hold fewer than three.
void Hit_Car::CarParts(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= bodyPart.carParts.size()) return;
    auto& row = bodyPart.carParts[static_cast<std::size_t>(i)];
    if (row.rigidbody.empty()) return;
    for (const auto& body : row.rigidbody) {
        if (!body) continue;
        body->SetIsKinematic(false);
        // The force list is a pool of strengths to draw from, not matched to the bodies by
        // position; an empty list frees the part without a push.
        const float force =
            row.force.empty() ? 0.0f : row.force[engine::Random::Index(row.force.size())];
        body->AddForce(engine::Random::insideUnitSphere() * force,
                       engine::ForceMode::VelocityChange);
        if (auto collider = body->GetComponent<engine::Collider>()) collider->SetIsTrigger(false);
        bodyPartDestroyList.push_back(body->gameObject());
    }
    row.rigidbody.clear();
}

void Hit_Car::ExplodeCar() {
    // Set before the blast. OnHit reads this flag to keep later hits from exploding the car again;
    // ExplodeCar itself does not check it.
    exploded_ = true;
    engine::QueryParams everything;
    everything.layerMask = engine::Physics::AllLayers;
    // This car's own colliders can be in the result too, and then go through ThrowCaught like the
    // rest.
    Colliders = engine::Physics::OverlapSphere(transform().position(), kBlastRadius, everything);
    for (const auto& collider : Colliders) {
        if (collider) ThrowCaught(*collider);
    }
    if (const auto& audio = Managers::AudioManager::Instance();
        audio && carSource_ && !audio->_explosionAudios.empty()) {
        carSource_->SetClip(audio->_explosionAudios.front());
        audio->Play(carSource_);
    }
    if (explosionFX) {
        if (const auto& pool = ObjectPool::Instance()) {
            explosionInstance = pool->Spawn(explosionFX, transform().position(),
                                            engine::Quaternion::identity(), &transform());
            if (explosionInstance) pool->Recycle(explosionInstance, 5.0f);
        }
    }
}

void Hit_Car::ThrowCaught(engine::Collider& collider) {
    const auto object = collider.gameObject();
    if (object->tag() != "RagdollHeli") collider.SetIsTrigger(false);
    if (auto outline = collider.GetComponent<engine::Outline>()) outline->SetEnabled(false);
    if (auto animator = collider.GetComponent<engine::Animator>()) animator->SetEnabled(false);
    if (auto body = collider.GetComponent<engine::Rigidbody>()) {
        // Either controller type marks the body as a car. Cars are made kinematic, while other
        // bodies are set free to be thrown.
        const bool isCar = body->GetComponent<platform::CarController>() ||
                           body->GetComponent<platform::AICarController>();
        if (isCar) {
            // A car caught in the blast stops, and so does this one.
            if (carController) carController->SwitchOff("exploded");
            if (carAI) carAI->SetEnabled(false);
            body->SetIsKinematic(true);
            if (auto box = collider.GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
        } else {
            body->SetIsKinematic(false);
        }
        body->transform().SetParent(nullptr, true);
        body->AddExplosionForce(kBlastForce, transform().position(), 50.0f, 1.0f);
        engine::Destroy(body->gameObject(), 10.0f);
    }
    // This is the outline of the exploding car, not of the caught object; repeating it for further
    // colliders changes nothing.
    if (auto outline = GetComponentInChildren<engine::Outline>()) outline->SetEnabled(false);
}

void Hit_Car::DestroyExploded(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    for (const auto& object : objects)
        if (object) engine::Destroy(object);
}

void Hit_Car::Describe(engine::Describer& d) {
    AsBulletHiter::Describe(d);
    d.Field("health", health)
        .Field("saveHealth", saveHealth)
        .Field("arrow", arrow)
        .Field("explosionFX", explosionFX)
        .Field("smokeFX", smokeFX)
        .Field("_isSmoke", _isSmoke)
        .Field("bodyPart", bodyPart)
        .Field("bodyPartDestroyList", bodyPartDestroyList)
        .Field("myRB", myRB)
        .Field("carAI", carAI)
        .Field("carController", carController);
}

}  // namespace Controller
