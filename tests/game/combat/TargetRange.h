#pragma once
// The shooting range with a builder for the special targets, the explosives
// and the enemies they reach, placed away from the range's own targets
// (x >= 100), and real projectiles fired at them.

#include <string>

#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/economy/rewards/AchievementManager.h"
#include "game/player/hits/DamageManager.h"
#include "game/player/hits/Hit_Body.h"
#include "tests/game/player/ShootingRange.h"

namespace testing_support {

class TargetRangeTest : public ShootingRangeTest {
protected:
    /// An object at `at` with a box collider (1 x 1 x 1 unless `size`).
    static engine::Ref<engine::GameObject> Box(const std::string& name, engine::Vector3 at,
                                               engine::Vector3 size = {1, 1, 1}) {
        auto object = engine::GameObject::Create(name);
        object->transform().SetPosition(at);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
        return object;
    }
    /// A loose body: collider plus kinematic rigid body.
    static engine::Ref<engine::GameObject> Crate(engine::Vector3 at) {
        auto crate = Box("Crate", at);
        crate->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return crate;
    }
    /// An enemy (tag "Enemy", 100 health) with a body collider and kinematic ragdoll bone.
    static engine::Ref<Controller::DamageManager> Enemy(engine::Vector3 at, int hp = 100) {
        auto enemy = engine::GameObject::Create("Enemy");
        enemy->SetTag("Enemy");
        enemy->transform().SetPosition(at);
        auto health = enemy->AddComponent<Controller::DamageManager>();
        health->hp = hp;
        health->initialHP = hp;
        auto capsule = enemy->AddComponent<engine::CapsuleCollider>();
        capsule->SetCenter({0, 0.9f, 0});
        capsule->SetRadius(0.35f);
        capsule->SetHeight(1.8f);
        auto body = engine::GameObject::Create("Body");
        body->SetTag("Body");
        body->transform().SetParent(&enemy->transform(), false);
        body->transform().SetLocalPosition({0, 1.1f, 0});
        body->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.7f, 0.3f});
        body->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        body->AddComponent<Controller::Hit_Body>();
        return health;
    }
    /// A sniper shot from 10 units in front (along -z) of `at`, started at once.
    engine::Ref<Controller::AsBullet> ShootAt(engine::Vector3 at) {
        auto bullet = Fire(at, "SniperBullet", at + engine::Vector3{0, 0, -10});
        if (bullet) bullet->BulletVelocity(1200.0f);
        Step();
        return bullet;
    }
    [[nodiscard]] static int Achievements(AchievementType kind) {
        return engine::Preferences::GetInt(AchievementManager::CompletedCountKey(kind), 0);
    }
};

}  // namespace testing_support
