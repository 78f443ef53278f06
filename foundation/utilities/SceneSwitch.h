#pragma once
// Debug keys: main-row 1 loads "Structure_01" in place of the open scenes,
// Escape quits. Phones often deliver the back key as Escape, so this
// component is for debug scenes only and stays out of shipped ones.

#include "engine/core/Component.h"

class SceneSwitch : public engine::Component {
public:
    void Update() override;
};

/// A component with no behaviour (kept so scenes that name it still load).
class TestCompression : public engine::Component {};
