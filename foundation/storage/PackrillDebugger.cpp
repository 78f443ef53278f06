/*
 * Builds the page's refresh button and its per-item rows, which show nothing until the inventory
 * is ready.
 */
#include "foundation/storage/PackrillDebugger.h"

namespace QuorvaleGames::PackrillModule {

void PackrillDebugger::InitializeRequiredParameters() {
    ModuleDebugger::InitializeRequiredParameters();
    // Outside the optional group, which the refresh empties while the button runs.
    AddRequiredButton(
        "RefreshOptionalContainer", [this] { RefreshOptionalContainer(); }, kMinimumPriority + 6);
}

void PackrillDebugger::InitializeOptionalParameters() {
    if (Packrill::Instance().Ready()) {
        int priority = 1;
        for (const auto& entry : Packrill::GetEntries()) {
            if (!entry.item) continue;
            // Captured by value, because the view's callback can outlive the temporary entry list;
            // it then asks for the current quantity by id.
            const std::string id = entry.item->Id();
            AddOptionalView(
                id, [id] { return Packrill::GetOwnedQuantity(id); }, nullptr, priority++);
        }
    }
}

}  // namespace QuorvaleGames::PackrillModule
