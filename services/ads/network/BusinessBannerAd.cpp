/*
 * Puts one banner in front of the ads module and, when a fast unit is configured, runs a start-up
 * phase before the multi banner takes over. Load starts that phase, which blocks the other ad
 * kinds through HoldOtherKinds. EndFastPhase, reached from the fast unit's Shown event or from the
 * timer, releases them, moves the event relay and repoints current_. Show keeps its tag so that
 * the switch can show the multi banner under it. Initialize should come before Load, since it
 * connects the current banner's events to this object.
 */
#include "services/ads/network/BusinessBannerAd.h"

#include "engine/core/Delegate.h"
#include "foundation/runtime/TimeoutManager.h"
#include "services/ads/core/Adhaven.h"
#include "services/ads/network/ApplovinMediationService.h"

namespace QuorvaleGames::AdhavenModule::Services::Applovin::Banners {

namespace {

using Rigwright::TimeoutManager;

const Utilities::ILog& Log() {
    return ApplovinMediationService::Instance().Logger();
}

// With no configuration this answers false, so nothing is shown unasked.
bool AutoShowBannerAfterLoad() {
    const auto config = Adhaven::Config();
    return config && config->AutoShowBannerAfterLoad;
}

// Starting and stopping the timer both build their callback here from the same object and method,
// so the stop names the same listener as the start.
TimeoutManager::Callback TimeoutHandler(BusinessBannerAd* self, void (BusinessBannerAd::*m)()) {
    return TimeoutManager::Callback(self, m);
}

}  // namespace

std::vector<std::shared_ptr<IAd>> BusinessBannerAd::ServiceKinds() {
    auto& service = ApplovinMediationService::Instance();
    const IMediationService& contract = service;
    std::vector<std::shared_ptr<IAd>> kinds{service.Interstitial(), service.RewardedVideo()};
    // The cast asks at run time whether the service also handles this kind. If it does not, a null
    // goes into the list, which HoldOtherKinds skips.
    const auto* appOpen = dynamic_cast<const IAppOpenAdHandler*>(&contract);
    kinds.push_back(appOpen ? appOpen->AppOpen() : nullptr);
    const auto* mrec = dynamic_cast<const IMrecAdHandler*>(&contract);
    kinds.push_back(mrec ? mrec->Mrec() : nullptr);
    return kinds;
}

BusinessBannerAd::BusinessBannerAd(OtherKinds otherKinds) : otherKinds_(std::move(otherKinds)) {
    const auto& config = AdapterConfig();
    defaultBanner_ = UnitBannerAd::New(config.BannerID());
    fastBanner_ = UnitBannerAd::New(config.FastBannerId());
    // The multi banner shares the fast and default objects instead of making its own, so a fast
    // unit loaded during the first phase is not lost at the switch.
    multiBanner_ = std::make_unique<MultipleBannerAd>(config.BannerAdUnitIds(),
                                                      std::vector{fastBanner_, defaultBanner_});
    if (config.UseFastBanner()) {
        // current_ is a plain pointer into one of the three banners owned by this object, so those
        // members must not be replaced while it points at them.
        current_ = fastBanner_.get();
        Log().Debug("[BANNERBUSINESS] Set FAST BANNER as current banner");
    } else {
        current_ = defaultBanner_.get();
        Log().Debug("[BANNERBUSINESS] Set DEFAULT BANNER as current banner");
    }
}

// ---- operations ----------------------------------------------------------------------

void BusinessBannerAd::Initialize() {
    Log().Debug("[BANNERBUSINESS] Initialize all banners");
    current_->Initialize();
    // The relay is connected after Initialize, so events the banner raises during that call are
    // not passed on.
    Relay(*current_);
    Log().Debug("[BANNERBUSINESS] Registered events to current banner");
}

void BusinessBannerAd::Load() {
    if (blockLoad_) {
        // A flag and not a count: three calls while blocked lead to one Load in UnblockLoad.
        loadRequested_ = true;
        return;
    }
    if (current_->IsLoading() || current_->IsLoaded()) return;
    if (current_ != fastBanner_.get()) {
        Log().Debug("[BANNERBUSINESS] Load request made! Current banner is not fast banner");
        return current_->Load();
    }
    StartFastPhase();
}

void BusinessBannerAd::StartFastPhase() {
    Log().Debug(
        "[BANNERBUSINESS] Load request made! Current banner is fast banner. Blocking loading of "
        "other ad types");
    // A reload after a failure goes to the fast unit again; the phase, its
    // holds, its Shown listener and its timer stay those of the first start.
    const bool first = !fastPhaseStarted_;
    fastPhaseStarted_ = true;
    // Subscribed ahead of the load so that an early Shown is not missed, and on the first start
    // only.
    if (first)
        fastBanner_->Shown += engine::Delegate<void()>(this, &BusinessBannerAd::EndFastPhase);
    fastBanner_->Load();
    if (!first) return;
    HoldOtherKinds(true);
    const float timeout = AdapterConfig().FastBannerTimeout();
    // Zero or a negative value means no timer, which leaves the fast unit's Shown as the one thing
    // that ends the phase.
    if (timeout <= 0) return;
    auto timeouts = TimeoutManager::Instance();
    if (!timeouts) return;  // quitting
    timeouts->CreateContext(FastBannerTimeoutContext, timeout);
    timeouts->StartListeningForTimeout(
        FastBannerTimeoutContext, TimeoutHandler(this, &BusinessBannerAd::OnFastBannerTimeout));
}

void BusinessBannerAd::OnFastBannerTimeout() {
    Log().Debug("[BANNERBUSINESS] Fast banner timeout! Continue normally");
    EndFastPhase();
}

void BusinessBannerAd::EndFastPhase() {
    // Both triggers are disconnected first, whichever of them fired, so the other does not call in
    // later.
    fastBanner_->Shown -= engine::Delegate<void()>(this, &BusinessBannerAd::EndFastPhase);
    if (auto timeouts = TimeoutManager::Instance())
        timeouts->StopListeningForTimeout(
            FastBannerTimeoutContext, TimeoutHandler(this, &BusinessBannerAd::OnFastBannerTimeout));
    // The flag is set before any of the work below, so a nested or second call stops here and the
    // switch happens once.
    if (fastPhaseEnded_) return;
    fastPhaseEnded_ = true;
    HoldOtherKinds(false);
    Log().Debug("[BANNERBUSINESS] Fast banner loaded or timed out, unblocking other ad types");
    Unrelay(*current_);
    // Logged before current_ changes, so the fast slot still reads True here.
    LogSlots("[BANNERBUSINESS] Unregister current banner");
    current_ = multiBanner_.get();
    Log().Debug("[BANNERBUSINESS] Switch to mutli banner");
    // Here the relay is connected before Initialize, so events from the multi banner's own
    // initialisation do reach the module.
    Relay(*current_);
    Log().Debug("[BANNERBUSINESS] Register multi banner");
    multiBanner_->Initialize();
    Log().Debug("[BANNERBUSINESS] Initialize multi banner");
    const auto& selected = multiBanner_->SelectedBanner();
    if (selected && selected->IsLoaded() && AutoShowBannerAfterLoad()) {
        multiBanner_->Show(adTag_);
    } else {
        // Remembers whether a banner was on screen at the switch. If the fast unit is showing, the
        // multi banner is shown once loaded even with auto-show off; after a time-out with nothing
        // showing and auto-show off, it waits for a Show call.
        showMultiBannerAfterFastBanner_ = fastBanner_->IsShowing();
        multiBanner_->Loaded +=
            engine::Delegate<void()>(this, &BusinessBannerAd::ShowAfterFastBanner);
    }
    // The Loaded handler is already attached at this point, so a load that finishes at once is
    // still noticed.
    multiBanner_->Load();
    Log().Debug("[BANNERBUSINESS] Multi banner load request.");
}

void BusinessBannerAd::ShowAfterFastBanner() {
    // Removes itself first, so only the first Loaded after the switch can show the banner; later
    // loads leave visibility alone.
    multiBanner_->Loaded -= engine::Delegate<void()>(this, &BusinessBannerAd::ShowAfterFastBanner);
    if (!showMultiBannerAfterFastBanner_ && !AutoShowBannerAfterLoad()) return;
    current_->Show(adTag_);
    LogSlots("[BANNERBUSINESS] Show current banner");
    showMultiBannerAfterFastBanner_ = false;
}

void BusinessBannerAd::HoldOtherKinds(bool hold) {
    // The list is fetched anew on each call, so it holds the objects that exist at that moment. An
    // empty function gives an empty list, and a null entry fails the cast and is skipped.
    for (const auto& kind : otherKinds_ ? otherKinds_() : std::vector<std::shared_ptr<IAd>>{}) {
        auto* blockable = dynamic_cast<Abstraction::IApplovinAd*>(kind.get());
        if (!blockable) continue;  // the app-open unit is never held back
        if (hold)
            blockable->BlockLoad();
        else
            blockable->UnblockLoad();
    }
}

void BusinessBannerAd::LogSlots(const char* lead) {
    const auto slot = [this](const IAdPartialScreen* banner) {
        return current_ == banner ? "True" : "False";
    };
    Log().Debug(std::string(lead) + " (fast: " + slot(fastBanner_.get()) + ", multi: " +
                slot(multiBanner_.get()) + ", default: " + slot(defaultBanner_.get()) + ")");
}

void BusinessBannerAd::Show(const AdTag& adTag) {
    Log().Debug("[BANNERBUSINESS] Request to show current banner with tag " + adTag.value_or(""));
    // The tag must be stored before the call below: showing the fast unit can raise Shown, which
    // runs EndFastPhase inside this call, and that may show the multi banner with adTag_.
    adTag_ = adTag;
    current_->Show(adTag);
}

void BusinessBannerAd::Hide() {
    Log().Debug("[BANNERBUSINESS] Request to hide current banner");
    current_->Hide();
}

void BusinessBannerAd::Destroy() {
    fastBanner_->Destroy();
    defaultBanner_->Destroy();
    multiBanner_->Destroy();
    // The relays go last, so relayed events raised by the current banner while it is destroyed
    // still get out. All three are dropped because current_ may have changed since Initialize.
    Unrelay(*fastBanner_);
    Unrelay(*multiBanner_);
    Unrelay(*defaultBanner_);
}

void BusinessBannerAd::Dispose() {
    fastBanner_->Dispose();
    defaultBanner_->Dispose();
    multiBanner_->Dispose();
    Unrelay(*fastBanner_);
    Unrelay(*multiBanner_);
    Unrelay(*defaultBanner_);
}

void BusinessBannerAd::BlockLoad() {
    blockLoad_ = true;
    Log().Debug(
        "[BANNERBUSINESS] Loading is blocked! Any load request will be carried out when "
        "unblocked");
}

void BusinessBannerAd::UnblockLoad() {
    blockLoad_ = false;
    Log().Debug("[BANNERBUSINESS] Loading is no longer blocked!");
    if (!loadRequested_) return;
    Log().Debug("[BANNERBUSINESS] Load was requested while blocked, load now...");
    // Both flags are cleared before Load: with blockLoad_ still set the call would only be noted
    // again, and a leftover request would be replayed at the next unblocking.
    loadRequested_ = false;
    Load();
}

}  // namespace QuorvaleGames::AdhavenModule::Services::Applovin::Banners
