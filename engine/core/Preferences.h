#pragma once
// Saved preferences: int, float and string values under UTF-8 keys, in one
// JSON file in the data folder ("prefs.json"), written atomically (temporary
// file, flush, rename). A set that changes a value marks the store dirty; the
// engine writes it at the end of any frame that left it dirty, on Save, and
// after the pause and quit handlers have run. A float that is not finite is
// written as "Infinity", "-Infinity" or "NaN", since JSON numbers cannot hold
// it. Main thread only.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);
    [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    [[nodiscard]] static std::string GetString(std::string_view key,
                                               std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    [[nodiscard]] static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes the file now if anything changed. A failed write is logged once
    /// (until a write succeeds again) and the values stay unsaved: the next
    /// change, Save, pause or quit tries again; the frame end does not.
    static void Save();

    // ---- engine side ----
    /// Opens the store of a data folder (reads the file; a damaged file is
    /// logged, kept aside as "prefs.json.corrupt" and the store opens empty).
    static void Open(const std::filesystem::path& dataDir);
    static void Close();
    /// Whether the end of this frame should write the file: there are unsaved
    /// changes, and none of them is waiting after a failed write.
    [[nodiscard]] static bool IsDirty();
    [[nodiscard]] static std::filesystem::path FilePath();
};

/// Writes bytes to `path` atomically: a temporary file in the same folder,
/// flushed, then renamed over the old one. False (and the old file intact) on failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine
