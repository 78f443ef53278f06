#pragma once
// The AI aircraft's volley weapon: a gun, missile rack, bomb rack or flare
// dispenser. The aircraft sets `Target`, `EnemyInRange`, `fire` and `Reload`
// and reads `numberOfBullets` and `AttackRange`; on each physics step the
// weapon fires volleys of `bulletsPerVolley` shots `timeBetweenBullets`
// apart, `timeBetweenAttacks` between volleys while an enemy is in range, or
// on every step while `fire` is set. Racks fire one shot per hard point,
// hiding each as it fires, and show them again on reload. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace IFly {

class IWeapon : public engine::Component {
public:
    enum class Type { Gun = 0, Missile = 1, Bomb = 2, Flare = 3 };

    void Start() override;
    void FixedUpdate() override;
    /// One shot of a volley, when the volley timing allows it.
    void Attack();
    /// The flare dispenser's landing fan (for game code; the kit never calls it).
    void Flare();
    void Describe(engine::Describer& d) override;

    Type type = Type::Gun;
    engine::Ref<engine::GameObject> Target;
    float timeBetweenAttacks = 3;
    int bulletsPerVolley = 5;
    float timeBetweenBullets = 0.1f;
    int numberOfBullets = 360;
    int numberOfBulletsTmp = 360;
    float angleBetweenBullets = 10;
    float AttackRange = 300;
    bool Reload = false;
    engine::Ref<engine::GameObject> Bullet;
    std::vector<engine::Ref<engine::Transform>> BulletOut;
    int currentOuter = 0;
    engine::Ref<engine::GameObject> player;
    bool EnemyInRange = false;
    float attackTimer = 0;
    float bulletTimer = 0;
    int attackCount = 0;
    int bulletCount = 0;
    float floatHeight = 3;
    float landingTime = 0;
    bool usedSpecial = false;
    bool landed = false;
    bool LookAtTarget = false;
    bool fire = false;

private:
    engine::Ref<engine::GameObject> Spawn(const engine::Vector3& position,
                                          const engine::Quaternion& rotation);
};

constexpr auto EnumNames(IWeapon::Type) {
    using T = IWeapon::Type;
    return std::array{
        engine::EnumEntry<T>{T::Gun, "Gun"}, engine::EnumEntry<T>{T::Missile, "Missile"},
        engine::EnumEntry<T>{T::Bomb, "Bomb"}, engine::EnumEntry<T>{T::Flare, "Flare"}};
}

}  // namespace IFly
