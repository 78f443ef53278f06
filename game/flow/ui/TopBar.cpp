/*
 * Drives the in-game HUD and the menu's top bar: money, gold, tickets, level, med kits, weapon
 * swap, damage flash and low health warning. Values are written to the model's observable
 * subjects, and the view model's handlers, joined in Bind and released in Unbind, turn each change
 * into widget updates. The static functions at the end let the game flow switch between map and
 * level layouts; they find the bar in the screen registry and do nothing until it is initialised.
 * The low health effect is switched on in the model and advanced by each Update.
 */
#include "game/flow/ui/TopBar.h"

#include <cmath>
#include <string>

#include "engine/core/Culture.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "foundation/screens/UIModule.h"
#include "foundation/text/Format.h"
#include "game/combat/feedback/AudioManager.h"
#include "game/combat/feedback/HitSfxManager.h"
#include "game/economy/items/EquipmentManager.h"
#include "game/economy/items/InventoryManager.h"
#include "game/economy/items/ResourcesManager.h"
#include "game/economy/rewards/StoreViewModel.h"
#include "game/economy/upgrades/CharacterUpgradeManager.h"
#include "game/economy/upgrades/WeaponUpgradeManager.h"
#include "game/flow/level/PlayerData.h"
#include "game/flow/screens/BottomMenuController.h"
#include "game/flow/screens/SettingsViewModel.h"
#include "game/flow/ui/LocalizationManager.h"
#include "game/player/PlayerController.h"

using Managers::Resources_Enum;

namespace {

// Formats by the current culture, so digit grouping follows the player's language: 12500 with
// "{0:n0}" reads "12,500" in English.
std::string CountText(std::string_view format, int value) {
    return foundation::Format(engine::Culture::Current(), format, value);
}

// Cuts blanks from both ends. For "  LEVEL " the first kept index is 2 and the last 6, so 5
// characters are copied; text with nothing but blanks gives "".
std::string Trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

// Changes the alpha alone by writing the image's own colour back, so a tint set elsewhere is kept.
void SetAlpha(const engine::Ref<engine::ui::Image>& image, float alpha) {
    if (!image) return;
    auto color = image->color();
    color.a = alpha;
    image->SetColor(color);
}

}  // namespace

// ---- view -----------------------------------------------------------------------------

void TopBarView::Describe(engine::Describer& d) {
    // The base class describes its own fields first; leaving this out would drop them from the
    // description.
    SimpleView::Describe(d);
    d.Field("moneyIndicatorShopButton", moneyIndicatorShopButton)
        .Field("moneyIndicatorAnimator", moneyIndicatorAnimator)
        .Field("levelIndicator", levelIndicator)
        .Field("medKitCount", medKitCount)
        .Field("currentLevelText", currentLevelText)
        .Field("nextLevelText", nextLevelText)
        .Field("bulletIndicator", bulletIndicator)
        .Field("moneyIndicator", moneyIndicator)
        .Field("enemyCountText", enemyCountText)
        .Field("tipText", tipText)
        .Field("settingsButton", settingsButton)
        .Field("fpsOpenButton", fpsOpenButton)
        .Field("buletView", buletView)
        .Field("reloadingPanel", reloadingPanel)
        .Field("panel", panel)
        .Field("bottomMenuBar", bottomMenuBar)
        .Field("rightTouchLine", rightTouchLine)
        .Field("leftTouchLine", leftTouchLine)
        .Field("damageEffect", damageEffect)
        .Field("playerHealthBarSlider", playerHealthBarSlider)
        .Field("playerHealthBarWhite", playerHealthBarWhite)
        .Field("useMedKitButton", useMedKitButton)
        .Field("medkitGetWithAddObject", medkitGetWithAddObject)
        .Field("changeWeapon", changeWeapon)
        .Field("pistolChangeImage", pistolChangeImage)
        .Field("sniperChangeImage", sniperChangeImage)
        .Field("topBarRoot", topBarRoot)
        .Field("topBarSettingButton", topBarSettingButton)
        .Field("goldIndicator", goldIndicator)
        .Field("mMoneyIndicator", mMoneyIndicator)
        .Field("ticketCountIndicator", ticketCountIndicator)
        .Field("moneyObject", moneyObject)
        .Field("goldObject", goldObject)
        .Field("ticketObject", ticketObject)
        .Field("moneyButton", moneyButton)
        .Field("goldButton", goldButton)
        .Field("characterLifeBarFaceBackground", characterLifeBarFaceBackground)
        .Field("lowHealthDarker", lowHealthDarker)
        .Field("heartBeat", heartBeat);
}

// ---- model ----------------------------------------------------------------------------

TopBarModel::TopBarModel() {
    // The model reaches the widgets through this link. Without a registry it stays empty, and the
    // methods below that need the view return early.
    if (const auto& registry = Bindmere::Core::UIModule::Instance())
        _viewModel = registry->Get<TopBarViewModel>();
}

// Copies the owned amounts into the three counters. A kind missing from the list leaves its
// counter at the old value, and no resources manager leaves all three alone.
void TopBarModel::SetCounters(bool reportUnknown) {
    const auto& resources = Managers::ResourcesManager::Instance();
    if (!resources) return;
    for (const auto& [kind, count] : resources->ResourcesList) {
        switch (kind) {
            case Resources_Enum::Money:
                EMoney.SetValue(count);
                break;
            case Resources_Enum::Gold:
                EGold.SetValue(count);
                break;
            case Resources_Enum::Ticket:
                ETicket.SetValue(count);
                break;
            // These kinds have no counter on the bar. They are named so that they don't reach the
            // default branch and get logged as unknown.
            case Resources_Enum::FighterBagde:
            case Resources_Enum::WeaponPart:
            case Resources_Enum::Plaster:
                break;
            default:
                if (reportUnknown)
                    engine::LogError("Bilinmeyen kaynak tipi: " + engine::EnumToString(kind));
        }
    }
}

void TopBarModel::UpdateTopBar() {
    SetCounters(false);
}

// Ignores which kind changed and rereads the whole list, so the counters match the manager's
// amounts even if an earlier change was missed. Unlike UpdateTopBar, it logs kinds it doesn't
// know.
void TopBarModel::ResourceUpgradeValues(Resources_Enum /*kind*/, int /*value*/) {
    SetCounters(true);
}

// Passes false for a popup opened from inside a level; OpenSettingsFromTopbar passes true. Until
// the settings screen is initialised, the press does nothing.
void TopBarModel::OpenSettingsPopup() {
    if (const auto settings = SettingsViewModel::Registered(); settings && settings->Initialized())
        settings->Model().OpenPopup(false);
}

void TopBarModel::GetCharacterHealthBarColor() {
    if (!_viewModel) return;
    const auto& face = _viewModel->View()->characterLifeBarFaceBackground;
    if (!face) return;
    // Grey while no character is equipped (a saved key naming none).
    const auto& characters = CharacterUpgradeManager::Instance();
    const auto& active = characters ? characters->ActiveCharacter : nullptr;
    face->SetColor(active ? active->Color() : engine::Color::gray());
}

// Compares the player's health with the limit and turns the dark overlay and heartbeat on or off.
// It must be called again when health changes, since Update advances the pulse but doesn't recheck
// health.
void TopBarModel::CheckLowHealthDarkerEffect() {
    if (!_viewModel) return;
    const auto& player = Controller::PlayerController::Instance();
    if (!player) return;
    auto& vm = *_viewModel;
    // The default stands in for a maximum of zero or less, which keeps the division below valid.
    const int max =
        player->MaxHealth() > 0 ? player->MaxHealth() : TopBarViewModel::DefaultCharacterHealth;
    // Both sides are cast to float because integer division would give 0 for any health below the
    // maximum.
    const float r = static_cast<float>(player->Health) / static_cast<float>(max);
    if (r > vm.HealthLimitRatio) {
        CloseLowHealthAnimation();
        return;
    }
    const auto& view = *vm.View();
    if (view.lowHealthDarker) view.lowHealthDarker->gameObject()->SetActive(true);
    vm.EnableLowHealthDarkerAnimation = true;
    // Grows from 0 at the limit to 1 at no health. With a limit of 0.4 and health 10 of 100, r is
    // 0.1 and k is 0.3 / 0.4 = 0.75.
    const float k = (vm.HealthLimitRatio - r) / vm.HealthLimitRatio;
    if (view.heartBeat) {
        // Starts the sound just once, so repeated calls during low health change its volume
        // without restarting the beat.
        if (!view.heartBeat->isPlaying()) {
            if (const auto& audio = Managers::AudioManager::Instance())
                audio->Play(view.heartBeat);
            else
                view.heartBeat->Play();
        }
        view.heartBeat->SetVolume(k);
    }
    // The pulse's peak alpha: with MaxAlpha 0.8 and k 0.75 the overlay swings between 0 and 0.6.
    lowHealthRatio = vm.MaxAlpha * k;
}

void TopBarModel::CloseLowHealthAnimation() {
    if (!_viewModel) return;
    const auto& view = *_viewModel->View();
    if (view.lowHealthDarker) view.lowHealthDarker->gameObject()->SetActive(false);
    _viewModel->EnableLowHealthDarkerAnimation = false;
    if (view.heartBeat) {
        if (const auto& audio = Managers::AudioManager::Instance())
            audio->Stop(view.heartBeat);
        else
            view.heartBeat->Stop();
    }
    // The next warning then starts from a clear overlay, as the sine of 0 is 0.
    sinValue = 0.0f;
}

// Advances the overlay's pulse by one frame. The angle is in degrees and the absolute sine repeats
// every 180 of them, so Frequency is the number of pulses a second: at 2, half a second adds 180
// degrees, one full fade in and out.
void TopBarModel::LowHealthDarkerAnimation() {
    if (!_viewModel) return;
    sinValue += engine::Time::deltaTime() * _viewModel->Frequency * 180.0f;
    // The factor 0.017453292 is pi / 180, which turns the degrees into the radians that std::sin
    // takes.
    SetAlpha(_viewModel->View()->lowHealthDarker,
             std::fabs(lowHealthRatio * std::sin(sinValue * 0.017453292f)));
}

// ---- view model: lifecycle --------------------------------------------------------------

void TopBarViewModel::Awake() {
    // The model exists only once the screens are initialised, so the handler
    // asks for it when a change arrives rather than at creation.
    if (!subscribedToResources_) {
        // The event belongs to the manager's class and can outlast this screen, so the handler
        // holds a link rather than a bare this pointer. The flag keeps a second Awake from
        // subscribing twice.
        Managers::ResourcesManager::ResourceUpgraded() +=
            [link = Screens::ViewModelLink<TopBarViewModel>(engine::RefTo(this))](
                Resources_Enum kind, int value) {
                const auto self = link.Get();
                // A change that arrives before the model exists is dropped here.
                if (self && self->Initialized()) self->Model().ResourceUpgradeValues(kind, value);
            };
        subscribedToResources_ = true;
    }
    // Registers the heartbeat with the audio manager, through which the model later plays and
    // stops it.
    if (View() && View()->heartBeat)
        if (const auto& audio = Managers::AudioManager::Instance())
            audio->Register(View()->heartBeat);
}

void TopBarViewModel::Update() {
    if (EnableLowHealthDarkerAnimation && Initialized()) Model().LowHealthDarkerAnimation();
}

// Connects the widgets to the model. The number animators are created before the subscriptions,
// because Counter drops a value that arrives while its animator is missing. What is added here
// must also be removed in Unbind.
void TopBarViewModel::Bind() {
    auto& view = *View();
    if (view.panel) {
        // Keep the HUD's top panel clear of the notch and the status bar.
        const float unsafeTop =
            static_cast<float>(engine::Screen::height()) - engine::Screen::safeArea().yMax();
        // Lowers the panel's top edge by the unsafe strip: on a screen 2400 high whose safe area
        // ends at 2300, the offset drops by 100.
        auto offset = view.panel->offsetMax();
        offset.y -= unsafeTop;
        view.panel->SetOffsetMax(offset);
    }
    moneyAnimator.emplace(view.moneyIndicator, 1.75f, [](int v) { return CountText("{0:n0}", v); });
    // The plus sign is part of the format, so 1250 shows as "+1,250" in English; gold does the
    // same, while tickets and the level money show the bare number.
    EmoneyAnimator.emplace(view.mMoneyIndicator, 1.5f,
                           [](int v) { return CountText("+{0:n0}", v); });
    EticketAnimator.emplace(view.ticketCountIndicator, 1.5f,
                            [](int v) { return CountText("{0:n0}", v); });
    EgoldAnimator.emplace(view.goldIndicator, 1.5f, [](int v) { return CountText("+{0:n0}", v); });
    ButtonListener(view.moneyButton.get(), &TopBarViewModel::GoToStore, true);
    ButtonListener(view.goldButton.get(), &TopBarViewModel::GoToStore, true);
    InitializeMedKitButton();
    Subscriptions(true);
    if (view.leftTouchLine) view.leftTouchLine->SetActive(Model().LeftTouchLine.Value());
    Buttons(true);
    Model().DamageEffect.Subscribe(
        engine::Bind<void(bool, bool)>(this, &TopBarViewModel::DamageEffect));
    ButtonListener(ButtonOn(view.useMedKitButton), &TopBarViewModel::UseMedKit, true);
}

// Mirrors Bind, naming the same buttons, subjects and handlers. A listener added there but not
// removed here would stay attached after the screen is unbound.
void TopBarViewModel::Unbind() {
    auto& view = *View();
    ButtonListener(view.moneyButton.get(), &TopBarViewModel::GoToStore, false);
    ButtonListener(view.goldButton.get(), &TopBarViewModel::GoToStore, false);
    Subscriptions(false);
    Buttons(false);
    Model().DamageEffect.Unsubscribe(
        engine::Bind<void(bool, bool)>(this, &TopBarViewModel::DamageEffect));
    ButtonListener(ButtonOn(view.useMedKitButton), &TopBarViewModel::UseMedKit, false);
}

// One list serves both directions, so joining and leaving can't drift apart. Removal builds the
// handler anew from the same object and method, so the pair given here must be the one that was
// subscribed.
void TopBarViewModel::Subscriptions(bool subscribe) {
    auto& m = Model();
    const auto ints = [&](Utilities::Subject<int>& subject, void (TopBarViewModel::*h)(bool, int)) {
        const auto handler = engine::Bind<void(bool, int)>(this, h);
        subscribe ? subject.Subscribe(handler) : subject.Unsubscribe(handler);
    };
    const auto flags = [&](Utilities::Subject<bool>& subject,
                           void (TopBarViewModel::*h)(bool, bool)) {
        const auto handler = engine::Bind<void(bool, bool)>(this, h);
        subscribe ? subject.Subscribe(handler) : subject.Unsubscribe(handler);
    };
    ints(m.Money, &TopBarViewModel::OnMoneyChanged);
    ints(m.EMoney, &TopBarViewModel::OnEMoneyChanged);
    ints(m.EGold, &TopBarViewModel::OnEGoldChanged);
    ints(m.ETicket, &TopBarViewModel::OnETicketChanged);
    ints(m.Level, &TopBarViewModel::OnLevelChanged);
    flags(m.ShowMoney, &TopBarViewModel::OnShowMoneyChanged);
    flags(m.SettingsButtonState, &TopBarViewModel::OnSettingsButtonStateChanged);
    flags(m.LevelIndicatorVisible, &TopBarViewModel::OnLevelIndicatorVisibleChanged);
    // Both touch lines share a handler, which rereads the two values from the model.
    flags(m.RightTouchLine, &TopBarViewModel::TouchLine);
    flags(m.LeftTouchLine, &TopBarViewModel::TouchLine);
}

// Adds or removes the button listeners by the same list, as Subscriptions does for the subjects.
void TopBarViewModel::Buttons(bool add) {
    auto& view = *View();
    // The model's handlers go through the view model, which outlives the bind.
    ButtonListener(ButtonOn(view.settingsButton), &TopBarViewModel::OpenSettingsInLevel, add);
    ButtonListener(view.topBarSettingButton.get(), &TopBarViewModel::OpenSettingsFromTopbar, add);
    ButtonListener(ButtonOn(view.fpsOpenButton), &TopBarViewModel::FpsOpen, add);
    ButtonListener(ButtonOn(view.changeWeapon), &TopBarViewModel::ChangeWeapon, add);
    ButtonListener(view.moneyIndicatorShopButton.get(), &TopBarViewModel::ToggleMoney, add);
}

// A scene may leave a button out: a null one is skipped, so callers can pass the result of
// ButtonOn unchecked.
void TopBarViewModel::ButtonListener(engine::ui::Button* button, void (TopBarViewModel::*handler)(),
                                     bool add) {
    if (!button) return;
    const auto listener = engine::Bind<void()>(this, handler);
    if (add)
        button->onClick().AddListener(listener);
    else
        button->onClick().RemoveListener(listener);
}

// Returns a plain pointer that the caller doesn't own, or null when the object is empty or carries
// no button.
engine::ui::Button* TopBarViewModel::ButtonOn(const engine::Ref<engine::GameObject>& object) const {
    if (!object) return nullptr;
    return object->GetComponent<engine::ui::Button>().get();
}

void TopBarViewModel::Describe(engine::Describer& d) {
    ViewModel::Describe(d);
    d.Field("HealthLimitRatio", HealthLimitRatio)
        .Field("Frequency", Frequency)
        .Field("MaxAlpha", MaxAlpha)
        .Field("EnableLowHealthDarkerAnimation", EnableLowHealthDarkerAnimation);
}

// ---- view model: observable handlers --------------------------------------------------

void TopBarViewModel::Counter(std::optional<NumberAnimator>& animator, bool initial, int value) {
    // The initial value is handed over as a starting point and later ones as updates, so that a
    // counter need not run up from zero when the screen binds.
    if (!animator) return;
    if (initial)
        animator->InitializeValue(value);
    else
        animator->UpdateValue(value);
}

void TopBarViewModel::OnMoneyChanged(bool initial, int value) {
    Counter(moneyAnimator, initial, value);
}
void TopBarViewModel::OnEMoneyChanged(bool initial, int value) {
    Counter(EmoneyAnimator, initial, value);
}
void TopBarViewModel::OnEGoldChanged(bool initial, int value) {
    Counter(EgoldAnimator, initial, value);
}
void TopBarViewModel::OnETicketChanged(bool initial, int value) {
    Counter(EticketAnimator, initial, value);
}

// Builds text such as "LEVEL 12": the word is looked up in the player's language, put in capitals
// by that culture's rules and trimmed, so blanks can't widen the gap before the number.
void TopBarViewModel::OnLevelChanged(bool /*initial*/, int value) {
    const auto& text = View()->levelIndicator;
    if (!text) return;
    const auto& culture = engine::Culture::Current();
    const std::string word = LocalizationManager::Text("Level");
    text->SetText(foundation::Format("{0} {1}", Trimmed(culture.ToUpper(word)), value));
}

void TopBarViewModel::OnShowMoneyChanged(bool initial, bool value) {
    const auto& animator = View()->moneyIndicatorAnimator;
    if (!animator) return;
    // The hashes are computed on the first call and kept, as the names never change.
    static const std::int32_t reset = engine::Animator::StringToHash("reset");
    static const std::int32_t open = engine::Animator::StringToHash("open");
    // The reset trigger goes first, and the open flag then sets the state that is wanted.
    if (initial) animator->SetTrigger(reset);
    animator->SetBool(open, value);
}

// Shows or hides the settings button and the shop button's parent together, so whatever else sits
// under that parent goes with it.
void TopBarViewModel::OnSettingsButtonStateChanged(bool /*initial*/, bool value) {
    auto& view = *View();
    ShowHud(view.settingsButton, value);
    if (view.moneyIndicatorShopButton)
        if (auto* parent = view.moneyIndicatorShopButton->transform().parent())
            parent->gameObject()->SetActive(value);
    // Money visibility follows the settings button. This write passes through the subject, so
    // OnShowMoneyChanged moves the animator.
    Model().ShowMoney.SetValue(value);
}

void TopBarViewModel::OnLevelIndicatorVisibleChanged(bool /*initial*/, bool value) {
    if (const auto& text = View()->levelIndicator) text->gameObject()->SetActive(value);
}

// The arguments are ignored because they don't tell which of the two lines changed; applying both
// current values is right in either case.
void TopBarViewModel::TouchLine(bool /*initial*/, bool /*value*/) {
    auto& view = *View();
    ShowHud(view.rightTouchLine, Model().RightTouchLine.Value());
    ShowHud(view.leftTouchLine, Model().LeftTouchLine.Value());
}

// Flashes the damage image, jumping to alpha 0.7 and fading to 0 within 0.4 seconds. A false value
// is ignored and leaves a running fade to finish.
void TopBarViewModel::DamageEffect(bool /*initial*/, bool value) {
    const auto& image = View()->damageEffect;
    if (!value || !image) return;
    // A fade left from an earlier hit would go on writing the alpha against the new one, so it is
    // ended first.
    engine::Tweens::Kill(*image);
    image->SetColor({1.0f, 1.0f, 1.0f, 0.7f});
    // Game time: the flash stops while a popup pauses the game.
    engine::Tweens::To([image] { return image ? image->color().a : 0.0f; },
                       [image](const float& a) { SetAlpha(image, a); }, 0.0f, 0.4f)
        ->SetTarget(*image);
}

// ---- view model: buttons ----------------------------------------------------------------

void TopBarViewModel::OpenSettingsInLevel() {
    Model().OpenSettingsPopup();
}
void TopBarViewModel::ToggleMoney() {
    Model().OpenShop();
}

// Opens the store unless its content is already showing, then scrolls it to a fixed position. The
// scroll happens in both cases, so a press inside the store still moves the list.
void TopBarViewModel::GoToStore() {
    const auto store = StoreViewModel::Registered();
    const auto view = store ? store->View() : engine::Ref<Store_View>();
    const bool shown = view && view->contentRoot() && view->contentRoot()->activeInHierarchy();
    if (!shown)
        if (const auto& menu = BottomMenuController::Instance()) menu->OnButtonClick(0);
    if (view) view->ScrollContentTo(1490.0f);
}

void TopBarViewModel::OpenSettingsFromTopbar() {
    if (const auto settings = SettingsViewModel::Registered(); settings && settings->Initialized())
        settings->Model().OpenPopup(true);
}

void TopBarViewModel::FpsOpen() {
    // The player supplies the routine, but it is started on this view model.
    if (const auto& player = Controller::PlayerController::Instance())
        StartRoutine(player->FPSOpen());
}

// Swaps between pistol and sniper, then updates the animation, icons, sound and bullet count in
// turn. Each later part is skipped when what it needs is missing, but the swap itself stands.
void TopBarViewModel::ChangeWeapon() {
    using Enumerations::CoverWeapon;
    auto& view = *View();
    // Comes before the player check, so the button is hidden even when there is no player.
    ShowHud(view.fpsOpenButton, false);
    const auto& player = Controller::PlayerController::Instance();
    if (!player) return;
    // Any weapon other than the pistol leads back to the pistol; the pistol leads to the sniper.
    const CoverWeapon next =
        player->CurrentWeapon != CoverWeapon::Pistol ? CoverWeapon::Pistol : CoverWeapon::Sniper;
    player->CurrentWeapon = next;
    const char* swap = next == CoverWeapon::Pistol ? "SwapToPistol" : "SwapToSniper";
    if (player->_animationController)
        player->_animationController->AnyStateAnimControl(swap, swap, false);
    // The icon shown is that of the weapon not in hand, which is the one the next press brings.
    ShowHud(view.pistolChangeImage, next == CoverWeapon::Sniper);
    ShowHud(view.sniperChangeImage, next == CoverWeapon::Pistol);
    if (const auto& sounds = Managers::HitSfxManager::Instance(); sounds && player->Pistol)
        sounds->RequestSound(Managers::HitObjectType::SwapWeapon, &player->Pistol->transform(),
                             player->Pistol->transform().position(), 0.5f, 0.03f);
    if (!view.bulletIndicator) return;
    const auto& upgrades = WeaponUpgradeManager::Instance();
    const auto weapon = upgrades ? upgrades->TakeEquipedWeaponData(next) : nullptr;
    if (!weapon) return;
    // Each weapon keeps its own shot count, so swapping doesn't refill it: a capacity of 15 with 4
    // shots spent shows "x11".
    const int spent =
        weapon->Type != CoverWeapon::Sniper ? player->PistolShootCount : player->SniperShootCount;
    view.bulletIndicator->SetText("x" + std::to_string(weapon->Capacity() - spent));
}

// With no kit left the press goes to the ad route, and otherwise uses one. A missing equipment
// manager counts as none.
void TopBarViewModel::UseMedKit() {
    const auto& equipment = Managers::EquipmentManager::Instance();
    const int count = equipment ? equipment->GetCount(Managers::Equipments_Enum::MedKit) : 0;
    if (const auto& player = Controller::PlayerController::Instance()) {
        if (count <= 0)
            player->UseMedkitWithAd();
        else
            player->UseMedKit();
    }
    // Reads the count again, since using a kit may have changed it.
    InitializeMedKitButton();
}

void TopBarViewModel::InitializeMedKitButton() {
    auto& view = *View();
    const auto& equipment = Managers::EquipmentManager::Instance();
    const int count = equipment ? equipment->GetCount(Managers::Equipments_Enum::MedKit) : 0;
    if (view.medKitCount) view.medKitCount->SetText(std::to_string(count));
    // The button stays usable at zero, because UseMedKit then offers the ad, which the object
    // below announces.
    if (auto* button = ButtonOn(view.useMedKitButton)) button->SetInteractable(true);
    ShowHud(view.medkitGetWithAddObject, count <= 0);
}

// ---- what the flow shows ------------------------------------------------------------------

namespace {

// Gives the bar only once it is initialised, and an empty reference otherwise, so the callers
// below can use its model straight after one check.
engine::Ref<TopBarViewModel> RegisteredTopBar() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    if (!registry) return {};
    const auto topBar = registry->template Get<TopBarViewModel>();
    return topBar && topBar->Initialized() ? topBar : engine::Ref<TopBarViewModel>();
}

int CoinsOwned() {
    const auto& inventory = Managers::InventoryManager::Instance();
    return inventory ? inventory->GetCoin() : 0;
}

}  // namespace

// Fills in coins and level before opening, so the bar has current values when it appears.
void TopBarViewModel::OpenAtGameStart() {
    const auto topBar = RegisteredTopBar();
    if (!topBar) return;
    auto& model = topBar->Model();
    model.Money.SetValue(CoinsOwned());
    // The stored index is one behind the number shown: a last played level of 4 reads as 5.
    model.Level.SetValue(PlayerData::LastPlayedLevel() + 1);
    model.LevelIndicatorVisible.SetValue(true);
    topBar->Open({});
}

// Map layout: money, the bottom menu and the top bar's root are shown and the level text hidden.
// ShowLevelBar reverses the menu, root and level text but leaves ShowMoney as it was.
void TopBarViewModel::ShowMapBar() {
    const auto topBar = RegisteredTopBar();
    if (!topBar) return;
    auto& view = *topBar->View();
    topBar->Model().ShowMoney.SetValue(true);
    ShowHud(view.bottomMenuBar, true);
    ShowHud(view.topBarRoot, true);
    if (view.topBarSettingButton) view.topBarSettingButton->gameObject()->SetActive(true);
    topBar->Model().LevelIndicatorVisible.SetValue(false);
}

// Level layout. The text is made visible and set back to white, so a colour given to it elsewhere
// doesn't carry over into this level.
void TopBarViewModel::ShowLevelBar() {
    const auto topBar = RegisteredTopBar();
    if (!topBar) return;
    auto& view = *topBar->View();
    auto& model = topBar->Model();
    model.LevelIndicatorVisible.SetValue(true);
    model.Level.SetValue(PlayerData::LastPlayedLevel() + 1);
    if (view.levelIndicator) view.levelIndicator->SetColor(engine::Color::white());
    ShowHud(view.bottomMenuBar, false);
    ShowHud(view.topBarRoot, false);
    topBar->Open({});  // an open bar ignores this
}

// Coins go to the Money subject; the EMoney counter is fed separately from the resources list.
void TopBarViewModel::ShowCoins() {
    if (const auto topBar = RegisteredTopBar()) topBar->Model().Money.SetValue(CoinsOwned());
}

void TopBarViewModel::SetShowMoney(bool show) {
    if (const auto topBar = RegisteredTopBar()) topBar->Model().ShowMoney.SetValue(show);
}

// Changes whether the settings button reacts to presses, not whether it is visible;
// OnSettingsButtonStateChanged handles the latter.
void TopBarViewModel::SetSettingsInteractable(bool interactable) {
    const auto topBar = RegisteredTopBar();
    if (!topBar) return;
    if (auto* button = topBar->ButtonOn(topBar->View()->settingsButton))
        button->SetInteractable(interactable);
}

// ---- lookups ------------------------------------------------------------------------------

engine::Ref<TopBarView> TopBarViewModel::FindView() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    if (!registry) return {};
    const auto topBar = registry->template Get<TopBarViewModel>();
    return topBar ? topBar->View() : engine::Ref<TopBarView>();
}

// Returns null until the bar is initialised. The view model keeps ownership, so look the pointer
// up when needed rather than storing it.
TopBarModel* TopBarViewModel::FindModel() {
    const auto& registry = Bindmere::Core::UIModule::Instance();
    if (!registry) return nullptr;
    const auto topBar = registry->template Get<TopBarViewModel>();
    return topBar && topBar->Initialized() ? &topBar->Model() : nullptr;
}
