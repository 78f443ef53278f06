#pragma once
// Dotted numeric app versions ("1.0", "2.3.1", "1.2.3.4"): two to four
// non-negative parts, compared part by part, an absent part lower than any
// present one (so 1.0 < 1.0.0).

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuorvaleGames::GameUtilities {

class AppVersion {
public:
    /// Nullopt unless `text` is two to four dot-separated decimal parts, each
    /// fitting a 32-bit int.
    [[nodiscard]] static std::optional<AppVersion> Parse(std::string_view text);

    /// The parts joined by dots, as parsed ("01.2" gives "1.2").
    [[nodiscard]] std::string ToString() const;
    [[nodiscard]] const std::vector<int>& Parts() const { return parts_; }

    friend bool operator==(const AppVersion&, const AppVersion&) = default;
    friend std::strong_ordering operator<=>(const AppVersion& a, const AppVersion& b);

private:
    explicit AppVersion(std::vector<int> parts) : parts_(std::move(parts)) {}

    std::vector<int> parts_;
};

}  // namespace QuorvaleGames::GameUtilities
