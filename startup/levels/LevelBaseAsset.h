#pragma once
// Authored levels: a data asset holding one level of a given kind, read from
// the asset's "Level" record. The asset owns the level; hand `Level` to the
// level utility to load it.

#include <memory>

#include "engine/core/Asset.h"
#include "startup/levels/LevelFromScene.h"
#include "startup/levels/LevelFromTemplate.h"

namespace QuorvaleGames::GameUtilities::Models {

template <class T>
class LevelBaseAsset : public engine::Asset {
public:
    void Describe(engine::Describer& d) override { d.Field("Level", *Level); }

    /// Never null.
    std::shared_ptr<T> Level = std::make_shared<T>();
};

class TemplateLevelBaseAsset final : public LevelBaseAsset<TemplateLevelBase> {};

class SceneLevelBaseAsset final : public LevelBaseAsset<SceneLevelBase> {};

}  // namespace QuorvaleGames::GameUtilities::Models
