#include "game/flow/ui/TopBar.h"

#include "foundation/screens/UIModule.h"

engine::Ref<TopBarView> TopBarViewModel::FindView() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    if (!registry) return {};
    const auto topBar = registry->template Get<TopBarViewModel>();
    return topBar ? topBar->View() : engine::Ref<TopBarView>();
}
