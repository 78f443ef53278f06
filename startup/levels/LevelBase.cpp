/*
 * Stores each completion callback before giving the started notice, so a notice that ends the
 * operation at once finds it set.
 */
#include "startup/levels/LevelBase.h"

#include <utility>

namespace QuorvaleGames::GameUtilities::Models {

void LevelBase::Load(Callback onLoaded, const Callback& onLoading) {
    Loaded = std::move(onLoaded);
    if (onLoading) onLoading();
}

void LevelBase::Unload(Callback unLoaded, const Callback& unLoading) {
    UnLoaded = std::move(unLoaded);
    if (unLoading) unLoading();
}

}  // namespace QuorvaleGames::GameUtilities::Models
