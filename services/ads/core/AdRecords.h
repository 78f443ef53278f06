#pragma once
// The records that travel with every ad unit event: the ad's description, one
// failure, one paid impression. The unit that raises them owns and may change
// them in place after handing them out (a unit can reuse one revenue record
// per load), so consumers that keep a value across events copy it.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Enum.h"

namespace QuorvaleGames::AdhavenModule {

/// Which operation failed; its member name is sent with "ad_error_data".
enum class AdOpError : std::int32_t {
    Unspecified = 0,
    Load = 1,
    Display = 2,
    RevenueDuplicate = 3
};
constexpr auto EnumNames(AdOpError) {
    using E = engine::EnumEntry<AdOpError>;
    return std::array{E{AdOpError::Unspecified, "Unspecified"}, E{AdOpError::Load, "Load"},
                      E{AdOpError::Display, "Display"},
                      E{AdOpError::RevenueDuplicate, "RevenueDuplicate"}};
}

/// What happened to an ad, for the ad-action events.
enum class AdAction : std::int32_t {
    Unknown = 0,
    Loaded = 1,
    Shown = 2,
    Watched = 3,
    Aborted = 4,
    Clicked = 5,
    Requested = 6
};
constexpr auto EnumNames(AdAction) {
    using E = engine::EnumEntry<AdAction>;
    return std::array{E{AdAction::Unknown, "Unknown"},    E{AdAction::Loaded, "Loaded"},
                      E{AdAction::Shown, "Shown"},        E{AdAction::Watched, "Watched"},
                      E{AdAction::Aborted, "Aborted"},    E{AdAction::Clicked, "Clicked"},
                      E{AdAction::Requested, "Requested"}};
}

/// One ad unit's current ad; a unit makes a fresh one for each load.
struct AdDTO {
    AdDTO();

    /// Load end minus load start, in seconds with fractions.
    [[nodiscard]] double LoadingDuration() const;

    std::string Id;  ///< the ad unit id
    std::string Format;
    std::string Tag;
    std::string MediationSource;
    std::string Source;  ///< the network that filled the ad
    std::string CreativeId;
    std::string Country;
    engine::DateTime StartLoadingTime;  ///< UTC
    engine::DateTime EndLoadingTime;    ///< UTC
    std::int64_t WaterfallLatency = 0;  ///< milliseconds
    std::string NetworkPlacement;
    std::string RawData;
};

/// One failure: for SDK failures the error code as digits.
struct AdErrorDTO {
    std::optional<std::string> Reason;
    AdOpError OpType = AdOpError::Unspecified;
};

/// The revenue of one paid impression, in dollars and as eCPM in cents per
/// thousand impressions; setting either keeps the other in step.
class AdRevenueDTO {
public:
    [[nodiscard]] double Revenue() const { return revenue_; }
    void SetRevenue(double dollars);
    [[nodiscard]] double Ecpm() const { return ecpm_; }
    void SetEcpm(double centsPerThousand);
    /// Dollars per thousand impressions.
    [[nodiscard]] double EcpmInDollar() const { return ecpm_ / 100; }

private:
    double revenue_ = 0;
    double ecpm_ = 0;
};

using AdDTOPtr = std::shared_ptr<AdDTO>;
using AdErrorDTOPtr = std::shared_ptr<AdErrorDTO>;
using AdRevenueDTOPtr = std::shared_ptr<AdRevenueDTO>;

}  // namespace QuorvaleGames::AdhavenModule
