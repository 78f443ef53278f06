#pragma once
// Static load hooks: each layer's registration lists hooks for two phases.
// BeforeFirstScene runs after type registration and before the first scene
// file is read (objects created then go to the persistent scene);
// AfterFirstScene runs after the first scene's Awake/OnEnable and before any
// Start. Hooks run in the order added; each is guarded.

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LoadPhase { BeforeFirstScene, AfterFirstScene };

class LoadHooks {
public:
    void Add(LoadPhase phase, std::string name, std::function<void()> hook);
    void Run(LoadPhase phase);
    [[nodiscard]] std::vector<std::string> Names(LoadPhase phase) const;

private:
    struct Hook {
        LoadPhase phase;
        std::string name;
        std::function<void()> run;
    };
    std::vector<Hook> hooks_;
};

}  // namespace engine
