#include "foundation/Foundation.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "foundation/localisation/DataStores.h"
#include "foundation/localisation/LanguageConfig.h"
#include "foundation/localisation/Linguara.h"
#include "foundation/localisation/LocalizedView.h"
#include "foundation/runtime/GlobalEventsManager.h"
#include "foundation/runtime/InternetConnectionManager.h"
#include "foundation/runtime/LoggerConfig.h"
#include "foundation/runtime/PauseStateManager.h"
#include "foundation/screens/Screens.h"
#include "foundation/storage/Item.h"
#include "foundation/storage/Packrill.h"
#include "foundation/storage/PackrillConfig.h"
#include "foundation/utilities/ObjectPool.h"
#include "foundation/utilities/SceneSwitch.h"
#include "foundation/utilities/WaitUtils.h"

namespace foundation {

void RegisterFoundationTypes(engine::TypeRegistry& types) {
    types.Register<QuorvaleGames::Utilities::LoggerConfig>();

    // Localisation: the language configuration, text stores and the localised view.
    types.Register<QuorvaleGames::Localization::LanguageConfig>();
    types.Register<QuorvaleGames::Localization::BaseDataStore>();
    types.Register<QuorvaleGames::Localization::RawDataStore>();
    types.Register<QuorvaleGames::Localization::LocalizedView>();

    // Inventory: its configuration and the item assets it references.
    types.Register<QuorvaleGames::PackrillModule::PackrillConfig>();
    types.Register<QuorvaleGames::PackrillModule::Models::Item>();

    // Game utilities.
    types.Register<ObjectPool>();
    types.Register<WaitUtils>();
    types.Register<SceneSwitch>();
    types.Register<TestCompression>();

    // Screen framework and widgets.
    RegisterScreenTypes(types);
}

void RegisterFoundationHooks(engine::LoadHooks& hooks) {
    using namespace QuorvaleGames::Rigwright;
    // Runtime managers: reachability polling and the save event exist before any game code.
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "InternetConnectionManager",
              [] { (void)InternetConnectionManager::Instance(); });
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "GlobalEventsManager", [] {
        auto object = engine::GameObject::Create("Global Events Manager");
        object->AddComponent<GlobalEventsManager>();
        engine::DontDestroyOnLoad(object);
    });
    // Localisation: the default language service starts the language choice at once.
    QuorvaleGames::Localization::Linguara::AddLoadHooks(hooks);
    // First of the hooks after the first scene.
    hooks.Add(engine::LoadPhase::AfterFirstScene, "PauseStateManager",
              [] { PauseStateManager::SetExternalPauseStateGetter([] { return true; }); });
    // Inventory: the item catalogue, the debug page, the start when AutoInitialize is set.
    QuorvaleGames::PackrillModule::Packrill::AddLoadHooks(hooks);
}

}  // namespace foundation
