#pragma once

// Pairs where one side has no contact response (our triggers) only need to
// know whether the shapes overlap, never how deep: the default convex
// algorithm still solves the penetration depth for every overlapping pair,
// which for a trigger resting around a body costs more than the rest of the
// step. These pairs get an overlap test instead; all other pairs keep Bullet's
// own algorithms.

#include <memory>
#include <vector>

class btCollisionConfiguration;
class btCollisionDispatcher;
struct btCollisionAlgorithmCreateFunc;

namespace engine {

/// Owns the create functions it registers; keep it alive as long as the dispatcher.
class OverlapOnlyPairs {
public:
    /// Routes every convex-convex pair through the overlap test when either
    /// object has no contact response. Call once, after the dispatcher is built.
    OverlapOnlyPairs(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);
    ~OverlapOnlyPairs();
    OverlapOnlyPairs(const OverlapOnlyPairs&) = delete;
    OverlapOnlyPairs& operator=(const OverlapOnlyPairs&) = delete;

private:
    std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> funcs_;
};

}  // namespace engine
