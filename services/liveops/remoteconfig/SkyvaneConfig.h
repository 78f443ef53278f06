#pragma once
// The remote-settings module's configuration asset ("Config/SkyvaneConfig"):
// enabled, and which provider serves each remote key. Remote settings always
// need the network.

#include <string>

#include "foundation/framework/ModuleConfig.h"
#include "foundation/runtime/SerializableDictionary.h"

namespace QuorvaleGames::SkyvaneModule {

class SkyvaneConfig : public Rigwright::StoredModuleConfig<true> {
public:
    void Describe(engine::Describer& d) override;

    /// Remote key -> name of the provider that serves it.
    foundation::SerializableDictionary<std::string, std::string> settingProviderMap;
};

}  // namespace QuorvaleGames::SkyvaneModule
