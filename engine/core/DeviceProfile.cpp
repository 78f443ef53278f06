/*
 * Turns a JSON description of a device into a DeviceProfile and answers what the network looked
 * like at a given time. FromFile parses the file and passes it to FromJson, which starts from the
 * defaults and overwrites them value by value through a ProfileReader. A value that is absent
 * leaves its default in silence, one that is refused leaves it with a warning, and reading goes on
 * either way. Lists and the safe area have readers of their own, and the safe area's needs the
 * screen size to be read first.
 */
#include "engine/core/DeviceProfile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"

namespace engine {

// Walks the whole list and keeps the last entry, in list order, whose time has come; before the
// first one the local network counts as reachable. With entries {0, NotReachable} and {10,
// ReachableViaLocalAreaNetwork}, time 5 gives NotReachable and time 10 already gives the second.
NetworkReachability DeviceProfile::ReachabilityAt(double realtime) const {
    auto value = NetworkReachability::ReachableViaLocalAreaNetwork;
    for (const auto& change : reachability)
        if (change.at <= realtime) value = change.value;
    return value;
}

namespace {

using nlohmann::json;

/// Reads the profile's values type-checked: a value of the wrong type logs the
/// file and key and leaves the default in place. Never throws.
class ProfileReader {
public:
    explicit ProfileReader(std::string source) : source_(std::move(source)) {}

    /// True when `key` was present and of its type (then read into `out`).
    template <class T>
    bool Take(const json& object, const std::string& key, T& out) const {
        // Absent and wrong-typed both return false, but only the wrong type is logged, by the Read
        // overload chosen from the type of `out`.
        const json* v = Find(object, key);
        return v && Read(*v, key, out);
    }

    bool Read(const json& v, const std::string& key, std::string& out) const {
        if (!v.is_string()) return Refuse(key, "text");
        out = v.get<std::string>();
        return true;
    }
    bool Read(const json& v, const std::string& key, bool& out) const {
        if (!v.is_boolean()) return Refuse(key, "true or false");
        out = v.get<bool>();
        return true;
    }
    bool Read(const json& v, const std::string& key, double& out) const {
        // Whole numbers pass as well as fractions, so 60 and 60.0 are both accepted here.
        if (!v.is_number()) return Refuse(key, "a number");
        out = v.get<double>();
        return true;
    }
    bool Read(const json& v, const std::string& key, float& out) const {
        // Goes through the double overload for the type check, then narrows; `out` is written only
        // on success.
        double d = out;
        if (!Read(v, key, d)) return false;
        out = static_cast<float>(d);
        return true;
    }
    // Takes the whole-number types. bool is integral too, but the plain overload above is
    // preferred for it over a template.
    template <class Int>
    requires std::is_integral_v<Int>
    bool Read(const json& v, const std::string& key, Int& out) const {
        using Limits = std::numeric_limits<Int>;
        // The JSON library stores non-negative and negative whole numbers differently, so each
        // kind is compared in its own 64-bit type before the cast. For a 32-bit unsigned target
        // 4294967295 fits, 4294967296 is refused, and -1 fails the lower bound in the second
        // branch. A number written as 5.0 is stored as a fraction and is refused as well.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() <= std::uint64_t{Limits::max()})
            out = static_cast<Int>(v.get<std::uint64_t>());
        else if (v.is_number_integer() && !v.is_number_unsigned() &&
                 v.get<std::int64_t>() >= std::int64_t{Limits::min()} &&
                 v.get<std::int64_t>() <= std::int64_t{Limits::max()})
            out = static_cast<Int>(v.get<std::int64_t>());
        else
            return Refuse(key, Limits::is_signed ? "a whole number" : "a whole number >= 0");
        return true;
    }

    /// Logs the refusal; false, for the reader to return.
    bool Refuse(const std::string& key, std::string_view expected) const {
        // Callers must not have written to their target before this, since the message promises
        // that the default stays.
        LogWarning("Device profile '" + source_ + "': \"" + key + "\" is not " +
                   std::string(expected) + "; keeping the default.");
        return false;
    }
    void Ignore(const std::string& key) const {
        LogWarning("Device profile '" + source_ + "': \"" + key +
                   "\" is not a device setting; ignored.");
    }
    // For list entries, which have no default to fall back on: the entry is left out and the rest
    // of the list is still read.
    void RefuseEntry(const std::string& key, std::string_view needs) const {
        LogWarning("Device profile '" + source_ + "': \"" + key + "\": " + std::string(needs) +
                   "; entry skipped.");
    }

private:
    static const json* Find(const json& object, const std::string& key) {
        // Looks the key up without adding it, and the pointer stays good only while `object` is
        // alive and unchanged.
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    std::string source_;
};

// Builds the name a warning shows for a list entry, counted from 0: "background" and 2 give
// "background[2]".
std::string Indexed(std::string_view list, std::size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

std::optional<NetworkReachability> ReadReachability(const json& v) {
    if (!v.is_number_integer()) return std::nullopt;
    const auto x = v.get<std::int64_t>();
    // The range check has to come before the cast, as the enum has names only for 0, 1 and 2. A
    // huge unsigned number turns negative in the signed type and is refused here too.
    if (x < 0 || x > 2) return std::nullopt;
    return static_cast<NetworkReachability>(x);
}

/// The first member of `entry` that is missing or fails `valid`, as "list[i].key";
/// the entry itself when it is not an object; empty when all are good.
std::string BadMemberOf(
    const json& entry, const std::string& key,
    std::initializer_list<std::pair<const char*, bool (*)(const json&)>> members) {
    if (!entry.is_object()) return key;
    // Members are checked in the order given and the first bad one ends the search. An entry
    // {"at": 5, "value": 3} at index 1 gives "reachability[1].value".
    for (const auto& [name, valid] : members) {
        const auto it = entry.find(name);
        if (it == entry.end() || !valid(*it)) return key + "." + name;
    }
    return {};
}

bool IsReachability(const json& v) {
    return ReadReachability(v).has_value();
}
// Negative times pass: such an entry is simply due from the start.
bool IsSeconds(const json& v) {
    return v.is_number();
}
// The type check must stand first, because get<double>() throws on a value such as text.
bool IsDuration(const json& v) {
    return v.is_number() && v.get<double>() >= 0;
}

// Accepts either one number for the whole run or a list of timed changes. Entries are appended in
// the order of the file, which is the order ReachabilityAt walks them in.
void ReadReachabilityList(const ProfileReader& in, const json& j,
                          std::vector<ReachabilityChange>& out) {
    const auto it = j.find("reachability");
    if (it == j.end()) return;
    if (!it->is_array()) {
        // A single value: the reachability of the whole run.
        if (auto value = ReadReachability(*it))
            out.push_back({0, *value});
        else
            in.Refuse("reachability", "0..2 or a list of {\"at\": seconds, \"value\": 0..2}");
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        // A copy, so that a missing "at" can be filled in without touching the caller's JSON.
        json e = (*it)[i];
        // The is_object test matters: writing by key into a number or a list would throw. Other
        // kinds of entry pass on unchanged and are refused by BadMemberOf.
        if (e.is_object() && !e.contains("at")) e["at"] = 0;  // from the start
        const auto bad = BadMemberOf(e, Indexed("reachability", i),
                                     {{"at", IsSeconds}, {"value", IsReachability}});
        if (!bad.empty()) {
            in.RefuseEntry(bad, "a reachability entry needs {\"at\": seconds, \"value\": 0..2}");
            continue;
        }
        // The dereference is sound because IsReachability has just accepted the same value.
        out.push_back({e["at"].get<double>(), *ReadReachability(e["value"])});
    }
}

void ReadBackgroundList(const ProfileReader& in, const json& j, std::vector<BackgroundSpell>& out) {
    const auto it = j.find("background");
    if (it == j.end()) return;
    if (!it->is_array()) {
        in.Refuse("background", "a list");
        return;
    }
    // Unlike a reachability entry, a spell has no default for "at"; both members must be there.
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& e = (*it)[i];
        const auto bad =
            BadMemberOf(e, Indexed("background", i), {{"at", IsSeconds}, {"seconds", IsDuration}});
        if (!bad.empty()) {
            in.RefuseEntry(bad,
                           "a background entry needs {\"at\": seconds, \"seconds\": seconds >= 0}");
            continue;
        }
        out.push_back({e["at"].get<double>(), e["seconds"].get<double>()});
    }
    // Engine::Step walks this list with an index and stops at the first spell not yet due, so an
    // early spell behind a late one would be held up. The stable sort keeps spells with equal
    // times in file order.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.at < b.at; });
}

/// "safeArea": {"x", "y", "width", "height"} in pixels; a rectangle that does
/// not fit on the screen is refused as a whole and the whole screen stays safe.
void ReadSafeArea(const ProfileReader& in, const json& j, DeviceProfile& p) {
    const auto area = j.find("safeArea");
    if (area == j.end()) return;
    if (!area->is_object()) {
        in.Refuse("safeArea", "an object with x, y, width and height");
        return;
    }
    // Members left out take the whole screen's values, and the profile is written only once the
    // rectangle has passed. On a screen 1080 wide, an "x" of 100 without a "width" is refused,
    // since 100 + 1080 goes past the edge.
    int x = 0, y = 0, width = p.screenWidth, height = p.screenHeight;
    const auto take = [&](const char* key, int& out) {
        // A missing member is not worth a warning; one of the wrong type is logged under its full
        // name, such as "safeArea.width", and keeps its starting value.
        if (const auto v = area->find(key); v != area->end())
            in.Read(*v, std::string("safeArea.") + key, out);
    };
    take("x", x);
    take("y", y);
    take("width", width);
    take("height", height);
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > p.screenWidth ||
        y + height > p.screenHeight) {
        in.Refuse("safeArea", "a rectangle inside the screen");
        return;
    }
    p.safeAreaX = x;
    p.safeAreaY = y;
    p.safeAreaWidth = width;
    p.safeAreaHeight = height;
}

// 100 years of 365 days: 100 * 365 * 24 hours.
constexpr double kMostLaterHours = 876'000;

/// Every key a profile may hold at its top; "sdk" holds the stand-ins' own.
constexpr std::array kKnownKeys{"bundleIdentifier",
                                "productName",
                                "companyName",
                                "version",
                                "platform",
                                "isMobilePlatform",
                                "deviceModel",
                                "operatingSystem",
                                "displayRefreshRate",
                                "screenWidth",
                                "screenHeight",
                                "dpi",
                                "safeArea",
                                "systemLanguage",
                                "culture",
                                "region",
                                "advertisingId",
                                "randomSeed",
                                "sceneLoadSeconds",
                                "wallClockUtc",
                                "wallClockLaterHours",
                                "utcOffsetMinutes",
                                "reachability",
                                "background",
                                "sdk"};

/// A misspelt key would leave its setting at the default without a word.
void WarnUnknownKeys(const ProfileReader& in, const json& j) {
    // Checks the top level only; the keys inside "safeArea", the list entries and "sdk" are not
    // looked at here. A new setting has to be added to kKnownKeys as well, or it is read and still
    // reported as ignored.
    for (const auto& item : j.items())
        if (std::find(kKnownKeys.begin(), kKnownKeys.end(), item.key()) == kKnownKeys.end())
            in.Ignore(item.key());
}

}  // namespace

DeviceProfile DeviceProfile::FromJson(const nlohmann::json& j, std::string_view source) {
    DeviceProfile p;
    const ProfileReader in{std::string(source)};
    if (!j.is_object()) {
        LogWarning("Device profile '" + std::string(source) +
                   "' is not a JSON object; using the default device.");
        return p;
    }
    // Copied before the values are read, so the SDK sections stay available whatever is refused
    // below; a document that is not an object leaves `raw` null.
    p.raw = std::make_shared<const nlohmann::json>(j);
    in.Take(j, "bundleIdentifier", p.bundleIdentifier);
    in.Take(j, "productName", p.productName);
    in.Take(j, "companyName", p.companyName);
    in.Take(j, "version", p.version);
    in.Take(j, "platform", p.platform);
    in.Take(j, "isMobilePlatform", p.isMobilePlatform);
    in.Take(j, "deviceModel", p.deviceModel);
    in.Take(j, "operatingSystem", p.operatingSystem);
    in.Take(j, "displayRefreshRate", p.displayRefreshRate);
    in.Take(j, "screenWidth", p.screenWidth);
    in.Take(j, "screenHeight", p.screenHeight);
    in.Take(j, "dpi", p.dpi);
    // Has to follow screenWidth and screenHeight, which supply its defaults and its limits.
    ReadSafeArea(in, j, p);
    in.Take(j, "systemLanguage", p.systemLanguage);
    in.Take(j, "culture", p.culture);
    in.Take(j, "region", p.region);
    in.Take(j, "advertisingId", p.advertisingId);
    in.Take(j, "randomSeed", p.randomSeed);
    in.Take(j, "sceneLoadSeconds", p.sceneLoadSeconds);
    in.Take(j, "wallClockUtc", p.wallClockUtc);
    // Within a century either way, so the clock stays inside the calendar.
    if (double later = 0; in.Take(j, "wallClockLaterHours", later)) {
        // Read into a local first, so that a number out of range never reaches the profile.
        if (std::isfinite(later) && std::abs(later) <= kMostLaterHours)
            p.wallClockLaterHours = later;
        else
            in.Refuse("wallClockLaterHours", "hours within 100 years (876000) either way");
    }
    // Time zones lie within 14 hours of UTC; further out the local clock would overflow.
    if (int offset = p.utcOffsetMinutes; in.Take(j, "utcOffsetMinutes", offset)) {
        // Both ends are allowed: 840 and -840 pass, 841 is refused.
        if (offset >= -14 * 60 && offset <= 14 * 60)
            p.utcOffsetMinutes = offset;
        else
            in.Refuse("utcOffsetMinutes", "a time zone offset within 14 hours (840 minutes)");
    }
    ReadReachabilityList(in, j, p.reachability);
    ReadBackgroundList(in, j, p.background);
    WarnUnknownKeys(in, j);
    if (const auto sdk = j.find("sdk"); sdk != j.end()) {
        // These checks only warn; `raw` still holds the sections as they were written.
        if (!sdk->is_object()) {
            in.Refuse("sdk", "an object of stand-in settings");
        } else {
            // Each stand-in reads (and checks) its own values; its section must be an object.
            for (const auto& section : sdk->items())
                if (!section.value().is_object())
                    in.Refuse("sdk." + section.key(), "an object of settings");
        }
    }
    return p;
}

DeviceProfile DeviceProfile::FromFile(const std::filesystem::path& path) {
    auto j = ReadJsonFile(path);
    // No JSON to read gives the same defaults as a document that is not an object, but is logged
    // as an error rather than a warning.
    if (!j) {
        LogError("Device profile '" + path.string() +
                 "' could not be read; using the default device.");
        return {};
    }
    return FromJson(*j, path.string());
}

}  // namespace engine
