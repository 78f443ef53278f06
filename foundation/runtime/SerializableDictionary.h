#pragma once
// A dictionary authored in data: its entries in stored order, as written, so a
// key may appear more than once (the first one wins on lookup). In a data file
// it is an array of {"key": ..., "value": ...} records.

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Reflection.h"

namespace foundation {

template <class K, class V>
struct SerializableDictionaryEntry {
    K key{};
    V value{};

    void Describe(engine::Describer& d) { d.Field("key", key).Field("value", value); }
};

template <class K, class V>
class SerializableDictionary {
public:
    using Entry = SerializableDictionaryEntry<K, V>;

    SerializableDictionary() = default;
    SerializableDictionary(std::initializer_list<Entry> entries) : entries_(entries) {}

    /// The stored entries, duplicates included, in order.
    [[nodiscard]] const std::vector<Entry>& Entries() const { return entries_; }
    [[nodiscard]] std::vector<Entry>& Entries() { return entries_; }
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }

    /// The first entry's value for `key`, or null.
    [[nodiscard]] const V* Find(const K& key) const {
        for (const auto& e : entries_)
            if (e.key == key) return &e.value;
        return nullptr;
    }
    [[nodiscard]] bool ContainsKey(const K& key) const { return Find(key) != nullptr; }
    bool TryGetValue(const K& key, V& out) const {
        const V* found = Find(key);
        if (found) out = *found;
        return found != nullptr;
    }
    /// Replaces the first entry of `key`, or adds one at the end.
    void Set(const K& key, V value) {
        for (auto& e : entries_)
            if (e.key == key) {
                e.value = std::move(value);
                return;
            }
        entries_.push_back(Entry{key, std::move(value)});
    }

private:
    std::vector<Entry> entries_;
};

}  // namespace foundation

// Read and written as the list of its entries.
template <class K, class V>
struct engine::FieldTraits<foundation::SerializableDictionary<K, V>> {
    static void Visit(FieldVisitor& v, std::string_view n,
                      foundation::SerializableDictionary<K, V>& x, const FieldAttributes& a) {
        FieldTraits<std::vector<typename foundation::SerializableDictionary<K, V>::Entry>>::Visit(
            v, n, x.Entries(), a);
    }
};
