#pragma once
// The panels that advertise the maker's other games: a small one on the map,
// a small and a large one on the victory popup. Each panel shows one item of
// its own list; a tap saves the item's clicked flag, opens its store page and
// chooses all panels again. Which panels show follows the completed-level
// count. The pick draws from the model's own generator, reseeded from the
// local clock's millisecond, so choices made in one millisecond agree and the
// shared random sequence is left alone. The panels live on other screens:
// the view model binds their buttons once, when the registry initialises it,
// and is never opened itself. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/UiAssets.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "game/flow/screens/ScreenEvents.h"

/// One promoted game (a data asset).
class CrossPromoItem : public engine::Asset {
public:
    void Describe(engine::Describer& d) override;

    /// Also the saved key of the item's clicked flag (1 once tapped).
    std::string promoName;
    /// The store page a tap opens.
    std::string promoAndroidUrl;
    std::string promoIosUrl;
    std::string impressionAndroidUrl;
    std::string impressionIosUrl;
    std::shared_ptr<engine::ui::Sprite> promoImage;
    /// Weight in the fallback choice among items tapped before.
    int oddRatio = 0;
    // ---- run time (the fallback choice) ----
    int promoOddMin = 0;
    int promoOddMax = 0;
    int clickValue = 0;
};

using CrossPromoItems = std::vector<std::shared_ptr<CrossPromoItem>>;

class CrossPromoView : public Bindmere::Views::SimpleView {
public:
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Image> promoSmallWinImage;
    engine::Ref<engine::ui::Image> promoLargeWinImage;
    engine::Ref<engine::ui::Image> promoSmallMapImage;
    engine::Ref<engine::ui::Button> promoSmallWinButton;
    engine::Ref<engine::ui::Button> promoLargeWinButton;
    engine::Ref<engine::ui::Button> promoSmallMapButton;
    engine::Ref<engine::ui::Button> promoLargeWinCloseButton;
    /// The three panels' roots.
    engine::Ref<engine::GameObject> contentLargeWin;
    engine::Ref<engine::GameObject> contentSmallWin;
    engine::Ref<engine::GameObject> contentSmallMap;
};

class CrossPromoViewModel;

class CrossPromoModel {
public:
    CrossPromoModel();

    /// Chooses the map panel, then the small and the large victory panels.
    void Initialize();
    // ---- taps: save the flag, open the page, choose again, hide the tapped panel ----
    void SmallWinClicked();
    void LargeWinClicked();
    void SmallMapClicked();

    /// The list position a draw r (0..999) picks: 0 up to 399, 1 up to 699, else 2.
    [[nodiscard]] static std::size_t PickPosition(int r);

    std::shared_ptr<CrossPromoItem> currentSmallWinPromo;
    std::shared_ptr<CrossPromoItem> currentLargeWinPromo;
    std::shared_ptr<CrossPromoItem> currentSmallMapPromo;
    std::function<void()> CloseAction;

private:
    enum class Panel { SmallMap, SmallWin, LargeWin };
    /// The picked entry of `items` (null for an empty slot or an empty list).
    [[nodiscard]] std::shared_ptr<CrossPromoItem> GetPromoItemClickValueControl(
        const CrossPromoItems& items);
    /// Among the items tapped before, weighted by oddRatio; null when none was.
    [[nodiscard]] std::shared_ptr<CrossPromoItem> ChooseAmongClicked(const CrossPromoItems& items);
    void Choose(Panel panel);
    void ApplyVisibility(Panel panel);
    void Clicked(Panel panel);
    [[nodiscard]] std::shared_ptr<CrossPromoItem>& Current(Panel panel);

    Screens::ViewModelLink<CrossPromoViewModel> viewModel;
    engine::RandomSequence random_;
};

class CrossPromoViewModel : public Bindmere::Core::ViewModel<CrossPromoView, CrossPromoModel> {
public:
    /// The registered instance, or none.
    [[nodiscard]] static engine::Ref<CrossPromoViewModel> Registered();

    /// Chooses the three panels again and, 5 s of real time later, shows the
    /// victory popup's large-panel close button when the large panel is up.
    void InitializeCrossPromo();
    /// Hides the large victory panel.
    void CloseWinLargePanel();

    /// Makes the model and binds the panels' buttons for the rest of the scene.
    void Initialize() override;
    void Bind() override { Buttons(true); }
    void Unbind() override { Buttons(false); }
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

    CrossPromoItems promoSmallWinItems;
    CrossPromoItems promoLargeWinItems;
    CrossPromoItems promoSmallMapItems;

private:
    void Buttons(bool add);
    void ShowLargeCloseButton();
    bool bound_ = false;
};
