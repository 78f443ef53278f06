#pragma once
// The attribution id as the user id of the SDKs that the bridges start.

#include <functional>
#include <string>

namespace QuorvaleGames::Rigwright {

/// Calls `use` with the attribution id once the attribution back-end has
/// started with Initialized, when the id is not empty; never when it fails.
/// Main thread.
void WhenAttributionIdKnown(std::function<void(const std::string&)> use);

}  // namespace QuorvaleGames::Rigwright
