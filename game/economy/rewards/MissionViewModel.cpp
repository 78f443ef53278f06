/*
 * Runs the three claimable missions (Dead, HeadShot, Explosion) of a popup. Of gathers one
 * mission's PlayerData accessors, tables and widgets into a Mission, so that claiming, refreshing
 * and animating share one code path. A claim pays the coins of the current step, and Advance moves
 * the claim count, counter and target on. GetAllValue writes the numbers and button states and
 * hands over to AnimControl, which animates the missions whose claim button is pressable. Bind
 * wires the buttons and rebuilds the reward labels; Unbind removes the wiring and ends the endless
 * tweens.
 */
#include "game/economy/rewards/MissionViewModel.h"

#include <cmath>

#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"
#include "foundation/localisation/Linguara.h"
#include "foundation/screens/UIModule.h"
#include "game/economy/items/InventoryManager.h"
#include "game/economy/rewards/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/flow/ui/TopBar.h"
#include "game/flow/ui/UIManager.h"

using Linguara = QuorvaleGames::Localization::Linguara;

// One mission's data access and widgets, built afresh by Of. Progress stays in PlayerData behind
// the function pointers and is not cached here, so each getter call asks for the current value.
// The tables are held by reference, so the object must not outlive the view model.
struct MissionViewModel::Mission {
    missionType type;
    int (*counter)();
    void (*setCounter)(int);
    int (*target)();
    void (*setTarget)(int);
    int (*claims)();
    void (*setClaims)(int);
    const std::vector<int>& targets;
    const std::array<int, StepCount>& coins;
    const std::vector<std::string>& labels;
    const char* placement;
    engine::Ref<engine::ui::Button> claim;
    engine::Ref<engine::ui::Button> adClaim;
    engine::Ref<engine::GameObject> badge;
    engine::Ref<engine::ui::Text> current;
    engine::Ref<engine::ui::Text> max;
    engine::Ref<engine::ui::Text> reward;
    engine::Ref<engine::ParticleSystem> fx;

    // Claims keep counting up while the step wraps: if StepCount were 5, 7 claims would be step 2.
    [[nodiscard]] int Step() const { return claims() % StepCount; }
    /// The target table at `step`; a scene table shorter than the cycle repeats.
    [[nodiscard]] int TargetAt(int step) const {
        // The empty check also keeps the modulo below from dividing by zero; the stored target
        // then stays as it is. With three entries, step 4 reads entry 1.
        if (targets.empty()) return target();
        return targets[static_cast<std::size_t>(step) % targets.size()];
    }
    [[nodiscard]] std::string LabelAt(int step) const {
        // Empty while AddRewardValues has not filled the labels; the reward text is then just "+".
        return static_cast<std::size_t>(step) < labels.size()
                   ? labels[static_cast<std::size_t>(step)]
                   : std::string();
    }
};

namespace {

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetInteractable(const engine::Ref<engine::ui::Button>& button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

bool Interactable(const engine::Ref<engine::ui::Button>& button) {
    // A missing button counts as not pressable, so AnimControl leaves that mission still.
    return button && button->interactable();
}

}  // namespace

// ---- view and model -----------------------------------------------------------------------

void MissionView::Describe(engine::Describer& d) {
    AnimatedView::Describe(d);
    d.Field("deadButton", deadButton)
        .Field("headShotButton", headShotButton)
        .Field("explosionButton", explosionButton)
        .Field("adDeadButton", adDeadButton)
        .Field("adHeadShotButton", adHeadShotButton)
        .Field("adExplosionButton", adExplosionButton)
        .Field("adDeadObj", adDeadObj)
        .Field("adHeadShotObj", adHeadShotObj)
        .Field("adExplosionObj", adExplosionObj)
        .Field("deadCurrentValue", deadCurrentValue)
        .Field("headShotCurrentValue", headShotCurrentValue)
        .Field("explosionCurrentValue", explosionCurrentValue)
        .Field("deadMaxValue", deadMaxValue)
        .Field("headShotMaxValue", headShotMaxValue)
        .Field("explosionMaxValue", explosionMaxValue)
        .Field("rewardDeadValue", rewardDeadValue)
        .Field("rewardHeadValue", rewardHeadValue)
        .Field("rewardExplosionValue", rewardExplosionValue)
        .Field("fx_Dead", fx_Dead)
        .Field("fx_head", fx_head)
        .Field("fx_Explosion", fx_Explosion)
        .Field("closeButton", closeButton)
        .Field("m_StringTable", m_StringTable);
}

MissionModel::MissionModel() : viewModel(MissionViewModel::Registered()) {}

void MissionModel::Close() {
    if (viewModel) viewModel->Close({});
}

// ---- screen slots ---------------------------------------------------------------------------

engine::Ref<MissionViewModel> MissionViewModel::Registered() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    return registry ? registry->Get<MissionViewModel>() : engine::Ref<MissionViewModel>();
}

void MissionViewModel::Awake() {
    UIManager::AddPausingPopupType<MissionViewModel>();
}

void MissionViewModel::Bind() {
    Buttons(true);
    // Rebuilt on each opening, because a closed screen does not hear language changes.
    AddRewardValues(View()->m_StringTable.get());
    Linguara::OnLanguageChange() +=
        engine::Bind<void(const std::string&)>(this, &MissionViewModel::OnLanguageChange);
}

void MissionViewModel::Unbind() {
    Buttons(false);
    // A closed screen neither follows the language nor keeps its endless punches.
    Linguara::OnLanguageChange() -=
        engine::Bind<void(const std::string&)>(this, &MissionViewModel::OnLanguageChange);
    // The handles are weak, so a punch that is already gone is skipped.
    for (auto& punch : punches_)
        if (const auto live = punch.lock()) live->Kill(true);
    punches_.clear();
}

void MissionViewModel::OnLanguageChange(const std::string&) {
    AddRewardValues(View()->m_StringTable.get());
}

void MissionViewModel::Buttons(bool add) {
    auto& view = *View();
    // Paired by index with handlers_ below, so both lists must keep the same order.
    const std::array<engine::Ref<engine::ui::Button>, 7> buttons{
        view.deadButton,       view.headShotButton,    view.explosionButton, view.adDeadButton,
        view.adHeadShotButton, view.adExplosionButton, view.closeButton};
    if (add) {
        auto self = engine::RefTo(this);
        const auto claim = [self](missionType type, bool withAd) {
            return engine::Delegate<void()>([self, type, withAd] {
                if (self) self->Claim(type, withAd);
            });
        };
        // Kept as a member so that removal passes the very delegates that were wired; lambdas made
        // anew would be different objects. Without an earlier add the list is empty and the loop
        // below does nothing.
        handlers_ = {claim(missionType::Dead, false),
                     claim(missionType::HeadShot, false),
                     claim(missionType::Explosion, false),
                     claim(missionType::Dead, true),
                     claim(missionType::HeadShot, true),
                     claim(missionType::Explosion, true),
                     engine::Bind<void()>(&Model(), &MissionModel::Close)};
    }
    for (std::size_t i = 0; i < buttons.size() && i < handlers_.size(); ++i)
        Screens::Wire(buttons[i], handlers_[i], add);
    if (!add) handlers_.clear();
}

void MissionViewModel::Describe(engine::Describer& d) {
    ViewModel::Describe(d);
    d.Field("deadRewardStepValues", deadRewardStepValues)
        .Field("headRewardStepValues", headRewardStepValues)
        .Field("explosionRewardStepValues", explosionRewardStepValues);
}

// ---- missions -------------------------------------------------------------------------------

MissionViewModel::Mission MissionViewModel::Of(missionType type) {
    // The returned fields are filled by position, in the order Mission declares them. counter,
    // target and claims share one type, as do their setters, so two swapped lines would still
    // compile and mix up the values. The view must exist, since the widgets are copied from it.
    auto& view = *View();
    switch (type) {
        case missionType::HeadShot:
            return {type,
                    &PlayerData::ArrowHeadShotCount,
                    &PlayerData::SetArrowHeadShotCount,
                    &PlayerData::ArrowHeadShotCountMax,
                    &PlayerData::SetArrowHeadShotCountMax,
                    &PlayerData::ArrowHeadRewardCount,
                    &PlayerData::SetArrowHeadRewardCount,
                    headRewardStepValues,
                    HeadRewardFloatValues,
                    HeadRewardValues,
                    "Mission-Sniper-Head Reward",
                    view.headShotButton,
                    view.adHeadShotButton,
                    view.adHeadShotObj,
                    view.headShotCurrentValue,
                    view.headShotMaxValue,
                    view.rewardHeadValue,
                    view.fx_head};
        case missionType::Explosion:
            return {type,
                    &PlayerData::ArrowExplosionShotCount,
                    &PlayerData::SetArrowExplosionShotCount,
                    &PlayerData::ArrowExplosionShotMax,
                    &PlayerData::SetArrowExplosionShotMax,
                    &PlayerData::ArrowExplosionRewardCount,
                    &PlayerData::SetArrowExplosionRewardCount,
                    explosionRewardStepValues,
                    ExplosionRewardFloatValues,
                    ExplosionRewardValues,
                    "Mission-Sniper-Explosion Reward",
                    view.explosionButton,
                    view.adExplosionButton,
                    view.adExplosionObj,
                    view.explosionCurrentValue,
                    view.explosionMaxValue,
                    view.rewardExplosionValue,
                    view.fx_Explosion};
        case missionType::Dead:
            // Dead is built after the switch, so a value outside the enum gets it too.
            break;
    }
    return {missionType::Dead,
            &PlayerData::ArrowDeadCount,
            &PlayerData::SetArrowDeadCount,
            &PlayerData::ArrowDeadMax,
            &PlayerData::SetArrowDeadMax,
            &PlayerData::ArrowDeadRewardCount,
            &PlayerData::SetArrowDeadRewardCount,
            deadRewardStepValues,
            DeadRewardFloatValues,
            DeadRewardValues,
            "Mission-Sniper-Dead Reward",
            view.deadButton,
            view.adDeadButton,
            view.adDeadObj,
            view.deadCurrentValue,
            view.deadMaxValue,
            view.rewardDeadValue,
            view.fx_Dead};
}

void MissionViewModel::Claim(missionType type, bool withAd) {
    // Expects a counter at or above the target, which GetAllValue arranges through the button
    // states.
    const Mission mission = Of(type);
    const engine::Ref<engine::ui::Button> origin = mission.claim;
    if (!withAd) {
        // Paid before Advance, which moves the mission to its next step and so to another coin
        // entry.
        if (origin) GiveSniperReward(mission.Step(), origin->transform(), type);
        Advance(mission);
        GetScrollSelection();
        return;
    }
    const auto& game = GameManager::Instance();
    if (!game) return;
    auto self = engine::RefTo(this);
    game->ShowRewardedVideo(
        [self, type, origin] {
            // The video can outlast the popup, so both the view model and its view are checked.
            if (!self || !self->View()) return;
            // Looked up again, because the Mission above is local to a call that may have returned
            // before the reward arrives.
            const Mission watched = self->Of(type);
            // Read once before Advance, so both payments use the step that was completed: a step
            // worth 200 coins pays 400 in all.
            const int step = watched.Step();
            if (origin) self->GiveSniperReward(step, origin->transform(), type);
            self->Advance(watched);
            if (origin) self->GiveSniperReward(step, origin->transform(), type);
            self->GetScrollSelection();
        },
        {}, mission.placement);
    GetScrollSelection();
}

void MissionViewModel::Advance(const Mission& mission) {
    const int claims = mission.claims() + 1;
    mission.setClaims(claims);
    const int step = claims % StepCount;
    SetText(mission.reward, "+" + mission.LabelAt(step));
    // The old target must come off before the new one is stored. A counter of 12 against a target
    // of 10 leaves 2, which counts toward the next step.
    mission.setCounter(mission.counter() - mission.target());
    mission.setTarget(mission.TargetAt(step));
    SetText(mission.max, std::to_string(mission.target()));
}

void MissionViewModel::GiveSniperReward(int step, const engine::Transform& origin,
                                        missionType type) {
    const auto& coins = type == missionType::HeadShot ? HeadRewardFloatValues
                        : type == missionType::Dead   ? DeadRewardFloatValues
                                                      : ExplosionRewardFloatValues;
    // A step without a coin entry pays nothing and starts no flight.
    if (step < 0 || step >= static_cast<int>(coins.size())) return;
    if (const auto& inventory = Managers::InventoryManager::Instance())
        inventory->AddCoin(coins[static_cast<std::size_t>(step)]);
    TopBarViewModel::ShowCoins();
    // The coins were credited above; without a CoinManager just this flight is left out. It is
    // given FlyingCoins, whatever the size of the reward.
    if (const auto& flight = CoinManager::Instance())
        flight->AddCoinsHouseMission(origin, FlyingCoins, CoinManager::MoneyImage::coin);
}

// ---- tables and refresh -----------------------------------------------------------------------

std::string MissionViewModel::ShortAmount(int amount) {
    if (amount < 1000) return std::to_string(amount) + " ";
    // Rounded to tenths of a thousand, halves upward: 1250 gives 13 and "1.3K ", 2000 gives 20 and
    // "2K ", while 999 stays "999 ". The trailing space separates the coin word that
    // AddRewardValues appends.
    const int tenths = static_cast<int>(std::lround(amount / 100.0));
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    return text + "K ";
}

void MissionViewModel::AddRewardValues(const platform::localisation::StringTable* table) {
    DeadRewardValues.clear();
    HeadRewardValues.clear();
    ExplosionRewardValues.clear();
    for (const auto type : {missionType::Dead, missionType::HeadShot, missionType::Explosion}) {
        const Mission mission = Of(type);
        // The stored target is rewritten from the table for the current step, so an edited table
        // takes effect here; the counter and the claim count stay as they are.
        mission.setTarget(mission.TargetAt(mission.Step()));
    }
    // A given table is asked alone; without one the LocalizationManager is asked. When the word is
    // not found, the labels are just the amounts.
    const std::string coin = (table ? LocalizationManager::Lookup(table, "COIN")
                              : LocalizationManager::Instance()
                                  ? LocalizationManager::Instance()->GetLocalizationString("COIN")
                                  : std::optional<std::string>())
                                 .value_or(std::string());
    // Entry i of each list is the label of step i, the index LabelAt uses.
    for (int i = 0; i < StepCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        DeadRewardValues.push_back(ShortAmount(DeadRewardFloatValues[at]) + coin);
        HeadRewardValues.push_back(ShortAmount(HeadRewardFloatValues[at]) + coin);
        ExplosionRewardValues.push_back(ShortAmount(ExplosionRewardFloatValues[at]) + coin);
    }
    GetScrollSelection();
}

void MissionViewModel::GetAllValue() {
    if (const auto& registry = Bindmere::Core::UIModule::Instance())
        if (const auto topBar = registry->Get<TopBarViewModel>(); topBar && topBar->Initialized())
            topBar->OnShowMoneyChanged(true, true);
    const std::array<missionType, 3> order{missionType::Explosion, missionType::HeadShot,
                                           missionType::Dead};
    for (const auto type : order) SetInteractable(Of(type).claim, false);
    for (const auto type : order) {
        const Mission mission = Of(type);
        SetText(mission.current, std::to_string(mission.counter()));
        SetText(mission.max, std::to_string(mission.target()));
        // A surplus counts as ready too, such as 12 of 10, since Advance carries the rest over.
        const bool ready = mission.counter() >= mission.target();
        SetInteractable(mission.claim, ready);
        SetInteractable(mission.adClaim, ready);
        if (mission.badge)
            if (auto badgeButton = mission.badge->GetComponent<engine::ui::Button>())
                badgeButton->SetInteractable(ready);
        SetText(mission.reward, "+" + mission.LabelAt(mission.Step()));
    }
    // Comes last because AnimControl reads the claim buttons' state set just above.
    AnimControl();
}

void MissionViewModel::AnimControl() {
    const std::array<missionType, 3> order{missionType::Explosion, missionType::HeadShot,
                                           missionType::Dead};
    // Everything is stilled first, including missions that are no longer ready; the last loop
    // starts just the ready ones again.
    for (const auto type : order) {
        const Mission mission = Of(type);
        if (mission.fx) mission.fx->Stop();
        if (mission.badge) engine::Tweens::Pause(mission.badge->transform());
        if (mission.adClaim) engine::Tweens::Pause(mission.adClaim->transform());
    }
    // Punches of an earlier refresh end where they started, so the new ones
    // do not start from a point mid-swing.
    for (auto& punch : punches_)
        if (const auto live = punch.lock()) live->Kill(true);
    punches_.clear();
    const auto punch = [this](engine::Transform& target, float strength) {
        auto tween =
            engine::TweenPunchPosition(target, {strength, strength, strength}, 1.0f, 2, 1.0f);
        // Endless, so the tween is also noted in punches_, through which a refresh or Unbind ends
        // it. Unscaled time keeps it moving while the time scale is 0.
        tween->SetLoops(-1).SetIgnoreTimeScale();
        punches_.push_back(tween);
    };
    for (const auto type : order) {
        const Mission mission = Of(type);
        // GetAllValue made this button pressable when the counter met the target, so readiness is
        // not worked out a second time.
        if (!Interactable(mission.claim)) continue;
        if (mission.adClaim) punch(mission.adClaim->transform(), 3.0f);
        if (mission.badge) {
            punch(mission.badge->transform(), 5.0f);
            // Resumes what the first loop paused on the badge.
            engine::Tweens::Play(mission.badge->transform());
        }
        if (mission.fx) mission.fx->Play();
    }
}
