/*
 * Keeps one process-wide list of console items, each a single entry or a shared container, and
 * serves lookups from a sorted copy of it. Listing flattens the items into rows, sorts them and
 * copies the entries out; Categories, Dump, Press, Read and Write each begin with a new Listing,
 * so they see changes made to a container after it was added. Because they work on copies, a
 * callback may add or remove entries while it runs. The initialized flag is stored and reported,
 * but the other methods here do not depend on it.
 */
#include "engine/debug/DebugConsole.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"

namespace engine {
namespace {

// A set container marks the item as a group and leaves entry unused. The order number gives a
// whole group one place among the single entries.
struct Item {
    int id = 0;
    std::uint64_t order = 0;
    ConsoleEntry entry;                           // single entries
    std::shared_ptr<ConsoleContainer> container;  // or a container
};

struct ConsoleState {
    bool initialized = false;
    int nextId = 1;
    std::uint64_t nextOrder = 0;
    std::vector<Item> items;
};

ConsoleState& State() {
    static ConsoleState state;
    static ResetOnce reset([] { state = ConsoleState{}; });
    return state;
}

// The first match in listing order wins when two entries share a category and name. The pointer
// leads into the caller's listing, which must outlive it.
const ConsoleEntry* FindEntry(const std::vector<ConsoleEntry>& listing, const std::string& category,
                              const std::string& name) {
    for (const auto& e : listing)
        if (e.category == category && e.name == name) return &e;
    return nullptr;
}

}  // namespace

ConsoleEntry ConsoleEntry::View(std::string name, std::string category, int priority,
                                std::function<Value()> get, std::function<void(const Value&)> set) {
    ConsoleEntry e;
    e.name = std::move(name);
    e.category = std::move(category);
    e.sortPriority = priority;
    e.getter = std::move(get);
    e.setter = std::move(set);
    return e;
}

ConsoleEntry ConsoleEntry::Button(std::string name, std::string category, int priority,
                                  std::function<void()> act) {
    ConsoleEntry e;
    e.name = std::move(name);
    e.category = std::move(category);
    e.sortPriority = priority;
    e.action = std::move(act);
    return e;
}

void ConsoleContainer::Add(ConsoleEntry entry) {
    entries_.push_back(std::move(entry));
}

void ConsoleContainer::RemoveAt(std::size_t index) {
    if (index < entries_.size())
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool DebugConsole::IsInitialized() {
    return State().initialized;
}
void DebugConsole::Initialize() {
    State().initialized = true;
}

int DebugConsole::AddEntry(ConsoleEntry entry) {
    auto& s = State();
    Item item;
    item.id = s.nextId++;
    item.order = s.nextOrder++;
    item.entry = std::move(entry);
    s.items.push_back(std::move(item));
    return s.items.back().id;
}

void DebugConsole::RemoveEntry(int id) {
    // Containers draw ids from the same counter, so the test on container keeps an id from
    // removing a group.
    std::erase_if(State().items, [id](const Item& i) { return i.id == id && !i.container; });
}

void DebugConsole::AddContainer(const std::shared_ptr<ConsoleContainer>& container) {
    if (!container) return;
    auto& s = State();
    for (const auto& i : s.items)
        if (i.container == container) return;
    Item item;
    item.id = s.nextId++;
    item.order = s.nextOrder++;
    item.container = container;
    s.items.push_back(std::move(item));
}

void DebugConsole::RemoveContainer(const std::shared_ptr<ConsoleContainer>& container) {
    std::erase_if(State().items,
                  [&](const Item& i) { return i.container && i.container == container; });
}

std::vector<ConsoleEntry> DebugConsole::Listing() {
    struct Row {
        const ConsoleEntry* entry;
        std::uint64_t order;
        std::size_t sub;
    };
    // Rows point into the live items and containers, which works only because nothing is added or
    // removed before the entries are copied out.
    std::vector<Row> rows;
    for (const auto& item : State().items) {
        if (item.container) {
            const auto& entries = item.container->Entries();
            for (std::size_t k = 0; k < entries.size(); ++k)
                rows.push_back({&entries[k], item.order, k});
        } else {
            rows.push_back({&item.entry, item.order, 0});
        }
    }
    std::vector<std::string> categories;
    // Categories are collected before sorting, while the rows are still in insertion order, so the
    // item added first decides which page comes first.
    for (const auto& r : rows)
        if (std::find(categories.begin(), categories.end(), r.entry->category) == categories.end())
            categories.push_back(r.entry->category);
    auto categoryIndex = [&](const std::string& c) {
        return std::find(categories.begin(), categories.end(), c) - categories.begin();
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        const auto ca = categoryIndex(a.entry->category), cb = categoryIndex(b.entry->category);
        if (ca != cb) return ca < cb;
        // With priorities 5, 1 and 5 added in that order, the second comes first and the two fives
        // keep their order. Entries of one container share the order number and fall back to their
        // index.
        if (a.entry->sortPriority != b.entry->sortPriority)
            return a.entry->sortPriority < b.entry->sortPriority;
        return a.order != b.order ? a.order < b.order : a.sub < b.sub;
    });
    std::vector<ConsoleEntry> out;
    for (const auto& r : rows) out.push_back(*r.entry);
    return out;
}

std::vector<std::string> DebugConsole::Categories() {
    std::vector<std::string> categories;
    // Listing keeps equal categories together, so comparing with the last name is enough to drop
    // repeats.
    for (const auto& e : Listing())
        if (categories.empty() || categories.back() != e.category) categories.push_back(e.category);
    return categories;
}

std::string DebugConsole::Dump() {
    std::string out;
    std::string category;
    bool first = true;
    for (const auto& e : Listing()) {
        // The first flag gives a heading to a leading category whose name is empty, which would
        // otherwise equal the initial value.
        if (first || e.category != category) {
            category = e.category;
            out += "[" + category + "]\n";
            first = false;
        }
        if (e.IsButton()) {
            out += "  [" + e.name + "]\n";
            continue;
        }
        std::string value;
        Guarded([&] { value = e.getter ? e.getter().ToString() : std::string(); });
        out += "  " + e.name + " = " + value + (e.setter ? " (editable)" : "") + "\n";
    }
    return out;
}

bool DebugConsole::Press(const std::string& category, const std::string& name) {
    const auto listing = Listing();
    const auto* e = FindEntry(listing, category, name);
    if (!e || !e->IsButton()) return false;
    auto action = e->action;  // the action may change the console
    Guarded(action);
    return true;
}

std::optional<Value> DebugConsole::Read(const std::string& category, const std::string& name) {
    const auto listing = Listing();
    const auto* e = FindEntry(listing, category, name);
    if (!e || e->IsButton() || !e->getter) return std::nullopt;
    return e->getter();
}

bool DebugConsole::Write(const std::string& category, const std::string& name, const Value& value) {
    const auto listing = Listing();
    const auto* e = FindEntry(listing, category, name);
    if (!e || !e->setter) return false;
    auto setter = e->setter;
    Guarded([&] { setter(value); });
    // True reports that a setter was found and called, not that it accepted the value.
    return true;
}

}  // namespace engine
