#pragma once
// List helpers: a random element, and looped reads that run through a first
// list once and then loop over a second one. Empty lists give the element
// type's default value (none).

#include <vector>

#include "foundation/utilities/RandomIndex.h"

class ListExtensions {
public:
    template <class T>
    [[nodiscard]] static T Random(const std::vector<T>& list);
    /// The element at `index` modulo the count.
    template <class T>
    [[nodiscard]] static T GetLooped(const std::vector<T>& list, int index);
    /// `list[index]` on the first pass; past it, `loopedList` looped.
    template <class T>
    [[nodiscard]] static T GetLooped(const std::vector<T>& list, const std::vector<T>& loopedList,
                                     int index);
    /// `index` modulo the count of `list` (the index itself for an empty list).
    template <class T>
    [[nodiscard]] static int GetLoopedIndex(const std::vector<T>& list,
                                            const std::vector<T>& loopedList, int index);

private:
    /// Index modulo count, never negative.
    [[nodiscard]] static int Wrap(int index, int count) {
        const int r = index % count;
        return r < 0 ? r + count : r;
    }
};

// ---------------------------------------------------------------------------

template <class T>
T ListExtensions::Random(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<std::size_t>(Utilities::RandomIndex(static_cast<int>(list.size())))];
}

template <class T>
T ListExtensions::GetLooped(const std::vector<T>& list, int index) {
    if (list.empty()) return T{};
    return list[static_cast<std::size_t>(Wrap(index, static_cast<int>(list.size())))];
}

template <class T>
T ListExtensions::GetLooped(const std::vector<T>& list, const std::vector<T>& loopedList,
                            int index) {
    if (list.empty()) return T{};
    const int count = static_cast<int>(list.size());
    if (index >= 0 && index < count) return list[static_cast<std::size_t>(index)];
    // No caller loops over an empty second list; the first list loops then.
    if (loopedList.empty() || index < 0) return GetLooped(list, index);
    return loopedList[static_cast<std::size_t>(
        Wrap(index - count, static_cast<int>(loopedList.size())))];
}

template <class T>
int ListExtensions::GetLoopedIndex(const std::vector<T>& list, const std::vector<T>& /*loopedList*/,
                                   int index) {
    if (list.empty()) return index;
    return Wrap(index, static_cast<int>(list.size()));
}
