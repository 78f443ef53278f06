#pragma once
// The daily-reward popup's countdown: the time left until 23:59:59 of the
// last play date (local time), or of the next day once that has passed,
// shown as "HH:MM:SS". The saved date is read once when the countdown is
// enabled; a date that is not a number is logged then and treated as absent
// (the text stays as it is). A countdown that is still negative shows
// 00:00:00. Main thread only.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/ui/Text.h"

class CountDownManager : public engine::Component {
public:
    /// The text for `lastPlayDate` at local time `now`.
    [[nodiscard]] static std::string CountdownText(const engine::DateTime& lastPlayDate,
                                                   const engine::DateTime& now);

    void OnEnable() override;
    void Update() override;
    void Describe(engine::Describer& d) override { d.Field("countDownText", countDownText); }

    engine::Ref<engine::ui::Text> countDownText;

private:
    std::optional<engine::DateTime> lastPlayDate_;
};
