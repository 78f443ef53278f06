#pragma once
// Stand-ins for the animation-rigging package: aim constraints with weighted
// source objects and the rig builder that rebuilds the rig graph. Nothing is
// evaluated; the builder counts its builds so the game's rebuild calls can be
// checked. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace platform {

struct WeightedTransform {
    engine::Ref<engine::Transform> transform;
    float weight = 1.0f;
};

class MultiAimConstraint : public engine::Component {
public:
    float weight = 1.0f;
    engine::Ref<engine::Transform> constrainedObject;
    std::vector<WeightedTransform> sourceObjects;

    /// Sets the first source, adding it when the list is empty.
    void SetFirstSource(engine::Ref<engine::Transform> source, float sourceWeight = 1.0f);
    void Describe(engine::Describer& d) override;
};

class RigBuilder : public engine::Component {
public:
    /// Rebuilds the rig graph; fails (returns false) while disabled.
    bool Build();
    [[nodiscard]] int buildCount() const { return buildCount_; }

private:
    int buildCount_ = 0;
};

}  // namespace platform
