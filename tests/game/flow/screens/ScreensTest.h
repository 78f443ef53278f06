#pragma once
// Fixture of the level-flow screen tests: the ads module started over a
// recording mediation service (a rewarded video is loaded or not as the test
// says, and watched or aborted by the test), recording analytics, and the
// screens built in code under one screen registry, each popup opening and
// closing at once. Widgets are made by name so a test presses what a player
// would.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Ui.h"
#include "foundation/screens/UIModule.h"
#include "foundation/screens/Views.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/LevelManager.h"
#include "game/flow/ui/UIManager.h"
#include "services/ads/core/AdsTest.h"

namespace screens_test {

class ScreensTest : public ads_test::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        if (const char* profile = Profile()) SetDeviceProfile(profile);
        LaunchAds();
        ASSERT_EQ(*StartAds(), ads_test::InitializationResult::Initialized);
        root = engine::GameObject::Create("Screens");
        root->AddComponent<engine::ui::Canvas>();
    }

    /// A device profile for the launch, or none.
    [[nodiscard]] virtual const char* Profile() const { return nullptr; }

    // ---- widgets ----
    engine::Ref<engine::GameObject> Node(const std::string& name,
                                         const engine::Ref<engine::GameObject>& parent = {}) {
        auto go = engine::GameObject::Create(name);
        go->AddComponent<engine::ui::RectTransform>();
        go->transform().SetParent(parent ? &parent->transform() : &root->transform(), false);
        return go;
    }
    engine::Ref<engine::ui::Button> MakeButton(const std::string& name,
                                               const engine::Ref<engine::GameObject>& parent = {}) {
        auto go = Node(name, parent);
        go->AddComponent<engine::ui::Image>();
        return go->AddComponent<engine::ui::Button>();
    }
    engine::Ref<engine::ui::Text> MakeText(const std::string& name,
                                           const engine::Ref<engine::GameObject>& parent = {}) {
        return Node(name, parent)->AddComponent<engine::ui::Text>();
    }
    engine::Ref<engine::ui::Image> MakeImage(const std::string& name,
                                             const engine::Ref<engine::GameObject>& parent = {}) {
        return Node(name, parent)->AddComponent<engine::ui::Image>();
    }

    /// A screen's view and view model on one object; popups switch at once.
    template <class TViewModel, class TView>
    engine::Ref<TViewModel> AddScreen(const std::string& name) {
        auto go = Node(name);
        auto view = go->template AddComponent<TView>();
        view->SetContentRoot(Node(name + " content", go));
        if constexpr (std::is_base_of_v<Bindmere::Views::AnimatedView, TView>) {
            view->SetOpenAnimation(nullptr);
            view->SetCloseAnimation(nullptr);
            view->SetScreenBlocker(Node(name + " blocker", go));
        }
        auto vm = go->template AddComponent<TViewModel>();
        vm->SetView(view);
        screens.push_back(vm);
        return vm;
    }

    /// Builds the registry and initialises every screen added so far.
    void InitializeScreens() {
        auto module = Node("UI")->AddComponent<Bindmere::Core::UIModule>();
        module->SetViewModels(screens);
        module->InitializeModule();
    }

    /// A level list of one entry the retry and skip tests can count loads of.
    void OneLevelList() {
        LevelList entry;
        entry.name = "Test Level";
        entry.asset = "Levels/Missing";
        LevelManager::Instance()->levelList = {entry};
    }
    [[nodiscard]] int LevelLoads() const { return logs.Count("Level loading: Test Level"); }

    /// Puts the coin item in the inventory's database, so coins can be owned.
    static void StockCoins() {
        using QuorvaleGames::PackrillModule::PackrillConfig;
        using QuorvaleGames::PackrillModule::Models::Item;
        const auto config = engine::Resources::Load<PackrillConfig>("Config/PackrillConfig");
        if (config)
            config->itemDatabase.Set(
                GameManager::CoinKey,
                Item::Create(GameManager::CoinKey, "Coin", std::numeric_limits<int>::max()));
    }

    // ---- rewarded video ----
    void LoadVideo() { service->rewarded->FinishLoad(true); }
    void WatchVideo(bool watched) { service->rewarded->Close(watched); }
    [[nodiscard]] std::size_t VideoShows() const { return service->rewarded->shows.size(); }

    /// "Revive" events as (Type, Revived) pairs, in order.
    [[nodiscard]] std::vector<std::string> Events(const std::string& name,
                                                  const std::string& parameter) const {
        std::vector<std::string> out;
        for (const auto* e : analytics->Named(name)) {
            const auto found = e->parameters.find(parameter);
            out.push_back(found != e->parameters.end() ? found->second.ToString() : "-");
        }
        return out;
    }

    engine::Ref<engine::GameObject> root;
    std::vector<engine::Ref<Bindmere::Core::ViewModel<>>> screens;
};

}  // namespace screens_test
