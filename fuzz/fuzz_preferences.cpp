// The saved preferences file ("prefs.json" in the data folder), opened as at
// start-up. Properties: a damaged file is kept aside byte for byte; a file that
// opened saves to a file that opens again and saves to the same bytes.

#include <string>

#include "engine/core/Preferences.h"
#include "support/FuzzSupport.h"

namespace {

constexpr const char* kMarker = "fuzz.marker";

const std::filesystem::path& Folder() {
    static const auto folder = fuzzing::WorkDir() / "prefs";
    return folder;
}

/// Saves after a change, so the whole store is written.
std::string SaveChanged() {
    engine::Preferences::SetInt(kMarker, engine::Preferences::GetInt(kMarker) + 1);
    engine::Preferences::SetInt(kMarker, engine::Preferences::GetInt(kMarker) - 1);
    engine::Preferences::Save();
    return fuzzing::ReadFile(engine::Preferences::FilePath());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = Folder() / "prefs.json";
    const auto corrupt = Folder() / "prefs.json.corrupt";
    std::filesystem::remove(corrupt);
    const std::string_view input = fuzzing::AsText({data, size});
    fuzzing::WriteFile(file, input);

    engine::Preferences::Open(Folder());
    if (std::filesystem::exists(corrupt)) {
        fuzzing::Require(fuzzing::ReadFile(corrupt) == input,
                         "a damaged preferences file was not kept aside unchanged");
        engine::Preferences::Close();
        return 0;
    }
    const std::string saved = SaveChanged();
    engine::Preferences::Close();

    engine::Preferences::Open(Folder());
    fuzzing::Require(!std::filesystem::exists(corrupt),
                     "saved preferences read back as damaged:\n" + saved);
    const std::string resaved = SaveChanged();
    engine::Preferences::Close();
    fuzzing::Require(resaved == saved,
                     "saved preferences change on a second save:\n" + saved + "\n---\n" + resaved);
    return 0;
}
