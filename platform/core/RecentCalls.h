#pragma once
// What a stand-in records of the calls it was handed, for tests to read back.
// Only the recent calls are kept, so a long run's memory stays flat: at least
// the newest `Keep`, never more than twice as many (the older half goes at
// once, so recording stays cheap). Not thread-safe: the owner guards it.

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

template <class Call, std::size_t Keep = 256>
class RecentCalls {
public:
    static_assert(Keep > 0);

    void Add(Call call) {
        if (calls_.size() == 2 * Keep)
            calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(Keep));
        calls_.push_back(std::move(call));
    }
    void Clear() { calls_.clear(); }

    /// Oldest first; the newest is last.
    [[nodiscard]] const std::vector<Call>& Calls() const { return calls_; }

    /// The most calls ever held.
    static constexpr std::size_t Capacity = 2 * Keep;

private:
    std::vector<Call> calls_;
};

}  // namespace platform
