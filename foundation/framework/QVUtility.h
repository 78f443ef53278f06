#pragma once
// Helpers shared by the module framework.

#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/TypeName.h"

namespace QuorvaleGames::Rigwright {

class QVUtility {
public:
    /// The packaged asset "Config/" + T's short type name (no namespace), or
    /// null when there is none (looked up again on the next call).
    template <class T>
    [[nodiscard]] static std::shared_ptr<T> LoadConfig() {
        return engine::Resources::Load<T>("Config/" + engine::TypeName<T>());
    }
};

}  // namespace QuorvaleGames::Rigwright
