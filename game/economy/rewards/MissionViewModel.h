#pragma once
// The missions popup: three endless missions (kill, head shot, explosion)
// that pay coins when a saved counter reaches a saved target. Each runs
// through 11 steps, each with its own target and coin reward, then starts
// again at the first. The counters are advanced elsewhere (cleared waves,
// won levels, explosions) and only read and lowered here: a claim pays the
// current step, advances it and carries what exceeds the target over. A claim
// with a rewarded video pays the step twice and advances it once.
//
// The nine saved values in PlayerData are all the state; the screen keeps
// only its tables. Its reward labels ("1.5K " + the localised "COIN") are
// rebuilt on every bind and on every change of language while it is open.
// The claim buttons are interactable exactly while their mission is ready,
// so the claims themselves do not compare counter and target. The popup
// pauses the game; its ready animations run on unscaled time. Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "foundation/screens/ViewModel.h"
#include "foundation/screens/Views.h"
#include "game/flow/screens/ScreenEvents.h"
#include "platform/localisation/StringTable.h"

class MissionView : public Bindmere::Views::AnimatedView {
public:
    void Describe(engine::Describer& d) override;

    engine::Ref<engine::ui::Button> deadButton;
    engine::Ref<engine::ui::Button> headShotButton;
    engine::Ref<engine::ui::Button> explosionButton;
    engine::Ref<engine::ui::Button> adDeadButton;
    engine::Ref<engine::ui::Button> adHeadShotButton;
    engine::Ref<engine::ui::Button> adExplosionButton;
    /// Ad badges; each carries its own button.
    engine::Ref<engine::GameObject> adDeadObj;
    engine::Ref<engine::GameObject> adHeadShotObj;
    engine::Ref<engine::GameObject> adExplosionObj;
    engine::Ref<engine::ui::Text> deadCurrentValue;
    engine::Ref<engine::ui::Text> headShotCurrentValue;
    engine::Ref<engine::ui::Text> explosionCurrentValue;
    engine::Ref<engine::ui::Text> deadMaxValue;
    engine::Ref<engine::ui::Text> headShotMaxValue;
    engine::Ref<engine::ui::Text> explosionMaxValue;
    engine::Ref<engine::ui::Text> rewardDeadValue;
    engine::Ref<engine::ui::Text> rewardHeadValue;
    engine::Ref<engine::ui::Text> rewardExplosionValue;
    engine::Ref<engine::ParticleSystem> fx_Dead;
    engine::Ref<engine::ParticleSystem> fx_head;
    engine::Ref<engine::ParticleSystem> fx_Explosion;
    engine::Ref<engine::ui::Button> closeButton;
    /// The screen's own string table (the key "COIN").
    std::shared_ptr<platform::localisation::StringTable> m_StringTable;
};

class MissionViewModel;

class MissionModel {
public:
    MissionModel();

    /// Closes the popup with no completion callback; CloseAction is not run.
    void Close();

    Screens::ViewModelLink<MissionViewModel> viewModel;
    /// Stored by the popup opener.
    std::function<void()> CloseAction;
};

class MissionViewModel : public Bindmere::Core::ViewModel<MissionView, MissionModel> {
public:
    enum class missionType { HeadShot = 0, Dead = 1, Explosion = 2 };

    static constexpr int StepCount = 11;
    /// Coins per step (integers despite their names), fixed.
    static constexpr std::array<int, StepCount> DeadRewardFloatValues{
        500, 750, 1000, 1500, 1500, 1600, 1700, 1800, 2000, 2000, 2000};
    static constexpr std::array<int, StepCount> HeadRewardFloatValues{
        500, 750, 1000, 1500, 1500, 1500, 1500, 1700, 2000, 2000, 2000};
    static constexpr std::array<int, StepCount> ExplosionRewardFloatValues{
        750, 1000, 1000, 1500, 1500, 1500, 1500, 1600, 1700, 1800, 2000};
    /// Coin pictures flown per paid step.
    static constexpr int FlyingCoins = 10;

    // ---- screen slots ----
    void Awake() override;
    void OnDestroy() override { Screens::UnbindIfOpen(*this); }
    void Bind() override;
    void Unbind() override;
    void Describe(engine::Describer& d) override;

    // ---- claims (buttons) ----
    void DeadReward(bool withAd) { Claim(missionType::Dead, withAd); }
    void HeadReward(bool withAd) { Claim(missionType::HeadShot, withAd); }
    void ExplosionReward(bool withAd) { Claim(missionType::Explosion, withAd); }
    /// Pays one step's coins and flies them from `origin`; nothing for a step
    /// beyond the table.
    void GiveSniperReward(int step, const engine::Transform& origin, missionType type);

    // ---- tables and refresh ----
    /// Rebuilds the labels from `table` (the localised "COIN"), sets the three
    /// targets from their tables at their steps, and refreshes.
    void AddRewardValues(const platform::localisation::StringTable* table);
    /// Refresh of the whole screen.
    void GetScrollSelection() { GetAllValue(); }
    void GetAllValue();
    /// Stops or starts the ready animations by the claim buttons' state.
    void AnimControl();

    /// The amount as the labels write it: "500 ", "1K ", "1.5K ".
    [[nodiscard]] static std::string ShortAmount(int amount);
    /// The registered screen, or none.
    [[nodiscard]] static engine::Ref<MissionViewModel> Registered();

    // ---- configuration (the scene may set other targets) ----
    std::vector<int> deadRewardStepValues{10, 10, 20, 20, 20, 20, 40, 40, 40, 40, 40};
    std::vector<int> headRewardStepValues{5, 10, 15, 15, 15, 15, 15, 25, 25, 30, 30};
    std::vector<int> explosionRewardStepValues{3, 3, 3, 5, 6, 6, 6, 7, 8, 9, 10};

    // ---- labels, rebuilt by AddRewardValues ----
    std::vector<std::string> DeadRewardValues;
    std::vector<std::string> HeadRewardValues;
    std::vector<std::string> ExplosionRewardValues;

private:
    /// One mission's saved values, tables and widgets.
    struct Mission;
    [[nodiscard]] Mission Of(missionType type);
    void Claim(missionType type, bool withAd);
    /// Claim steps 2 to 5: advance the step, write its label, carry the excess over.
    void Advance(const Mission& mission);
    void Buttons(bool add);
    void OnLanguageChange(const std::string& code);

    std::vector<engine::Delegate<void()>> handlers_;
    /// The ready punches this screen started, so a refresh or a close ends them.
    std::vector<std::weak_ptr<engine::Tween>> punches_;
};

constexpr auto EnumNames(MissionViewModel::missionType) {
    using E = engine::EnumEntry<MissionViewModel::missionType>;
    return std::array{E{MissionViewModel::missionType::HeadShot, "HeadShot"},
                      E{MissionViewModel::missionType::Dead, "Dead"},
                      E{MissionViewModel::missionType::Explosion, "Explosion"}};
}
