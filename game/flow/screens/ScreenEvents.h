#pragma once
// What the level-flow screens share: their custom analytics events to the
// cloud-analytics back-end (dropped when none is registered) with the level
// number the player sees, and a real-time delay hosted on a screen's own
// object (it ends with the object). Main thread only.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Value.h"

namespace Screens {

using EventParameters = engine::OrderedMap<std::string, engine::Value>;

/// Sends a custom event through the cloud-analytics back-end.
void SendCloudEvent(const std::string& name, const EventParameters& parameters);
/// Whether a rewarded video is loaded now (what a screen's ad offer follows).
[[nodiscard]] bool RewardedVideoLoaded();
/// The "Level_Name" parameter: the completed-level count + 1, as an integer.
[[nodiscard]] engine::Value LevelNameNumber();
/// Runs `action` (when set) after `seconds` of real time, on `host`'s object.
void DoDelayed(engine::Component& host, float seconds, std::function<void()> action);

/// Adds or removes one click handler of a button that may be absent.
template <class TButton>
void Wire(const engine::Ref<TButton>& button, const engine::Delegate<void()>& handler, bool add) {
    if (!button) return;
    if (add)
        button->onClick().AddListener(handler);
    else
        button->onClick().RemoveListener(handler);
}

}  // namespace Screens
