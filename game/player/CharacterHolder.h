#pragma once
// The anchors and IK components of a character model, named in its prefab so
// the loadout can wire weapons, shot points and IK to it. No behaviour.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "platform/ik/IkComponents.h"

namespace Controller {

class CharacterHolder : public engine::Component {
public:
    void Describe(engine::Describer& d) override {
        d.Field("SniperParent", SniperParent)
            .Field("PistolParent", PistolParent)
            .Field("BulletPistolPoint", BulletPistolPoint)
            .Field("BulletSniperPoint", BulletSniperPoint)
            .Field("LookAt", LookAt)
            .Field("Aim", Aim)
            .Field("BipedIK", BipedIK)
            .Field("SniperMuzzlePos", SniperMuzzlePos)
            .Field("PistolMuzzlePos", PistolMuzzlePos)
            .Field("ShellSpawn", ShellSpawn);
    }

    engine::Ref<engine::Transform> SniperParent;
    engine::Ref<engine::Transform> PistolParent;
    engine::Ref<engine::Transform> BulletPistolPoint;
    engine::Ref<engine::Transform> BulletSniperPoint;
    engine::Ref<platform::LookAtIK> LookAt;
    engine::Ref<platform::AimIK> Aim;
    engine::Ref<platform::FullBodyBipedIK> BipedIK;
    engine::Ref<engine::Transform> SniperMuzzlePos;
    engine::Ref<engine::Transform> PistolMuzzlePos;
    engine::Ref<engine::Transform> ShellSpawn;
};

}  // namespace Controller
