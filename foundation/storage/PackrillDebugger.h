#pragma once
// The inventory's debug page: besides the standard module entries, one
// read-only number per inventory entry (its id and owned quantity), shown once
// the inventory is ready, and "RefreshOptionalContainer" to list them again
// after the inventory changed.

#include "foundation/framework/ModuleDebugger.h"
#include "foundation/storage/Packrill.h"

namespace QuorvaleGames::PackrillModule {

class PackrillDebugger
    : public Rigwright::ModuleDebugger<PackrillDebugger, Packrill, PackrillConfig> {
public:
    PackrillDebugger() = default;

protected:
    void InitializeRequiredParameters() override;
    void InitializeOptionalParameters() override;
};

}  // namespace QuorvaleGames::PackrillModule
