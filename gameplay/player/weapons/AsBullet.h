#pragma once
// The player's projectile as the camera director sees it: the speed it flies
// at, which a follow view may change in flight. Its flight and hits belong
// to the projectile's own Part.

#include "engine/core/Component.h"

namespace Controller {

class AsBullet : public engine::Component {
public:
    void Describe(engine::Describer& d) override { d.Field("BulletVelocity", BulletVelocity); }

    float BulletVelocity = 1200.0f;
};

}  // namespace Controller
