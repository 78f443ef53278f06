#pragma once
// A short rotating shine at a point of the user interface, for the show only
// (where a reward lands). Each shine is a copy of `ShineTemplate` under the
// effects object that grows, turns and shrinks away, then is destroyed; it
// runs on game time. Main thread only.

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "foundation/framework/SingletonBehaviour.h"

class UIEffects : public QuorvaleGames::Rigwright::SingletonBehaviour<UIEffects> {
public:
    /// A shine of `size` x `size` at `position`, turning `rotate` degrees over
    /// 0.9 x `duration` while it grows over half the duration and shrinks over
    /// the other half. A colour of (0, 0, 0, 0) keeps the template's own.
    void Shine(engine::Vector3 position, float size, float duration, float rotate,
               engine::Color color);

    void Describe(engine::Describer& d) override { d.Field("ShineTemplate", ShineTemplate); }

    engine::Ref<engine::GameObject> ShineTemplate;
};
