#pragma once
// SceneMemo<T>: answers an object works out from the scene's structure (which
// objects are its parents, which components they hold), remembered until the
// scene changes: the scene version moves on with every change that can alter
// such an answer (see SceneIndex.h), and the first ask after one works them
// out again. Raw pointers to objects may be kept in `T`, since an object is
// only freed after a change. A copy starts empty, as it belongs to another
// object. Main thread only.

#include <cstdint>
#include <utility>

#include "engine/core/SceneIndex.h"

namespace engine {

template <class T>
class SceneMemo {
public:
    SceneMemo() = default;
    SceneMemo(const SceneMemo&) {}
    SceneMemo& operator=(const SceneMemo&) {
        at_ = 0;
        return *this;
    }

    /// The remembered answers, made by `work()` when the scene has changed since.
    template <class Work>
    [[nodiscard]] const T& Get(Work&& work) const {
        const std::uint64_t now = detail::SceneVersion();
        if (at_ != now) {
            value_ = std::forward<Work>(work)();
            at_ = now;
        }
        return value_;
    }

private:
    mutable std::uint64_t at_ = 0;  // the version is never 0
    mutable T value_{};
};

}  // namespace engine
