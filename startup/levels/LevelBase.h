#pragma once
// A level the level utility can make current: Load and Unload take the
// completion (stored as Loaded / UnLoaded, called by the level kind once it
// is done) and a "started" notice called at once. The plain base only stores
// and notifies: it never reports loaded by itself.

#include <functional>

namespace QuorvaleGames::GameUtilities::Models {

class LevelBase {
public:
    using Callback = std::function<void()>;

    virtual ~LevelBase() = default;

    /// Stores `onLoaded` as Loaded and calls `onLoading` when given.
    virtual void Load(Callback onLoaded, const Callback& onLoading);
    /// Stores `unLoaded` as UnLoaded and calls `unLoading` when given.
    virtual void Unload(Callback unLoaded, const Callback& unLoading);

    Callback Loaded;
    Callback UnLoaded;

protected:
    /// Calls a copy: the callback may end the level and free the stored one.
    static void Report(const Callback& callback) {
        if (auto copy = callback) copy();
    }
};

}  // namespace QuorvaleGames::GameUtilities::Models
