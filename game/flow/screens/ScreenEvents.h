#pragma once
// What the level-flow screens share: their custom analytics events to the
// cloud-analytics back-end (dropped when none is registered) with the level
// number the player sees, and a real-time delay hosted on a screen's own
// object (it ends with the object). Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Exceptions.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Value.h"

namespace Screens {

/// A model's link back to its view model. The view model owns the model, so
/// the link must not keep the view model alive (that would be a cycle).
template <class T>
class ViewModelLink {
public:
    ViewModelLink() = default;
    ViewModelLink(const engine::Ref<T>& viewModel) : weak_(viewModel.shared()) {}

    /// The view model, or none once it is gone.
    [[nodiscard]] engine::Ref<T> Get() const { return engine::Ref<T>(weak_.lock()); }
    explicit operator bool() const { return static_cast<bool>(Get()); }
    /// The owner keeps the view model alive while its model runs.
    T* operator->() const { return &**this; }
    T& operator*() const {
        const auto live = weak_.lock();
        if (!live) throw engine::NullReferenceException("The screen's view model is gone.");
        return *live;
    }

private:
    std::weak_ptr<T> weak_;
};

using EventParameters = engine::OrderedMap<std::string, engine::Value>;

/// Sends a custom event through the cloud-analytics back-end.
void SendCloudEvent(const std::string& name, const EventParameters& parameters);
/// Whether a rewarded video is loaded now (what a screen's ad offer follows).
[[nodiscard]] bool RewardedVideoLoaded();
/// The "Level_Name" parameter: the completed-level count + 1, as an integer.
[[nodiscard]] engine::Value LevelNameNumber();
/// Runs `action` (when set) after `seconds` of real time, on `host`'s object.
void DoDelayed(engine::Component& host, float seconds, std::function<void()> action);

/// A screen destroyed while open drops its bindings (they point back at it).
template <class TViewModel>
void UnbindIfOpen(TViewModel& viewModel) {
    if (viewModel.Initialized() && viewModel.View().get() && viewModel.View().get()->IsActive())
        viewModel.Unbind();
}

/// Adds or removes one click handler of a button that may be absent.
template <class TButton>
void Wire(const engine::Ref<TButton>& button, const engine::Delegate<void()>& handler, bool add) {
    if (!button) return;
    if (add)
        button->onClick().AddListener(handler);
    else
        button->onClick().RemoveListener(handler);
}

/// Adds or removes one change handler of a switch that may be absent.
template <class TToggle>
void WireToggle(const engine::Ref<TToggle>& toggle, const engine::Delegate<void(bool)>& handler,
                bool add) {
    if (!toggle) return;
    if (add)
        toggle->StateChanged().Add(handler);
    else
        toggle->StateChanged().Remove(handler);
}

}  // namespace Screens
