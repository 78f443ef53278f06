#pragma once
// An insertion-ordered map, the stand-in for a C# Dictionary whose enumeration order the
// game relies on (.NET enumerates a dictionary without removals in insertion order).
// Lookups are hashed (O(1) average); iteration runs in insertion order; erasing keeps the
// order of the rest. Iterators and references stay valid until their element is erased.
// Not thread-safe.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <list>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/core/Exceptions.h"

namespace engine {

namespace detail {
/// Hash that lets std::string keys be looked up by std::string_view or const char*.
template <class K>
struct OrderedMapHash : std::hash<K> {};
template <>
struct OrderedMapHash<std::string> {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class K>
struct OrderedMapEqual : std::equal_to<K> {};
template <>
struct OrderedMapEqual<std::string> : std::equal_to<> {};
}  // namespace detail

template <class K, class V>
class OrderedMap {
    using Entries = std::list<std::pair<const K, V>>;

public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using iterator = typename Entries::iterator;
    using const_iterator = typename Entries::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> items) {
        for (const auto& item : items) insert_or_assign(item.first, item.second);
    }
    OrderedMap(const OrderedMap& other) : entries_(other.entries_) { Reindex(); }
    OrderedMap& operator=(const OrderedMap& other) {
        if (this != &other) {
            // The entries hold const keys, so the list cannot be assigned: copy and swap.
            Entries copy(other.entries_);
            entries_.swap(copy);
            Reindex();
        }
        return *this;
    }
    OrderedMap(OrderedMap&&) noexcept = default;
    OrderedMap& operator=(OrderedMap&&) noexcept = default;
    ~OrderedMap() = default;

    // --- Size and order --------------------------------------------------------------
    [[nodiscard]] size_t size() const { return entries_.size(); }
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // --- Lookup (K or, for string keys, anything viewable as a string) ------------------
    template <class Key>
    [[nodiscard]] iterator find(const Key& key) {
        auto it = index_.find(key);
        return it == index_.end() ? entries_.end() : it->second;
    }
    template <class Key>
    [[nodiscard]] const_iterator find(const Key& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? entries_.end() : const_iterator(it->second);
    }
    template <class Key>
    [[nodiscard]] bool contains(const Key& key) const {
        return index_.find(key) != index_.end();
    }
    /// Throws engine::KeyNotFoundException, with .NET's message, when the key is absent.
    template <class Key>
    [[nodiscard]] V& at(const Key& key) {
        auto it = find(key);
        if (it == end()) ThrowMissing(key);
        return it->second;
    }
    template <class Key>
    [[nodiscard]] const V& at(const Key& key) const {
        auto it = find(key);
        if (it == end()) ThrowMissing(key);
        return it->second;
    }
    /// Inserts a default value at the end when the key is absent.
    V& operator[](const K& key) { return try_emplace(key).first->second; }

    // --- Changes -----------------------------------------------------------------------
    /// A new key goes to the end; an existing key keeps its place and takes the value.
    template <class M>
    std::pair<iterator, bool> insert_or_assign(const K& key, M&& value) {
        auto [it, inserted] = try_emplace(key, std::forward<M>(value));
        if (!inserted) it->second = std::forward<M>(value);
        return {it, inserted};
    }
    template <class... Args>
    std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
        if (auto found = index_.find(key); found != index_.end()) return {found->second, false};
        entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        auto it = std::prev(entries_.end());
        try {
            index_.emplace(key, it);
        } catch (...) {
            entries_.pop_back();
            throw;
        }
        return {it, true};
    }
    /// Returns the number of elements removed (0 or 1).
    template <class Key>
    size_t erase(const Key& key) {
        auto found = index_.find(key);
        if (found == index_.end()) return 0;
        entries_.erase(found->second);
        index_.erase(found);
        return 1;
    }
    iterator erase(const_iterator pos) {
        index_.erase(index_.find(pos->first));
        return entries_.erase(pos);
    }
    void clear() {
        index_.clear();
        entries_.clear();
    }

private:
    void Reindex() {
        index_.clear();
        index_.reserve(entries_.size());
        for (auto it = entries_.begin(); it != entries_.end(); ++it) index_.emplace(it->first, it);
    }
    template <class Key>
    [[noreturn]] static void ThrowMissing(const Key& key) {
        if constexpr (std::is_convertible_v<const Key&, std::string_view>) {
            throw KeyNotFoundException("The given key '" + std::string(std::string_view(key)) +
                                       "' was not present in the dictionary.");
        } else {
            throw KeyNotFoundException("The given key was not present in the dictionary.");
        }
    }

    Entries entries_;
    std::unordered_map<K, iterator, detail::OrderedMapHash<K>, detail::OrderedMapEqual<K>> index_;
};

}  // namespace engine
