/*
 * Runs the luck wheel popup from opening to payout. Binding wires the buttons and has the model
 * rebuild its rewards; the start button then sends a light round the cells, and the cell where it
 * stops is the prize. Collecting, either directly or doubled after a rewarded video, throws icon
 * copies whose tweens raise the payment event, and then closes the screen. The model's currentStep
 * links these stages: it indexes the highlights and the reward lists alike, so the scene's cell
 * lists must share one order.
 */
#include "game/economy/rewards/SnipersLuckViewModel.h"

#include "engine/core/Asset.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/TweenTargets.h"
#include "foundation/screens/UIModule.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/economy/rewards/SnipersLuckManager.h"
#include "game/economy/rewards/UIEffects.h"
#include "game/economy/upgrades/CharacterUpgradeManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/screens/BottomMenuController.h"
#include "game/flow/ui/TopBar.h"

using Managers::Resources_Enum;

namespace {

using Background = SnipersLuckEnums::SelectedCharacterBackground;

void Show(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

void Interactable(const engine::Ref<engine::ui::Button>& button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

/// Replaces every listener of `button` with `handler`.
void Replace(const engine::Ref<engine::ui::Button>& button, engine::Delegate<void()> handler) {
    // Binding happens on every opening, so adding without clearing would stack listeners and one
    // press would run its handler several times.
    if (!button) return;
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener(std::move(handler));
}

void ShowSettingsButton(bool shown) {
    if (const auto view = TopBarViewModel::FindView(); view && view->topBarSettingButton)
        view->topBarSettingButton->gameObject()->SetActive(shown);
}

std::shared_ptr<engine::ui::Sprite> IconOf(Resources_Enum resource) {
    const auto& resources = Managers::ResourcesManager::Instance();
    return resources ? resources->GetSprite(resource) : nullptr;
}

/// The wheel's picture of an equipped character; none for the default one.
std::optional<Background> PictureOf(Models::ItemIcon icon) {
    // The result also decides visibility: a character without a case here gets no picture, and
    // SetCharacterImage then hides the image.
    switch (icon) {
        case Models::ItemIcon::Character1:
            return Background::Luck_Hatgirl;
        case Models::ItemIcon::Character2:
            return Background::Luck_Hatman;
        case Models::ItemIcon::Character3:
            return Background::Luck_Catgirl;
        case Models::ItemIcon::Character4:
            return Background::Luck_Uncle;
        case Models::ItemIcon::Character5:
            return Background::Luck_Tattoman;
        case Models::ItemIcon::Character6:
            return Background::Luck_Tattogirl;
        default:
            return std::nullopt;
    }
}

engine::Routine HideSettingsAtEndOfFrame() {
    // Waiting for the end of the frame lets this override whatever the frame's earlier code did to
    // the button.
    co_await engine::EndOfFrame();
    ShowSettingsButton(false);
}

}  // namespace

// ---- view ----------------------------------------------------------------------------------

void SnipersLuckView::Describe(engine::Describer& d) {
    AnimatedView::Describe(d);
    d.Field("icons", icons)
        .Field("rewardCounts", rewardCounts)
        .Field("highLighters", highLighters)
        .Field("panel", panel)
        .Field("headerBG", headerBG)
        .Field("startButton", startButton)
        .Field("wonPanel", wonPanel)
        .Field("wonPanelContainer", wonPanelContainer)
        .Field("wonPanelIcon", wonPanelIcon)
        .Field("wonPanelCount", wonPanelCount)
        .Field("wonPanelCollectButton", wonPanelCollectButton)
        .Field("wonPanelX2WithAd", wonPanelX2WithAd)
        .Field("shakeSound", shakeSound)
        .Field("wonSound", wonSound)
        .Field("foregroundImage", foregroundImage);
}

// ---- view model -----------------------------------------------------------------------------

engine::Ref<SnipersLuckViewModel> SnipersLuckViewModel::Registered() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    return registry ? registry->Get<SnipersLuckViewModel>() : engine::Ref<SnipersLuckViewModel>();
}

// Prepares the screen for a new spin on each opening. Collecting hides both won-panel buttons, so
// they are shown again here; Unbind restores their interactable state.
void SnipersLuckViewModel::Bind() {
    auto& model = Model();
    auto& view = *View();
    model.Initialize();
    Replace(view.startButton, engine::Bind<void()>(&model, &SnipersLuckModel::OnStartButtonClick));
    Replace(view.wonPanelCollectButton,
            engine::Delegate<void()>([&model] { model.OnCollectButtonClick(false); }));
    Replace(view.wonPanelX2WithAd, engine::Bind<void()>(&model, &SnipersLuckModel::OpenAd));
    Show(view.wonPanelCollectButton, true);
    Show(view.wonPanelX2WithAd, true);
    StartRoutine(HideSettingsAtEndOfFrame());
}

// Undoes what a spin leaves behind: the won panel is hidden so that the next opening starts at the
// wheel, and the buttons that OnAdCompleted disabled can be pressed again.
void SnipersLuckViewModel::Unbind() {
    auto& view = *View();
    if (view.wonPanel) view.wonPanel->gameObject()->SetActive(false);
    ShowSettingsButton(true);
    Interactable(view.wonPanelCollectButton, true);
    Interactable(view.wonPanelX2WithAd, true);
}

// ---- model ---------------------------------------------------------------------------------

SnipersLuckModel::SnipersLuckModel() : viewModel(SnipersLuckViewModel::Registered()) {}

// Dereferences without a check, so callers need a live screen with a view. Delayed callbacks that
// may outlive the screen test the link first.
SnipersLuckView& SnipersLuckModel::View() const {
    return *viewModel->View();
}

// Resets the model for an opening. The highlights must be cleared because the winning cell of the
// previous spin stays lit, and the rewards are rebuilt because the multiplier may have changed and
// a doubled collect alters the counts.
void SnipersLuckModel::Initialize() {
    SetResponsive();
    GenerateRewards();
    for (const auto& highlight : View().highLighters)
        if (highlight) highlight->SetActive(false);
    GenerateSounds();
    SetCharacterImage();
    Show(View().startButton, true);
}

void SnipersLuckModel::SetResponsive() {
    // Fitted once: every opening fitting again would grow the panel's height each time.
    if (laidOut_) return;
    auto& view = View();
    const auto root = view.contentRoot()
                          ? view.contentRoot()->GetComponent<engine::ui::RectTransform>()
                          : engine::Ref<engine::ui::RectTransform>();
    // A width of zero means there is nothing to divide by yet. Returning before laidOut_ is set
    // lets a later opening try again.
    if (!root || !view.panel || view.panel->rect().width <= 0.0f) return;
    laidOut_ = true;
    const float width = root->rect().width;
    const float ratio = width / view.panel->rect().width;
    // A root narrower than the panel shrinks the panel evenly and enlarges its height to make up
    // for the scale. With a root 800 wide and a panel of 1000 by 1500, the ratio is 0.8 and the
    // height becomes 1875, which shows as 1500 again. A wider root only stretches the header.
    if (ratio < 1.0f) {
        view.panel->transform().SetLocalScale({ratio, ratio, ratio});
        view.panel->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical,
                                              view.panel->rect().height / ratio);
    } else if (view.headerBG && view.headerBG->rect().width > 0.0f) {
        view.headerBG->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal,
                                                 width);
    }
}

void SnipersLuckModel::GenerateRewards() {
    rewardTypes.clear();
    rewardCounts.clear();
    const auto& manager = SnipersLuckManager::Instance();
    const float multiplier = manager ? manager->LuckMultiplier : 1.0f;
    auto& view = View();
    for (std::size_t i = 0; i < view.icons.size() && i < CellResources.size(); ++i) {
        // The cast drops the fraction. At level 20 the multiplier is about 1.200004, so a base of
        // 500 would give 600.
        const int count = static_cast<int>(multiplier * static_cast<float>(CellBaseCounts[i]));
        if (view.icons[i]) view.icons[i]->SetSprite(IconOf(CellResources[i]));
        if (i < view.rewardCounts.size() && view.rewardCounts[i])
            view.rewardCounts[i]->SetText(std::to_string(count));
        // Added even when the cell's icon or label is missing, so that both lists keep the cell
        // index as their index.
        rewardTypes.push_back(CellResources[i]);
        rewardCounts.push_back(count);
    }
}

void SnipersLuckModel::GenerateSounds() {
    auto host = viewModel.Get();
    if (!host) return;
    const auto& audio = Managers::AudioManager::Instance();
    const auto make = [&](const std::shared_ptr<engine::AudioClip>& clip) {
        auto source = host->gameObject()->AddComponent<engine::AudioSource>();
        source->SetClip(clip);
        source->SetPlayOnAwake(false);
        if (audio) audio->Register(source);
        return source;
    };
    // The sources are components on the screen's object and are kept between openings; without
    // these checks every opening would add another set.
    if (shakerSounds.empty())
        for (int i = 0; i < 3; ++i) shakerSounds.push_back(make(View().shakeSound));
    if (!wonSound) wonSound = make(View().wonSound);
}

void SnipersLuckModel::SetCharacterImage() {
    const auto& image = View().foregroundImage;
    if (!image) return;
    const auto& characters = CharacterUpgradeManager::Instance();
    const auto active = characters ? characters->TakeCurrentCharacterData() : nullptr;
    const auto picture = active ? PictureOf(active->ItemIcon) : std::nullopt;
    // The image may still hold the picture of a character equipped at an earlier opening, so it is
    // both emptied and hidden.
    if (!picture) {
        image->SetSprite({});
        image->gameObject()->SetActive(false);
        return;
    }
    // The enum value's text is the last part of the resource path, so renaming one requires
    // renaming the other.
    image->SetSprite(engine::Resources::Load<engine::ui::Sprite>("SnipersLuck/" +
                                                                 engine::EnumToString(*picture)));
    image->gameObject()->SetActive(true);
}

// Takes turns among the sources, which share one clip, so that quick successive steps do not all
// play on the same source. The index must not be negative.
void SnipersLuckModel::PlayShake(int index) const {
    if (shakerSounds.empty()) return;
    const auto& source = shakerSounds[static_cast<std::size_t>(index) % shakerSounds.size()];
    if (source) source->Play();
}

// ---- spin ----------------------------------------------------------------------------------

void SnipersLuckModel::OnStartButtonClick() {
    auto host = viewModel.Get();
    if (!host) return;
    speedChange = true;
    // Makes the first step land on cell 0, and tells ChangeStep that there is no earlier cell to
    // darken.
    currentStep = -1;
    timeAdd = 0.003f;
    Show(View().startButton, false);
    Screens::DoDelayed(*host, engine::Random::Range(0.3f, 0.9f), [this] { speedChange = false; });
    ChangeStep(0.05f);
}

void SnipersLuckModel::ChangeStep(float stepTime) {
    auto host = viewModel.Get();
    const auto& lights = View().highLighters;
    if (!host || lights.empty()) return;
    const int cells = static_cast<int>(lights.size());
    const int previous = currentStep;
    currentStep = (currentStep + 1) % cells;
    if (const auto& lit = lights[static_cast<std::size_t>(currentStep)]) lit->SetActive(true);
    // With a single cell the previous and current steps are the same, and darkening it would put
    // out the light just lit.
    if (previous >= 0 && previous != currentStep)
        if (const auto& dark = lights[static_cast<std::size_t>(previous)]) dark->SetActive(false);
    PlayShake(currentStep % 3);
    if (stepTime >= longestTime) {
        if (const auto& lit = lights[static_cast<std::size_t>(currentStep)])
            engine::TweenShakeScale(lit->transform(), 0.5f, 0.4f, 10, 90.0f, true);
        // The wait equals the length of the shake, so the winning cell finishes its animation
        // before the panel covers it.
        Screens::DoDelayed(*host, 0.5f, [this] { OpenWonPanel(); });
        return;
    }
    if (speedChange) {
        Screens::DoDelayed(*host, stepTime, [this, stepTime] { ChangeStep(stepTime); });
        return;
    }
    timeAdd += 0.0005f;
    Screens::DoDelayed(*host, stepTime, [this, stepTime] { ChangeStep(stepTime + timeAdd); });
}

void SnipersLuckModel::OpenWonPanel() {
    auto& view = View();
    // There may be more highlights than reward cells; a stop beyond the rewards opens no panel.
    if (currentStep < 0 || currentStep >= static_cast<int>(rewardCounts.size())) return;
    const auto cell = static_cast<std::size_t>(currentStep);
    if (view.wonPanel) {
        view.wonPanel->gameObject()->SetActive(true);
        // The previous opening left the background at its final opacity, so the fade has to start
        // from transparent again.
        view.wonPanel->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
        engine::TweenColor(*view.wonPanel, {0.0f, 0.0f, 0.0f, 200.0f / 255.0f}, 0.3f);
    }
    if (view.wonPanelContainer) {
        view.wonPanelContainer->transform().SetLocalScale(engine::Vector3::zero());
        engine::TweenLocalScale(view.wonPanelContainer->transform(), 1.0f, 0.2f);
    }
    if (view.wonPanelIcon) view.wonPanelIcon->SetSprite(IconOf(rewardTypes[cell]));
    if (view.wonPanelCount) view.wonPanelCount->SetText(std::to_string(rewardCounts[cell]));
    if (wonSound) wonSound->Play();
}

// ---- collect -------------------------------------------------------------------------------

engine::Vector3 SnipersLuckModel::TargetOf(Resources_Enum resource) {
    const auto topBar = TopBarViewModel::FindView();
    const auto at = [](const auto& object) {
        return object ? object->transform().position() : engine::Vector3::zero();
    };
    switch (resource) {
        case Resources_Enum::Money:
            return topBar ? at(topBar->moneyObject) : engine::Vector3::zero();
        case Resources_Enum::Gold:
            return topBar ? at(topBar->goldObject) : engine::Vector3::zero();
        case Resources_Enum::Ticket:
            return topBar ? at(topBar->ticketObject) : engine::Vector3::zero();
        case Resources_Enum::FighterBagde:
        case Resources_Enum::WeaponPart:
        case Resources_Enum::Plaster:
            break;
    }
    const auto& menu = BottomMenuController::Instance();
    return menu ? menu->transform().position() : engine::Vector3::zero();
}

void SnipersLuckModel::OnCollectButtonClick(bool doubled) {
    auto host = viewModel.Get();
    auto& view = View();
    if (!host || currentStep < 0 || currentStep >= static_cast<int>(rewardCounts.size())) return;
    // Doubles the whole list in place, though only the winning cell is read afterwards. The next
    // opening rebuilds it, so the doubling does not carry over.
    if (doubled)
        for (auto& count : rewardCounts) count *= 2;
    // Hidden before any icon is thrown, so that one spin cannot be collected twice.
    Show(view.wonPanelCollectButton, false);
    Show(view.wonPanelX2WithAd, false);
    if (!view.wonPanelIcon) return;
    const auto icon = view.wonPanelIcon->gameObject();
    // The flying copies become children of the won icon, so cloning that icon each time would also
    // clone the copies already in flight. This inactive template is taken before the first throw
    // and stays free of them.
    auto iconTemplate = engine::Instantiate(icon, icon->transform().parent());
    iconTemplate->SetActive(false);
    const engine::Vector3 target = TargetOf(rewardTypes[static_cast<std::size_t>(currentStep)]);
    for (int i = 0; i < FlyingIcons; ++i)
        Screens::DoDelayed(*host, 0.1f * static_cast<float>(i), [this, target, iconTemplate, i] {
            ThrowResourceIconAndSetResource(target, iconTemplate, i);
        });
    auto link = viewModel;
    Screens::DoDelayed(*host, 0.8f, [link, iconTemplate] {
        if (iconTemplate) engine::Destroy(iconTemplate);
        if (const auto screen = link.Get()) screen->Close({});
    });
}

// Throws one icon and pays one share of the prize. The count is read at throw time, after any
// doubling, so currentStep and the reward lists must stay unchanged until the last throw.
void SnipersLuckModel::ThrowResourceIconAndSetResource(
    engine::Vector3 target, const engine::Ref<engine::GameObject>& iconTemplate, int index) {
    const auto& view = View();
    if (!iconTemplate || !view.wonPanelIcon) return;
    const auto cell = static_cast<std::size_t>(currentStep);
    const Resources_Enum resource = rewardTypes[cell];
    const int part = rewardCounts[cell] / FlyingIcons;
    auto copy = engine::Instantiate(iconTemplate, &view.wonPanelIcon->transform());
    copy->SetActive(true);
    auto& t = copy->transform();
    engine::TweenPosition(t, {target.x, target.y, 0.0f}, 0.3f);
    auto self = this;
    auto link = viewModel;
    engine::TweenLocalScale(t, 0.1f, 0.3f)
        ->OnComplete([link, self, target, index] {
            // The tween can outlive the screen, and self is a plain pointer to the model, so it is
            // used only after the link still finds the screen.
            if (!link.Get()) return;
            if (const auto& effects = UIEffects::Instance())
                effects->Shine(target, 240.0f, 0.3f, 40.0f, {0.0f, 0.0f, 0.0f, 0.0f});
            self->PlayShake(index % 3);
        })
        // Paid even when the flight is cut short: the icon is for the show.
        .OnKill([copy, resource, part] {
            // The resource and share are captured by value, so paying needs neither the model nor
            // the screen. The completion callback does not pay, which keeps each share from being
            // counted twice.
            if (copy) engine::Destroy(copy);
            SnipersLuckManager::GetRewardResource(resource, part);
        });
}

void SnipersLuckModel::OpenAd() {
    const auto& game = GameManager::Instance();
    if (!game) {
        // Without a game manager no video can be requested, so the player still receives the
        // single prize.
        OnCollectButtonClick(false);
        return;
    }
    auto link = viewModel;
    game->ShowRewardedVideo(
        [link] {
            if (const auto screen = link.Get()) screen->Model().OnAdCompleted();
        },
        [link] {
            if (const auto screen = link.Get()) screen->Model().OnCollectButtonClick(false);
        },
        "SnipersLuck_x2");
}

// Shows the doubled amount by swelling the label, changing its text and shrinking it back, then
// collects. The buttons are disabled first, since a press during these 0.6 seconds would collect
// the single prize.
void SnipersLuckModel::OnAdCompleted() {
    auto& view = View();
    Interactable(view.wonPanelCollectButton, false);
    Interactable(view.wonPanelX2WithAd, false);
    auto link = viewModel;
    const auto finish = [link] {
        if (const auto screen = link.Get()) screen->Model().OnCollectButtonClick(true);
    };
    if (!view.wonPanelCount || currentStep < 0) {
        finish();
        return;
    }
    const auto count = view.wonPanelCount;
    // Only the label's number is doubled here. OnCollectButtonClick doubles the stored counts, so
    // doing it here too would turn a prize of 500 into 2000.
    const int doubled = rewardCounts[static_cast<std::size_t>(currentStep)] * 2;
    engine::TweenLocalScale(count->transform(), 1.5f, 0.3f)->OnComplete([count, doubled, finish] {
        // If the label disappears during the animation, the collect still goes ahead and only the
        // display is skipped.
        if (!count) return finish();
        count->SetText(std::to_string(doubled));
        engine::TweenLocalScale(count->transform(), 1.0f, 0.3f)->OnComplete(finish);
    });
}
