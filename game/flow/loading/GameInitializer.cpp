/*
 * Chooses the loading pictures and starts the online services in Awake, then in Start connects the
 * progress bar to the start-up manager and registers for the ads module's ready call. These jobs
 * run independently, and none waits for another's result. A std::exception while choosing pictures
 * leads to the default ones, so the screen does not depend on a valid saved character. The
 * progress subscriptions made in Start are dropped once the manager reports that it has finished.
 */
#include "game/flow/loading/GameInitializer.h"

#include <exception>

#include "engine/core/Asset.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/debug/DebugConsole.h"
#include "engine/ui/UiAssets.h"
#include "platform/online/OnlineServices.h"
#include "services/ads/core/Adhaven.h"
#include "startup/GameInitializeManager.h"

namespace Controller {

using QuorvaleGames::GameUtilities::Managers::GameInitializeManager;
using QuorvaleGames::Rigwright::InitializationResult;

namespace {

engine::Ref<engine::ui::Sprite> LoadingSprite(const std::string& name) {
    return engine::Resources::Load<engine::ui::Sprite>(GameInitializer::LoadingScreenFolder + name);
}

// Engine exceptions give their own ToString text; other standard exceptions have only what().
std::string ExceptionText(const std::exception& e) {
    if (const auto* own = dynamic_cast<const engine::Exception*>(&e)) return own->ToString();
    return e.what();
}

}  // namespace

// ChoosePictures handles its own failures, so this catch sees an exception from the default
// pictures or from starting the routine. In the first case the online services are not started.
void GameInitializer::Awake() {
    try {
        ChoosePictures();
        StartRoutine(AwaitOnlineServices());
    } catch (const std::exception& e) {
        engine::LogException(e);
    }
}

void GameInitializer::Start() {
    auto manager = GameInitializeManager::Instance();
    if (manager) {
        manager->InitializationProgressChanged +=
            engine::Delegate<void(float)>(this, &GameInitializer::OnProgressChanged);
        manager->InitializationFinished +=
            engine::Delegate<void()>(this, &GameInitializer::OnInitializationFinished);
    }
    // The result is ignored, so OnAdhavenReady runs whatever it says. The reference is tested
    // because the call can come later than this Start.
    QuorvaleGames::AdhavenModule::Adhaven::Instance().WhenReady(
        [self = engine::RefTo(this)](InitializationResult) {
            if (self) self->OnAdhavenReady();
        });
}

// ---- pictures -------------------------------------------------------------------------

void GameInitializer::ChoosePictures() {
    try {
        // The throws in this block serve as jumps to the catch below, which logs the reason and
        // shows the default pictures.
        if (!defaultCharacter) throw engine::NullReferenceException("defaultCharacter is not set.");
        // With no saved preference the default character's key is used, so the search below looks
        // for that character.
        const std::string key =
            engine::Preferences::GetString(EquippedCharacterKey, defaultCharacter->SaveKey);
        activeCharacter = nullptr;
        // Empty entries are skipped and the first match wins if two characters share a key.
        for (const auto& character : allCharacters)
            if (character && character->SaveKey == key) {
                activeCharacter = character;
                break;
            }
        if (!activeCharacter)
            throw engine::InvalidOperationException("No character has the save key \"" + key +
                                                    "\".");
        if (activeCharacter->ItemIcon == Models::ItemIcon::CharacterDefault) {
            ShowDefaultPictures();
            return;
        }
        characterImage->SetSprite(LoadingSprite(engine::EnumToString(activeCharacter->ItemIcon)));
        backgroundImage->SetSprite(LoadingSprite("Loading_bg"));
        // Full alpha undoes the zero alpha that ShowDefaultPictures sets.
        characterImage->SetColor(engine::Color{255, 255, 255, 255});
    } catch (const std::exception& e) {
        engine::LogInfo(ExceptionText(e));
        ShowDefaultPictures();
    }
}

// Also runs as the fallback after a failure, so each image is tested before use.
void GameInitializer::ShowDefaultPictures() {
    if (backgroundImage) backgroundImage->SetSprite(LoadingSprite("Loading_default"));
    if (characterImage) {
        characterImage->SetSprite(nullptr);
        characterImage->SetColor(engine::Color{255, 255, 255, 0});
    }
}

// ---- online services, progress and the ads module ----------------------------------

engine::Routine GameInitializer::AwaitOnlineServices() {
    try {
        co_await platform::OnlineServices::InitializeAsync();
    } catch (const std::exception& e) {
        // A failed start of the online services is only logged; it holds nothing up.
        engine::LogException(e);
    }
}

void GameInitializer::OnProgressChanged(float progress) {
    if (loading) loading->SetValue(progress);
}

void GameInitializer::OnInitializationFinished() {
    auto manager = GameInitializeManager::Instance();
    if (!manager) return;
    // Removal needs the same object and method pairs that Start added.
    manager->InitializationProgressChanged -=
        engine::Delegate<void(float)>(this, &GameInitializer::OnProgressChanged);
    manager->InitializationFinished -=
        engine::Delegate<void()>(this, &GameInitializer::OnInitializationFinished);
}

void GameInitializer::OnAdhavenReady() {
    engine::LogInfo("Adhaven SR Init");
    if (QuorvaleGames::AdhavenModule::Adhaven::IsTesterDevice()) engine::DebugConsole::Initialize();
}

void GameInitializer::Describe(engine::Describer& d) {
    d.Field("loading", loading)
        .Field("backgroundImage", backgroundImage)
        .Field("characterImage", characterImage)
        .Field("allCharacters", allCharacters)
        .Field("defaultCharacter", defaultCharacter);
}

}  // namespace Controller
