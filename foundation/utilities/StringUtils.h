#pragma once
// Text helpers with the current culture's case rules (UTF-8 text).

#include <string>
#include <string_view>

class StringUtils {
public:
    /// The first character upper-cased, the rest unchanged; "" for "".
    [[nodiscard]] static std::string FirstCharToUpper(std::string_view input);
    /// Lower-cased, then the first letter of each word upper-cased; "" for "".
    [[nodiscard]] static std::string ToTitleCase(std::string_view title);
};
