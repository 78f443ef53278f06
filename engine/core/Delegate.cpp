/*
 * Hashes a delegate's identity so that equal identities hash alike, and hands out the ids that
 * tell one lambda from another.
 */
#include "engine/core/Delegate.h"

#include <functional>
#include <string_view>

namespace engine {

std::size_t DelegateIdentity::Hash() const {
    const std::string_view bytes(reinterpret_cast<const char*>(method.data()), method.size());
    std::size_t h = std::hash<const void*>{}(object);
    h ^= std::hash<std::string_view>{}(bytes) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= std::hash<std::uint64_t>{}(lambdaId) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t DelegateIdentity::NextLambdaId() {
    // Starts at 1, because 0 is the id a member handler keeps.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
