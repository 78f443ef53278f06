#pragma once
// Stand-in for the in-game debug console: an initialised flag, pages by
// category, value entries (getter and optional setter) and buttons with sort
// priorities, and entry containers added and removed as a group. Headless it
// lists itself as text and is driven from tests and the command line.
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

struct ConsoleEntry {
    std::string name;
    std::string category;
    int sortPriority = 0;
    /// A value entry has a getter (and maybe a setter); a button has an action.
    std::function<Value()> getter;
    std::function<void(const Value&)> setter;
    std::function<void()> action;

    [[nodiscard]] bool IsButton() const { return static_cast<bool>(action); }
    static ConsoleEntry View(std::string name, std::string category, int priority,
                             std::function<Value()> get,
                             std::function<void(const Value&)> set = {});
    static ConsoleEntry Button(std::string name, std::string category, int priority,
                               std::function<void()> act);
};

/// A group of entries added to and removed from the console together.
class ConsoleContainer {
public:
    void Add(ConsoleEntry entry);
    void RemoveAt(std::size_t index);
    void Clear() { entries_.clear(); }
    [[nodiscard]] const std::vector<ConsoleEntry>& Entries() const { return entries_; }

private:
    std::vector<ConsoleEntry> entries_;
};

class DebugConsole {
public:
    [[nodiscard]] static bool IsInitialized();
    static void Initialize();

    /// Adds a single entry; returns its id for RemoveEntry.
    static int AddEntry(ConsoleEntry entry);
    static void RemoveEntry(int id);
    static void AddContainer(const std::shared_ptr<ConsoleContainer>& container);
    static void RemoveContainer(const std::shared_ptr<ConsoleContainer>& container);

    /// Every visible entry, grouped by category (first appearance order), then
    /// by sort priority (ties in insertion order).
    [[nodiscard]] static std::vector<ConsoleEntry> Listing();
    [[nodiscard]] static std::vector<std::string> Categories();
    /// Text form: "[Category]" lines, then "  name = value" or "  [name]" for buttons.
    [[nodiscard]] static std::string Dump();
    /// Presses a button; false when there is none of that name.
    static bool Press(const std::string& category, const std::string& name);
    [[nodiscard]] static std::optional<Value> Read(const std::string& category,
                                                   const std::string& name);
    static bool Write(const std::string& category, const std::string& name, const Value& value);
};

}  // namespace engine
