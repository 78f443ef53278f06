#pragma once
// The luck wheel's screen: eight cells with resource rewards scaled by the
// manager's multiplier, lit one after another at a slowing pace until the
// light stops on one; the won panel then offers to collect that reward or to
// double it with a rewarded video. The reward flies as five icons to its
// counter and each landing pays a fifth through SnipersLuckReward; the
// collection closes the screen (it has no close button). A failed or aborted
// video collects the plain reward. Every delay runs on real time, hosted on
// the view model's object. The screen does not pause the game. Main thread only.

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "game/economy/items/Resources_Enum.h"
#include "game/flow/screens/ScreenEvents.h"

namespace SnipersLuckEnums {
/// Picture names under the packaged path "SnipersLuck/".
enum class SelectedCharacterBackground {
    Luck_Bg = 0,
    Luck_Catgirl = 1,
    Luck_Hatgirl = 2,
    Luck_Hatman = 3,
    Luck_Tattogirl = 4,
    Luck_Tattoman = 5,
    Luck_Uncle = 6,
};
constexpr auto EnumNames(SelectedCharacterBackground) {
    using B = SelectedCharacterBackground;
    using E = engine::EnumEntry<B>;
    return std::array{E{B::Luck_Bg, "Luck_Bg"},
                      E{B::Luck_Catgirl, "Luck_Catgirl"},
                      E{B::Luck_Hatgirl, "Luck_Hatgirl"},
                      E{B::Luck_Hatman, "Luck_Hatman"},
                      E{B::Luck_Tattogirl, "Luck_Tattogirl"},
                      E{B::Luck_Tattoman, "Luck_Tattoman"},
                      E{B::Luck_Uncle, "Luck_Uncle"}};
}
}  // namespace SnipersLuckEnums

class SnipersLuckView : public Bindmere::Views::AnimatedView {
public:
    void Describe(engine::Describer& d) override;

    /// Eight each, in cell order.
    std::vector<engine::Ref<engine::ui::Image>> icons;
    std::vector<engine::Ref<engine::ui::Text>> rewardCounts;
    std::vector<engine::Ref<engine::GameObject>> highLighters;
    engine::Ref<engine::ui::RectTransform> panel;
    engine::Ref<engine::ui::RectTransform> headerBG;
    engine::Ref<engine::ui::Button> startButton;
    engine::Ref<engine::ui::Image> wonPanel;
    engine::Ref<engine::ui::RectTransform> wonPanelContainer;
    engine::Ref<engine::ui::Image> wonPanelIcon;
    engine::Ref<engine::ui::Text> wonPanelCount;
    engine::Ref<engine::ui::Button> wonPanelCollectButton;
    engine::Ref<engine::ui::Button> wonPanelX2WithAd;
    std::shared_ptr<engine::AudioClip> shakeSound;
    std::shared_ptr<engine::AudioClip> wonSound;
    engine::Ref<engine::ui::Image> foregroundImage;
};

class SnipersLuckViewModel;

class SnipersLuckModel {
public:
    /// The cells in order: resource and base count.
    static constexpr std::array<Managers::Resources_Enum, 8> CellResources{
        Managers::Resources_Enum::Gold,    Managers::Resources_Enum::WeaponPart,
        Managers::Resources_Enum::Money,   Managers::Resources_Enum::FighterBagde,
        Managers::Resources_Enum::Money,   Managers::Resources_Enum::WeaponPart,
        Managers::Resources_Enum::Plaster, Managers::Resources_Enum::FighterBagde};
    static constexpr std::array<int, 8> CellBaseCounts{50, 150, 500, 250, 1000, 300, 150, 400};
    /// Icons flown (and parts paid) per collection.
    static constexpr int FlyingIcons = 5;

    SnipersLuckModel();

    // ---- screen ----
    /// Layout, rewards, highlights off, sounds, character picture, start button.
    void Initialize();
    void OnStartButtonClick();
    /// Lights the next cell; goes on after `stepTime` until the spin stops.
    void ChangeStep(float stepTime);
    void OpenWonPanel();
    /// Collects the lit cell (all counts doubled first when `doubled`), then closes.
    void OnCollectButtonClick(bool doubled);
    void OpenAd();
    void OnAdCompleted();
    /// Flies icon `index` from a copy of `iconTemplate` to `target`; its landing pays a fifth.
    void ThrowResourceIconAndSetResource(engine::Vector3 target,
                                         const engine::Ref<engine::GameObject>& iconTemplate,
                                         int index);

    /// Where a collected resource flies to: the top bar's counter, or the bottom menu.
    [[nodiscard]] static engine::Vector3 TargetOf(Managers::Resources_Enum resource);

    // ---- state ----
    Screens::ViewModelLink<SnipersLuckViewModel> viewModel;
    std::vector<Managers::Resources_Enum> rewardTypes;
    std::vector<int> rewardCounts;
    std::vector<engine::Ref<engine::AudioSource>> shakerSounds;
    engine::Ref<engine::AudioSource> wonSound;
    int currentStep = -1;
    bool speedChange = false;
    float longestTime = 0.25f;
    float timeAdd = 0.003f;

private:
    void SetResponsive();
    void GenerateRewards();
    void GenerateSounds();
    void SetCharacterImage();
    void PlayShake(int index) const;
    [[nodiscard]] SnipersLuckView& View() const;

    bool laidOut_ = false;
};

class SnipersLuckViewModel : public Bindmere::Core::ViewModel<SnipersLuckView, SnipersLuckModel> {
public:
    void OnDestroy() override { Screens::UnbindIfOpen(*this); }
    void Bind() override;
    void Unbind() override;

    /// The registered screen, or none.
    [[nodiscard]] static engine::Ref<SnipersLuckViewModel> Registered();
};
