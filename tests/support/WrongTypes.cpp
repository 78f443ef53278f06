/*
 * Walks a JSON document depth first and emits, for each value, one case per other kind. Walk
 * extends the pointer, used for replacing, and the readable key side by side. For {"a": 1} there
 * are ten cases: five replace the document and five replace a.
 */
#include "support/WrongTypes.h"

namespace testing_support {
namespace {

using nlohmann::json;

// The numbers serve only to compare kinds; a new kind also needs a sample in ValuesOfOtherKinds.
int KindOf(const json& v) {
    switch (v.type()) {
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return 1;
        case json::value_t::string:
            return 2;
        case json::value_t::boolean:
            return 3;
        case json::value_t::array:
            return 4;
        case json::value_t::object:
            return 5;
        default:
            return 0;  // null
    }
}

void Walk(const json& root, const json& v, const json::json_pointer& at, const std::string& key,
          std::vector<WrongTypeCase>& out) {
    for (auto& replacement : ValuesOfOtherKinds(v)) {
        // Starts from the untouched root, so each case differs from the sample in one place.
        json document = root;
        document[at] = replacement;
        // The replacement is moved only now, after it was copied into the document.
        out.push_back({key, at, std::move(replacement), std::move(document)});
    }
    if (v.is_object()) {
        for (const auto& [name, member] : v.items())
            Walk(root, member, at / name, key.empty() ? name : key + "." + name, out);
    } else if (v.is_array()) {
        for (std::size_t i = 0; i < v.size(); ++i)
            Walk(root, v[i], at / i, key + "[" + std::to_string(i) + "]", out);
    }
}

}  // namespace

std::vector<json> ValuesOfOtherKinds(const json& value) {
    const std::vector<json> samples = {nullptr,    json(7),          json("x"),
                                       json(true), json::array({1}), json::object({{"k", 1}})};
    std::vector<json> out;
    for (const auto& s : samples)
        if (KindOf(s) != KindOf(value)) out.push_back(s);
    return out;
}

std::vector<WrongTypeCase> WrongTypeCases(const json& document) {
    std::vector<WrongTypeCase> out;
    Walk(document, document, json::json_pointer(), "", out);
    return out;
}

}  // namespace testing_support
