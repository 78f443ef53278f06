// Remote settings: the values cached on the device (store "Skyvane") and the
// values a provider answers, bound to a configuration with a field of every
// remote kind. The input is a JSON object {"cache": {id: value}, "provider":
// {key: value}}; a value is plain JSON (whole numbers become Int32 or Int64,
// others Double) or tagged: {"$float": x}, {"$int64": n}, {"$uint64": n},
// {"$enum": n}, {"$date": ticks}, {"$span": ticks}; arrays become lists and
// other objects records. Each input boots the engine, stores the cache, lets
// consent answer, starts remote settings and quits.
// Properties: the start answers; the saved cache reads back and holds every
// bound field; a cached entry no field binds is kept unchanged.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Asset.h"
#include "engine/core/LoadHooks.h"
#include "engine/core/Preferences.h"
#include "foundation/Foundation.h"
#include "foundation/storage/Hoardly.h"
#include "foundation/storage/Serializer.h"
#include "services/Services.h"
#include "services/liveops/consent/DataUsageConsentConfig.h"
#include "services/liveops/consent/DataUsageConsentManager.h"
#include "services/liveops/remoteconfig/IRemoteSettingsService.h"
#include "services/liveops/remoteconfig/RemoteSetting.h"
#include "services/liveops/remoteconfig/Skyvane.h"
#include "services/liveops/remoteconfig/SkyvaneConfig.h"
#include "support/FuzzSupport.h"

namespace {

using namespace QuorvaleGames::SkyvaneModule;
using QuorvaleGames::Rigwright::InitializationResult;

enum class Weather { Clear = 0, Rain = 1, Storm = 2 };
constexpr auto EnumNames(Weather) {
    using E = engine::EnumEntry<Weather>;
    return std::array{E{Weather::Clear, "Clear"}, E{Weather::Rain, "Rain"},
                      E{Weather::Storm, "Storm"}};
}

struct Offer {
    std::string title = "Hello";
    int hour = 9;
    std::vector<int> slots{1, 2};
    void Describe(engine::Describer& d) {
        d.Field("title", title).Field("hour", hour).Field("slots", slots);
    }
};

/// A configuration with a remote field of every kind.
class FuzzTuning : public engine::Asset {
public:
    FuzzTuning() { SetName("FuzzTuning"); }
    // Binds each field to a remote key. big and precise leave out the second argument, so both
    // forms of RemoteSetting are exercised. A key added here also needs an entry in the list in
    // LLVMFuzzerInitialize to be mapped to kProvider.
    void Describe(engine::Describer& d) override {
        d.Field("flag", flag, RemoteSetting("flag", true));
        d.Field("count", count, RemoteSetting("count", true));
        d.Field("big", big, RemoteSetting("big"));
        d.Field("ratio", ratio, RemoteSetting("ratio", true));
        d.Field("precise", precise, RemoteSetting("precise"));
        d.Field("motto", motto, RemoteSetting("motto", true));
        d.Field("weather", weather, RemoteSetting("weather", true));
        // Parser::JSON is given for this field alone, the one whose type is a struct.
        d.Field("offer", offer, RemoteSetting("offer", true, Parser::JSON));
        d.Field("token", token, SecretRemoteSetting("token", true));
        d.Field("local", local, RemoteSetting(""));
    }
    // A new FuzzTuning is made for each input, so the fields start from these values each time and
    // nothing bound by one input reaches the next.
    bool flag = false;
    int count = 3;
    std::int64_t big = 1;
    float ratio = 0.5f;
    double precise = 0.25;
    std::string motto = "packaged";
    Weather weather = Weather::Clear;
    Offer offer;
    std::string token = "s3cret";
    int local = 7;
};

constexpr const char* kProvider = "Fuzz";

/// Answers at once with the input's values.
class FuzzProvider final : public IRemoteSettingsService {
public:
    void Initialize() override {}
    [[nodiscard]] bool Ready() const override { return true; }
    // Calls back before it returns, so this provider's answer needs no step of the engine.
    void WhenReady(QuorvaleGames::Rigwright::ResultCallback callback) override {
        callback(InitializationResult::Initialized);
    }
    // The requested type is ignored: the input may hold a list or a text under count, which puts a
    // value of another kind before the binding code. A key the input lacks gives nullopt, while a
    // JSON null gives an empty value.
    [[nodiscard]] std::optional<engine::Value> GetValue(RemoteValueType,
                                                        const std::string& key) const override {
        const auto found = values.find(key);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    engine::ValueRecord values;
};

// Declared ahead to carry the default depth, which the definition may not repeat; a call with one
// argument starts at depth 0.
engine::Value ValueFromJson(const nlohmann::json& j, int depth = 0);

// Reads a one-member object as a typed value. nullopt means that no tag applies, and ValueFromJson
// then makes a plain record: {"$int64": "x"} becomes a record with the key $int64.
std::optional<engine::Value> Tagged(const nlohmann::json& j) {
    if (!j.is_object() || j.size() != 1) return std::nullopt;
    const std::string tag = j.begin().key();
    const nlohmann::json& v = j.begin().value();
    const bool whole = v.is_number_integer();
    // An unsigned number above the Int64 maximum wraps to a negative one: 18446744073709551615
    // becomes -1. The $uint64 branch casts it back to the full value, while $int64 and $span keep
    // -1.
    const auto wholeValue = [&v] {
        return v.is_number_unsigned() ? static_cast<std::int64_t>(v.get<std::uint64_t>())
                                      : v.get<std::int64_t>();
    };
    if (tag == "$float" && v.is_number()) {
        // Beyond float's range a conversion is undefined: saturate as the cast would.
        const double d = v.get<double>();
        constexpr double kMax = std::numeric_limits<float>::max();
        if (d > kMax) return engine::Value(std::numeric_limits<float>::infinity());
        if (d < -kMax) return engine::Value(-std::numeric_limits<float>::infinity());
        return engine::Value(static_cast<float>(d));
    }
    if (tag == "$int64" && whole) return engine::Value(wholeValue());
    if (tag == "$uint64" && whole) return engine::Value(static_cast<std::uint64_t>(wholeValue()));
    // The number is not checked against Weather, so 7 makes an enum value that matches no named
    // entry.
    if (tag == "$enum" && whole)
        return engine::Value::MakeEnum(engine::EnumTypeOf<Weather>(), wholeValue());
    if (tag == "$date" && whole) {
        const auto ticks = wholeValue();
        // Ticks outside DateTime's range give an empty value, not nullopt, so the object does not
        // turn into a record.
        if (ticks < 0 || ticks > engine::DateTime::MaxValue().Ticks()) return engine::Value();
        return engine::Value(engine::DateTime(ticks, engine::DateTimeKind::Utc));
    }
    if (tag == "$span" && whole) return engine::Value(engine::TimeSpan(wholeValue()));
    return std::nullopt;
}

engine::Value ValueFromJson(const nlohmann::json& j, int depth) {
    // Bounds the recursion: the outermost value has depth 0, and anything nested 17 levels down
    // becomes an empty value.
    if (depth > 16) return engine::Value();
    if (j.is_boolean()) return engine::Value(j.get<bool>());
    // Must come before the signed branch: is_number_integer also holds for unsigned numbers, and
    // reading 9223372036854775808 as Int64 would wrap it.
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max())
        return engine::Value(j.get<std::uint64_t>());
    if (j.is_number_integer()) {
        const auto n = j.get<std::int64_t>();
        // 2147483647 stays an Int32; 2147483648 becomes an Int64.
        if (n >= std::numeric_limits<std::int32_t>::min() &&
            n <= std::numeric_limits<std::int32_t>::max())
            return engine::Value(static_cast<int>(n));
        return engine::Value(n);
    }
    // Also takes whole numbers written with a point, so 1.0 is a Double and 1 an Int32.
    if (j.is_number()) return engine::Value(j.get<double>());
    if (j.is_string()) return engine::Value(j.get<std::string>());
    if (j.is_array()) {
        engine::ValueList items;
        for (const auto& item : j) items.push_back(ValueFromJson(item, depth + 1));
        return engine::Value::MakeList(std::move(items));
    }
    if (j.is_object()) {
        if (auto tagged = Tagged(j)) return *tagged;
        engine::ValueRecord fields;
        for (const auto& [key, item] : j.items()) fields[key] = ValueFromJson(item, depth + 1);
        return engine::Value::MakeRecord(std::move(fields));
    }
    return engine::Value();
}

engine::ValueRecord RecordFrom(const nlohmann::json& input, const char* member) {
    engine::ValueRecord record;
    // A missing member, or one that is not an object, gives an empty record. The member itself is
    // not tried as a tag, only the values in it.
    if (const auto found = input.find(member); found != input.end() && found->is_object())
        for (const auto& [key, item] : found->items()) record[key] = ValueFromJson(item);
    return record;
}

/// Equal as stored (lists and records compare by content).
bool SameStored(const engine::Value& a, const engine::Value& b) {
    using QuorvaleGames::HoardlyModule::Serializer;
    const auto x = Serializer::Serialize(a), y = Serializer::Serialize(b);
    // A value that cannot be serialised equals nothing, not even itself.
    return x.ok() && y.ok() && x.value() == y.value();
}

// Shared by all inputs: built on the first TheConfigs call, filled in LLVMFuzzerInitialize, and
// added to the resources again at each launch.
struct Configs {
    std::shared_ptr<SkyvaneConfig> skyvane = std::make_shared<SkyvaneConfig>();
    std::shared_ptr<QuorvaleGames::DataUsageConsent::DataUsageConsentConfig> consent =
        std::make_shared<QuorvaleGames::DataUsageConsent::DataUsageConsentConfig>();
};

Configs& TheConfigs() {
    static Configs configs;
    return configs;
}

void Register(engine::TypeRegistry& types, engine::LoadHooks& hooks) {
    foundation::RegisterFoundationTypes(types);
    services::RegisterServicesTypes(types);
    hooks.Add(engine::LoadPhase::BeforeFirstScene, "FuzzConfigs", [] {
        engine::Resources::Add("Config/SkyvaneConfig", TheConfigs().skyvane);
        engine::Resources::Add("Config/DataUsageConsentConfig", TheConfigs().consent);
    });
    foundation::RegisterFoundationHooks(hooks);
}

template <class TModule>
std::shared_ptr<std::optional<InitializationResult>> Start() {
    // Held by shared pointer because the callback keeps its own copy, so an answer that comes
    // after the caller has stopped waiting still has somewhere to go. Empty means unanswered; any
    // result, a failure too, counts as an answer.
    auto answer = std::make_shared<std::optional<InitializationResult>>();
    TModule::Instance().Initialize();
    TModule::Instance().WhenReady([answer](InitializationResult r) { *answer = r; });
    return answer;
}

bool StepUntil(engine::Engine& engine,
               const std::shared_ptr<std::optional<InitializationResult>>& answer) {
    // The test comes before the step, so an answer given inside Start costs no step; after 900
    // steps without one the result is false.
    for (int i = 0; i < 900 && !answer->has_value(); ++i) engine.Step();
    return answer->has_value();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLogs();
    // Consent's region lookup reads a local answer ("outside the region").
    const std::string host = "file://" + fuzzing::SourcePath("tests/data/consent/lookup").string();
    TheConfigs().consent->GoogleLookupHost = host;
    TheConfigs().consent->EngineVendorLookupHost = host;
    for (const char* key :
         {"flag", "count", "big", "ratio", "precise", "motto", "weather", "offer", "token"})
        TheConfigs().skyvane->settingProviderMap.Set(key, kProvider);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = nlohmann::json::parse(fuzzing::AsText({data, size}), nullptr, false);
    // Text that does not parse comes back as a discarded value, not an exception, and ends here
    // before an engine is launched.
    if (!input.is_object()) return 0;
    engine::ValueRecord cache = RecordFrom(input, "cache");
    FuzzProvider provider;
    provider.values = RecordFrom(input, "provider");

    fuzzing::LaunchSpec spec;
    spec.assets = fuzzing::SourcePath("tests/data/empty");
    spec.registerLayers = Register;
    auto& engine = fuzzing::Launch(spec);
    // Clears what the previous input saved, so its cache does not show up in this one.
    engine::Preferences::DeleteAll();
    const std::string version = engine::Application::version();
    // The current version is filled in only when the input has none, so an input can also play a
    // cache from another version.
    if (!cache.contains(Skyvane::VersionKey)) cache[Skyvane::VersionKey] = engine::Value(version);
    {
        // Written before remote settings start, in a scope of its own so that this store is
        // released by then.
        auto store = QuorvaleGames::HoardlyModule::Hoardly::Preferences("Skyvane", {}, false);
        store->Values() = cache;
        store->Save();
        // What the device holds is what the store kept (it refuses values it cannot write).
        cache = QuorvaleGames::HoardlyModule::Hoardly::Preferences("Skyvane", {}, false)->Values();
    }

    auto tuning = std::make_shared<FuzzTuning>();
    Skyvane::RegisterService(kProvider, provider);
    Skyvane::RegisterConfig(tuning);
    const auto consent = Start<QuorvaleGames::DataUsageConsent::DataUsageConsentManager>();
    fuzzing::Require(StepUntil(engine, consent), "consent never answered");
    const auto answer = Start<Skyvane>();
    fuzzing::Require(StepUntil(engine, answer), "remote settings never answered");

    auto saved = QuorvaleGames::HoardlyModule::Hoardly::Preferences("Skyvane", {}, false);
    fuzzing::Require(!saved->HoldsUnreadableRecord(), "the saved cache cannot be read back");
    const auto fields = SkyvaneUtility::RemoteFields(tuning);
    for (const auto& field : fields) {
        const auto id = SkyvaneUtility::GetCacheId(field.key(), *tuning, field.field);
        // Has to hold even where neither the cache nor the provider gave the field a value.
        fuzzing::Require(saved->Has(id), "the saved cache lost bound field " + id);
    }
    const auto versionEntry = cache.find(Skyvane::VersionKey);
    // Unbound entries are checked only for a cache of the current version; with another version
    // the whole loop is skipped.
    if (versionEntry != cache.end() && versionEntry->second == engine::Value(version)) {
        for (const auto& [id, value] : cache) {
            bool bound = false;
            for (const auto& field : fields)
                bound |= SkyvaneUtility::GetCacheId(field.key(), *tuning, field.field) == id;
            // With {"cache": {"note": 5}} no field binds note, so it must still be saved as 5. The
            // version entry goes through the same loop.
            if (bound) continue;
            fuzzing::Require(saved->Has(id) && SameStored(saved->Values().at(id), value),
                             "the cached entry " + id + " no field binds was lost or changed");
        }
    }
    // Lets go of the store while the engine still runs.
    saved.reset();
    fuzzing::Quit();
    return 0;
}
