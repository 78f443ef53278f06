/*
 * Keeps one observable text per key and feeds it from the localiser's table. Initialize creates an
 * entry for each widget listed in the editor and subscribes a callback that writes to the widget;
 * other code joins through Set and Subscribe. A language change pushes the new texts through the
 * same entries, so widgets and other subscribers are updated by one path.
 */
#include "foundation/localisation/LocalizedView.h"

#include <utility>
#include <vector>

#include "foundation/localisation/Linguara.h"
#include "foundation/runtime/LogExtensions.h"

namespace QuorvaleGames::Localization {
namespace {

namespace Log = QuorvaleGames::Utilities::Extensions;

}  // namespace

std::shared_ptr<ILocalizeHelper> LocalizedView::Localizer() {
    if (!localizer) localizer = Linguara::Instance()->MainService();
    return localizer;
}

void LocalizedView::Initialize() {
    localizer = Linguara::Instance()->MainService();
    for (const auto& [key, widget] : localizedTexts.Entries()) {
        if (!widget) Log::Warn(*this, key + " has no text widget.");
        // A key without a widget still gets its observable text, so other code can subscribe to
        // it.
        Set(key, TextCallback([widget = widget](bool, std::string text) {
                // A widget missing from the editor data, or destroyed since, shows nothing.
                if (widget) widget->SetText(std::move(text));
            }));
    }
}

// When the key exists already, the given callback is not subscribed either. Without a localiser,
// or when the table lacks the key, the text starts empty.
void LocalizedView::Set(const std::string& key, TextCallback callback) {
    if (subjects.contains(key)) {
        Log::Warn(*this, key + " already exists.");
        return;
    }
    const auto source = Localizer();
    subjects.try_emplace(key, std::make_shared<TextSubject>(source ? source->Get(key, "") : ""));
    if (callback) Subscribe(key, callback);
}

void LocalizedView::Subscribe(const std::string& key, const TextCallback& callback) {
    auto it = subjects.find(key);
    if (it == subjects.end()) {
        Log::Error(*this, key + " does not exist.");
        return;
    }
    // The callback runs during Subscribe and may remove this key; the local pointer keeps the
    // subject alive until the call returns.
    const auto subject = it->second;
    subject->Subscribe(callback);
}

void LocalizedView::Unsubscribe(const std::string& key, const TextCallback& callback) {
    auto it = subjects.find(key);
    if (it == subjects.end()) {
        Log::Error(*this, key + " does not exist.");
        return;
    }
    it->second->Unsubscribe(callback);
}

void LocalizedView::Remove(const std::string& key) {
    if (subjects.erase(key) == 0) Log::Warn(*this, key + " does not exist.");
}

// The pointer is borrowed from the map, so do not keep it past a Remove of the key.
const LocalizedView::TextSubject* LocalizedView::Find(const std::string& key) const {
    auto it = subjects.find(key);
    return it == subjects.end() ? nullptr : it->second.get();
}

void LocalizedView::OnLanguageChange() {
    const auto source = Localizer();
    if (!source) return;
    // Subscribers may add or remove keys, so walk a copy of the keys.
    std::vector<std::string> keys;
    keys.reserve(subjects.size());
    for (const auto& entry : subjects) keys.push_back(entry.first);
    for (const auto& key : keys) {
        // Looked up afresh because an earlier subscriber may have removed the key. A key added
        // during the walk is not visited, but Set has already filled it from the current table.
        auto it = subjects.find(key);
        std::string text;
        // A key the new table lacks keeps its old text instead of going blank.
        if (it == subjects.end() || !source->TryGet(key, text)) continue;
        const auto subject = it->second;
        subject->SetValue(std::move(text));
    }
}

// Reaches the listed widgets only; code that subscribed to a text has to handle fonts itself.
void LocalizedView::OnFontChange(const engine::Ref<engine::ui::Font>& font) {
    for (const auto& entry : localizedTexts.Entries())
        if (entry.value) entry.value->SetFont(font);
}

void LocalizedView::Describe(engine::Describer& d) {
    d.Field("localizedTexts", localizedTexts);
}

}  // namespace QuorvaleGames::Localization
