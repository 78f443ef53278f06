#pragma once
// Authoring tools for localised data: the sheet parser that fills a data
// store's text table, and the MD5 of a language file for the configuration's
// hash table. Used while the game's data is edited, never on the game's
// start path. Main thread only.
//
// Sheet format: text lines split at a separator character, no quoting, no
// trimming, empty cells kept. The first line naming at least one known
// language is the header (cell 0 ignored, further cells English locale
// names); every later line is a key (cell 0) with one text per header column.

#include <filesystem>
#include <string>

#include "foundation/runtime/SerializableDictionary.h"

namespace QuorvaleGames::Localization {

/// Locale code -> text of one key.
using LocalizedTexts = foundation::SerializableDictionary<std::string, std::string>;
/// Key -> texts, in the order the keys were added.
using LocalizedTextTable = foundation::SerializableDictionary<std::string, LocalizedTexts>;

class DataUtility {
public:
    /// Adds the rows of the sheet at `path` to `table`. Candidate languages are
    /// the configuration's active locales when `onlyActiveLanguages`, else all
    /// of them. Bad header cells and repeated keys are logged and skipped (a
    /// repeated key keeps its first row). False, with an error and the table
    /// untouched, when the sheet cannot be read or there is no configuration.
    static bool Parse(const std::filesystem::path& path, char separator, bool onlyActiveLanguages,
                      LocalizedTextTable& table);

    /// The MD5 of the file's bytes as 32 lower-case hexadecimal characters;
    /// the empty text when there is no such file or it cannot be read.
    [[nodiscard]] static std::string Md5(const std::filesystem::path& absolutePath);
};

}  // namespace QuorvaleGames::Localization
