#pragma once
// Saved preferences: int, float and string values under UTF-8 keys, in one
// JSON file in the data folder ("prefs.json"), written atomically (temporary
// file, flush, rename). A set that changes a value marks the store dirty. A
// write costs a flush to the disk (up to a frame's time on a phone), so the
// file is written at checkpoints only: on Save, at the end of a frame that
// asked for a Checkpoint (the game asks at each level's end, purchase and
// reward; the stores that save on every change, at the end of the frame that
// changed them), and after the pause and quit handlers have run. The frame's
// checkpoint write is committed off the main thread; Save waits for it. What changed
// since the last checkpoint is lost to a crash, so the game leaves there only
// what a replay gives back (the counts and drops of the level in play). A
// float that is not finite is written as "Infinity", "-Infinity" or "NaN",
// since JSON numbers cannot hold it. A get of a key saved as another kind
// reads the default, with one warning per key and run naming the file and
// key. Main thread only.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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

    // ---- counts ----
    /// The largest count the game keeps (levels played, kills, steps). A
    /// tampered or very old save may hold up to the int's top; it reads as this,
    /// so what the game adds to it or multiplies it by stays in range.
    static constexpr int kMaxCount = 1'000'000'000;
    /// The int under `key` as a count within 0..kMaxCount; a saved value outside
    /// is clamped, with one warning naming the file and key.
    [[nodiscard]] static int GetCount(std::string_view key, int defaultValue = 0);
    /// Adds `amount` to the count under `key`, staying within 0..kMaxCount.
    static void AddToCount(std::string_view key, int amount);
    /// `count + amount` kept within 0..kMaxCount (a count read clamped cannot overflow).
    [[nodiscard]] static constexpr int SaturatingCount(int count, int amount) {
        const long long sum = static_cast<long long>(count) + amount;
        return static_cast<int>(sum < 0 ? 0 : sum > kMaxCount ? kMaxCount : sum);
    }

    static void DeleteKey(std::string_view key);

    /// A saved value of any kind, to keep a record aside exactly as it was.
    using SavedValue = std::variant<int, float, std::string>;
    /// The value of `key` whatever its kind; none when absent. Never warns.
    [[nodiscard]] static std::optional<SavedValue> GetSaved(std::string_view key);
    static void SetSaved(std::string_view key, SavedValue value);
    /// Every key held, in key order.
    [[nodiscard]] static std::vector<std::string> Keys();
    static void DeleteAll();
    /// Writes the file now if anything changed, and returns once it has
    /// landed. A failed write is logged once (until a write succeeds again) and
    /// the values stay unsaved: the next checkpoint, Save, pause or quit tries again.
    static void Save();
    /// Asks for the file to be written at the end of this frame, together with
    /// whatever else changed by then: several checkpoints in one frame make one
    /// write. A moment the player expects nothing to be lost across calls it.
    /// While checkpoints are held, the write waits for the hold's end.
    static void Checkpoint();
    /// A checkpoint that does not wait for a hold: for what must be on disk by
    /// this frame's end whatever sequence is under way.
    static void UrgentCheckpoint();

    // ---- holding checkpoints ----
    /// Checkpoints asked for from now on wait until ReleaseCheckpoints, or
    /// until `seconds` of real time have passed, and are then written as one:
    /// for a sequence a kill part-way through sends the player back to its
    /// start, where replaying gives back all it gave (a level's end until its
    /// victory closes). The background, the quit and Save still write.
    static void HoldCheckpoints(double seconds);
    /// Ends the hold; a checkpoint asked for during it writes at this frame's end.
    static void ReleaseCheckpoints();
    /// Whether checkpoints wait now.
    [[nodiscard]] static bool CheckpointsHeld();

    // ---- engine side ----
    /// Opens the store of a data folder (reads the file; a damaged file is
    /// logged, kept aside as "prefs.json.corrupt" and the store opens empty).
    /// When it cannot be kept aside whole, or "prefs.json" is no regular file,
    /// that is logged and the store never writes over it in this run.
    static void Open(const std::filesystem::path& dataDir);
    static void Close();
    /// There are unsaved changes, and none of them is waiting after a failed write.
    [[nodiscard]] static bool IsDirty();
    /// Whether the end of this frame writes the file: a checkpoint was asked
    /// for since the last write, it does not wait for a hold, and there are
    /// unsaved changes.
    [[nodiscard]] static bool CheckpointDue();
    [[nodiscard]] static std::filesystem::path FilePath();
    /// As Save, but while an engine runs the file is committed on its writer
    /// thread (see DurableWriter) and this returns before it lands; the outcome
    /// is taken in by the next write. The frame's checkpoint write.
    static void SaveInBackground();
    /// Returns once a write under way has landed: before the file itself is read.
    static void WaitForWrites();
};

}  // namespace engine
