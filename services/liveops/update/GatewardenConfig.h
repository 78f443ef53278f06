#pragma once
// The required-update gate's configuration asset ("Config/GatewardenConfig"):
// the lowest accepted application version, whether the update is forced, and
// the store pages; the first three follow remote settings. The gate always
// needs the network.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/framework/ModuleConfig.h"

namespace QuorvaleGames::GatewardenModule {

class GatewardenConfig : public Rigwright::StoredModuleConfig<true> {
public:
    void Describe(engine::Describer& d) override;

    /// The popup offers only the update.
    bool forceUpdate = false;
    /// Lowest accepted application version (dotted numbers); empty: none.
    std::string minimumVersion;
    /// The update popup (carries an UpdateRequiredPopup); empty: the built-in layout.
    engine::Ref<engine::GameObject> gatewardenPopupTemplate;
    /// A second store page, opened only from the debug page.
    std::string appStoreLink;
    /// The store page the update buttons open.
    std::string playStoreLink;
};

}  // namespace QuorvaleGames::GatewardenModule
