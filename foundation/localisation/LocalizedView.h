#pragma once
// The ready-made localised view: text widgets listed by key in the editor are
// filled with their localised texts, and every key has an observable text
// other code can subscribe to. After a language change a key's text changes
// only when the new table has it; subscribers hear of real changes only.
// Main thread only.

#include <memory>
#include <string>

#include "engine/core/OrderedMap.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "foundation/framework/Subject.h"
#include "foundation/localisation/LocalizedViewBase.h"
#include "foundation/runtime/SerializableDictionary.h"

namespace QuorvaleGames::Localization {

class LocalizedView : public LocalizedViewBase {
public:
    using TextSubject = ::Utilities::Subject<std::string>;
    using TextCallback = TextSubject::SubscriptionCallback;

    LocalizedView() = default;
    /// A copy keeps the listed widgets; its observable texts start empty.
    LocalizedView(const LocalizedView& other)
        : LocalizedViewBase(other), localizedTexts(other.localizedTexts) {}
    LocalizedView& operator=(const LocalizedView&) = delete;

    // ---- texts ----
    /// The localiser; Linguara's main service when none was set.
    [[nodiscard]] std::shared_ptr<ILocalizeHelper> Localizer();
    /// Adds an observable text for `key` holding its current text, and
    /// subscribes `callback` when given. A key already present is logged and kept.
    void Set(const std::string& key, TextCallback callback = nullptr);
    /// The callback is called at once with (true, text), then on every change.
    void Subscribe(const std::string& key, const TextCallback& callback);
    void Unsubscribe(const std::string& key, const TextCallback& callback);
    /// Drops the key's observable text.
    void Remove(const std::string& key);

    // ---- queries ----
    /// The key's observable text, or null.
    [[nodiscard]] const TextSubject* Find(const std::string& key) const;

    void Describe(engine::Describer& d) override;

    // ---- editor data ----
    /// Text key -> the widget that shows it.
    foundation::SerializableDictionary<std::string, engine::Ref<engine::ui::RichText>>
        localizedTexts;

protected:
    /// Takes Linguara's main service and fills every listed widget.
    void Initialize() override;
    void OnFontChange(const engine::Ref<engine::ui::Font>& font) override;
    void OnLanguageChange() override;

private:
    // Shared, so a subscriber may remove its key while being told of a change.
    engine::OrderedMap<std::string, std::shared_ptr<TextSubject>> subjects;
};

}  // namespace QuorvaleGames::Localization
