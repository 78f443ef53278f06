#pragma once
// Base of the kit's components. Scene data often points a component at its
// own object or its carrier (a launcher's owner, a weapon's aircraft), and a
// reference keeps its target's memory alive: on destruction a kit component
// lets go of every scene reference it holds, so such pairs are freed.

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace IFly {

class KitBehaviour : public engine::Component {
public:
    void OnDestroy() override {
        engine::ClearReferences([this](engine::Describer& d) { Describe(d); });
    }
};

}  // namespace IFly
