#pragma once
// The shop catalogue as the start-up migration needs it so far: the id of
// the default launcher. The catalogue, its lists and its rules come with the
// shop's own work. Main thread only.

#include <string>

#include "foundation/utilities/SingletonBehaviour.h"

namespace Managers {

class ShopManager : public Utilities::SingletonBehaviour<ShopManager> {
public:
    void Describe(engine::Describer& d) override { d.Field("defaultBowId", defaultBowId); }

    /// The launcher every player owns from the first start.
    std::string defaultBowId;
};

}  // namespace Managers
