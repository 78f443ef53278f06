#pragma once
// Data assets holding a key x language table of texts, for localisers that
// read from a store instead of a language file (BasicLocalizeHelper). A raw
// store is filled at authoring time from one or more tab-separated sheets;
// the table is stored with the asset and read as it is at run time.

#include <string>

#include "engine/core/Asset.h"
#include "foundation/localisation/DataUtility.h"

namespace QuorvaleGames::Localization {

class BaseDataStore : public engine::Asset {
public:
    // ---- authoring: sheet export is not offered ----
    void ExportActiveLanguagesAsSheet() {}
    void ExportAllLanguagesAsSheet() {}
    void ExportAsSheet(bool /*onlyActiveLanguages*/) {}

    void Describe(engine::Describer& d) override;

    // ---- data ----
    /// Key -> (locale code -> text).
    LocalizedTextTable Data;
};

class RawDataStore : public BaseDataStore {
public:
    /// Replaces Data by the rows of the sheets of importPaths, in order (a key
    /// of a later sheet that an earlier one has is reported and skipped).
    /// Keeps Data, and returns false, when importPaths names no sheet or a
    /// sheet cannot be read.
    bool Import();
    /// Empties Data.
    void Delete() { Data = {}; }

    void Describe(engine::Describer& d) override;

    // ---- data ----
    /// Comma-separated sheet file paths (empty parts are dropped, nothing is trimmed).
    std::string importPaths;
};

}  // namespace QuorvaleGames::Localization
