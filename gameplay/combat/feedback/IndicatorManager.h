#pragma once
// The enemy-marker manager as the covers see it: whether markers show at the
// current stop. Placing the markers belongs to the indicators' own Part.

#include "foundation/utilities/SingletonBehaviour.h"

namespace Managers {

class IndicatorManager : public Utilities::SingletonBehaviour<IndicatorManager> {
public:
    void Describe(engine::Describer& d) override { d.Field("showIndicator", showIndicator); }

    bool showIndicator = true;
    /// Set at each enemy death: the markers are rebuilt.
    bool listReset = false;
};

}  // namespace Managers
