// A packaged language file ("<code>.txt"): imported into the data folder and
// read into a localiser's table as a language change does; the same bytes are
// also read as an authoring sheet (tab and comma separated).

#include "engine/core/Engine.h"
#include "foundation/Foundation.h"
#include "foundation/localisation/DataUtility.h"
#include "foundation/localisation/Linguara.h"
#include "foundation/localisation/LocalizeHelpers.h"
#include "support/FuzzSupport.h"

namespace {

using namespace QuorvaleGames::Localization;

// Active in the test configuration and without a configured hash, so every
// change imports the packaged file again.
constexpr const char* kCode = "de";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLogs();
    fuzzing::LaunchSpec spec;
    spec.assets = fuzzing::CopyToWork("tests/data/localisation", "assets");
    spec.registerLayers = [](engine::TypeRegistry& types, engine::LoadHooks& hooks) {
        foundation::RegisterFoundationTypes(types);
        Linguara::AddLoadHooks(hooks);
    };
    fuzzing::LaunchForTheRun(spec);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto packaged = LocalizationUtility::LocalLanguageFilePath(kCode);
    fuzzing::WriteFile(packaged, fuzzing::AsText({data, size}));
    {
        DefaultLocalizeService service;
        service.Change(kCode);
        fuzzing::Require(!service.IsBusy(), "a language change left the localiser busy");
        std::string text;
        (void)service.TryGet("loading_title", text);
    }
    for (const char separator : {'\t', ','}) {
        LocalizedTextTable table;
        (void)DataUtility::Parse(packaged, separator, false, table);
    }
    return 0;
}
