#pragma once
// Generates wrong-type cases from a sample JSON document: every value in it
// (the document itself included), each replaced in turn by one value of
// every other kind. Readers of packaged data are tested against these.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

struct WrongTypeCase {
    /// The replaced value as readers name it: `list[0].key`; empty for the document.
    std::string key;
    nlohmann::json::json_pointer pointer;
    nlohmann::json replacement;
    /// The document with the value replaced.
    nlohmann::json document;
};

[[nodiscard]] std::vector<WrongTypeCase> WrongTypeCases(const nlohmann::json& document);

/// A value of every JSON kind other than that of `value` (numbers are one kind).
[[nodiscard]] std::vector<nlohmann::json> ValuesOfOtherKinds(const nlohmann::json& value);

}  // namespace testing_support
