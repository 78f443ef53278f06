// Formatting checked against texts the engine's scripting runtime (Mono) printed for the same
// values; tests/data/text/MonoFormatCases.cs regenerates the table.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "foundation/text/Format.h"
#include "support/SourceTree.h"

namespace {

using engine::Culture;
using engine::Value;

// The path starts at the source root, so the working directory does not matter. A missing file
// makes parse throw, which fails the test.
nlohmann::json LoadCases() {
    std::ifstream in(std::filesystem::path(SCOPELINE_SOURCE_DIR) /
                     "tests/data/text/mono-format-cases.json");
    return nlohmann::json::parse(in);
}

// Floating-point values are stored as hexadecimal bit patterns and rebuilt bit for bit, so no
// decimal parsing can shift them: 3ff0000000000000 gives exactly 1.0. A kind not listed here stays
// text.
Value Argument(const nlohmann::json& c) {
    const std::string kind = c.at("kind");
    const std::string text = c.at("value");
    if (kind == "double") return std::bit_cast<double>(std::stoull(text, nullptr, 16));
    if (kind == "float") {
        return std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(text, nullptr, 16)));
    }
    if (kind == "long") return static_cast<long long>(std::stoll(text));
    return text;
}

TEST(RuntimeText, FormatsAsTheEngineRuntimePrints) {
    const nlohmann::json cases = LoadCases();
    int checked = 0;
    for (const auto& c : cases) {
        // Rows without a format are skipped and not counted.
        if (!c.contains("format")) continue;
        const Value args[] = {Argument(c)};
        const std::string format = c.at("format");
        const std::string culture = c.at("culture");
        EXPECT_EQ(foundation::Format(format, args, Culture::Get(culture)),
                  c.at("expected").get<std::string>())
            << "[" << culture << "] " << format << " <- " << c.at("kind").get<std::string>() << " "
            << c.at("value").get<std::string>();
        ++checked;
    }
    // Guards against a table that was emptied or whose rows lost their format key, where the loop
    // alone would pass.
    EXPECT_GT(checked, 1000);
}

}  // namespace
