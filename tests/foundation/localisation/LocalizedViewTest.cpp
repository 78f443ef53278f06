/*
 * Checks that a LocalizedView keeps its listed widgets and its observable texts in step with the
 * active language, and that font handles resolve to shared engine fonts. StartLinguara installs
 * the configuration and a TableService with small fixed tables, View builds a view over given
 * widgets, and Change or InvokeLanguageChange then drives it. Results are read from the widgets,
 * from callbacks recorded in Heard lists and from log entries tagged with the view's object name.
 * A test that expects texts has to call StartLinguara before it builds a view, because the view
 * fills itself when it is first enabled.
 */
#include "foundation/localisation/LocalizedView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "foundation/localisation/Linguara.h"
#include "foundation/localisation/LocalisationTestSupport.h"

namespace localisation_test {
namespace {

using engine::Ref;
using engine::ui::RichText;
using QuorvaleGames::Localization::LocalizedView;

using Heard = std::vector<std::pair<bool, std::string>>;

/// Logger entries carry the logger's suffix after the message.
bool StartsWith(const std::string& text, const std::string& prefix) {
    // Searching backwards from position 0 can match at the very start only, so the rest of the
    // text is not scanned.
    return text.rfind(prefix, 0) == 0;
}

// The tables differ on purpose: "body" reads the same in English and Turkish and is absent from
// French, while "only_en" exists in English alone. The tests use these gaps to tell an unchanged
// text from a missing one.
class LocalizedViewTest : public LocalisationTest {
protected:
    // The configuration goes in before the service, since the language to load is looked up there.
    // A failed ASSERT_EQ returns from this helper but does not stop the calling test.
    void StartLinguara() {
        LaunchWith();
        service_ = std::make_shared<TableService>(TableService::Tables{
            {"en",
             {{"title", "Title"},
              {"body", "Same"},
              {"only_en", "English only"},
              {"subtitle", "Sub"},
              {"caption", "Caption"}}},
            {"tr",
             {{"title", "Başlık"}, {"body", "Same"}, {"subtitle", "Alt"}, {"caption", "Altyazı"}}},
            {"fr", {{"title", "Titre"}, {"subtitle", "Sous"}, {"caption", "Légende"}}}});
        Linguara::SetService("TableService", service_);
        ASSERT_EQ(Linguara::ActiveLanguageCode(), "en");
    }
    // The default text "stale" occurs in no table, so a widget that shows empty text must have
    // been written to.
    static Ref<RichText> Widget(const std::string& name, const std::string& text = "stale") {
        auto widget = engine::GameObject::Create(name)->AddComponent<RichText>();
        widget->SetText(text);
        return widget;
    }
    /// A view listing `widgets`, made inactive and then enabled when `enable`.
    static Ref<LocalizedView> View(
        const std::vector<std::pair<std::string, Ref<RichText>>>& widgets, bool enable = true) {
        auto go = engine::GameObject::Create("Menu View");
        // An active object would enable the view as soon as it is added, before any widget is
        // listed, and the first fill would find nothing to do.
        go->SetActive(false);
        auto view = go->AddComponent<LocalizedView>();
        for (const auto& [key, widget] : widgets) view->localizedTexts.Set(key, widget);
        if (enable) go->SetActive(true);
        return view;
    }
    // Suits known codes only: ChangeLanguageByCode returns false for others, which fails the
    // assertion.
    static void Change(const std::string& code) {
        ASSERT_TRUE(Linguara::Instance()->ChangeLanguageByCode(code));
    }
    // Stores the flag along with the text: true for the call made on subscribing, false for a
    // later change. The list is held by reference and must outlive the subscription.
    static LocalizedView::TextCallback Recorder(Heard& heard) {
        return LocalizedView::TextCallback(
            [&heard](bool init, std::string text) { heard.emplace_back(init, std::move(text)); });
    }
    // The view's logger uses the name of its game object as tag, so "Menu View" selects what the
    // view itself reported.
    [[nodiscard]] std::vector<engine::LogEntry> EntriesTagged(const std::string& tag) const {
        std::vector<engine::LogEntry> out;
        for (const auto& entry : logs.Entries())
            if (entry.tag == tag) out.push_back(entry);
        return out;
    }

    std::shared_ptr<TableService> service_;
};

TEST_F(LocalizedViewTest, FirstEnableFillsEveryListedWidgetAndAMissingKeyShowsEmptyText) {
    StartLinguara();
    auto title = Widget("Title");
    auto missing = Widget("Missing");
    auto view = View({{"title", title}, {"not_in_table", missing}});

    EXPECT_TRUE(view->IsInitialized());
    EXPECT_EQ(view->LastLanguage(), "en");
    EXPECT_EQ(title->text(), "Title");
    EXPECT_EQ(missing->text(), "");
    ASSERT_NE(view->Find("not_in_table"), nullptr);
    // A key without a translation still gets an observable text, with an empty value, instead of
    // being left out.
    EXPECT_EQ(view->Find("not_in_table")->Value(), "");
    // English has no special font: both widgets share the configuration's default font.
    ASSERT_TRUE(title->font());
    EXPECT_EQ(title->font()->name(), "Default SDF");
    // Equal handles, not just equal names: the font is resolved to one shared object.
    EXPECT_EQ(title->font(), missing->font());
    EXPECT_FALSE(logs.Contains("localizer is null."));
}

TEST_F(LocalizedViewTest, LanguageChangeUpdatesPresentKeysOnceAndAbsentKeysKeepTheirText) {
    StartLinguara();
    auto title = Widget("Title");
    auto body = Widget("Body");
    auto onlyEnglish = Widget("Only English");
    auto view = View({{"title", title}, {"body", body}, {"only_en", onlyEnglish}});
    Heard titleHeard, bodyHeard, onlyHeard;
    view->Subscribe("title", Recorder(titleHeard));
    view->Subscribe("body", Recorder(bodyHeard));
    view->Subscribe("only_en", Recorder(onlyHeard));

    Change("tr");

    EXPECT_EQ(title->text(), "Başlık");
    EXPECT_EQ(body->text(), "Same");
    EXPECT_EQ(onlyEnglish->text(), "English only");
    // Subscribing reports the current text at once, so each list begins with a true entry. Only
    // "title" gets a second one, because its text really differs in Turkish.
    EXPECT_EQ(titleHeard, (Heard{{true, "Title"}, {false, "Başlık"}}));
    EXPECT_EQ(bodyHeard, (Heard{{true, "Same"}}));  // same text in both tables
    EXPECT_EQ(onlyHeard, (Heard{{true, "English only"}}));
    EXPECT_EQ(view->LastLanguage(), "tr");
}

TEST_F(LocalizedViewTest, EachLanguageGetsItsSpecialFontOrTheDefaultAndAnUnknownCodeKeepsTheFont) {
    StartLinguara();
    auto title = Widget("Title");
    auto body = Widget("Body");
    auto view = View({{"title", title}, {"body", body}});
    struct Step {
        const char* code;
        const char* font;
    };
    // The order matters. French after Turkish shows the default font coming back, and "xx" after
    // Turkish shows that the font is kept, which could not be told from a reset if the default
    // were already in use.
    const Step steps[] = {
        {"tr", "Turkish SDF"},
        {"fr", "Default SDF"},  // a locale without a special font
        {"tr", "Turkish SDF"},
        {"xx", "Turkish SDF"},  // no locale for the code: the fonts stay
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.code);
        // Raises the change directly, because ChangeLanguageByCode would refuse "xx" and the view
        // would never hear of it.
        Linguara::InvokeLanguageChange(step.code);
        // The view records the code it was told, even one that has no locale.
        EXPECT_EQ(view->LastLanguage(), step.code);
        ASSERT_TRUE(title->font());
        EXPECT_EQ(title->font()->name(), step.font);
        EXPECT_EQ(title->font(), body->font());
    }
    // The unknown code is not active, so the service fell back to English texts.
    EXPECT_EQ(title->text(), "Title");
}

TEST_F(LocalizedViewTest, ViewDisabledDuringAChangeShowsTheNewLanguageWhenEnabledAgain) {
    StartLinguara();
    auto title = Widget("Title");
    auto view = View({{"title", title}});
    view->SetEnabled(false);

    Change("fr");
    // While disabled, the view ignores the change altogether: text and recorded language both stay
    // at English until it is enabled again.
    EXPECT_EQ(title->text(), "Title");
    EXPECT_EQ(view->LastLanguage(), "en");

    view->SetEnabled(true);
    EXPECT_EQ(title->text(), "Titre");
    EXPECT_EQ(view->LastLanguage(), "fr");
    // Initialised once: enabling again adds no second observable text.
    EXPECT_FALSE(logs.Contains("already exists."));

    // Hidden with its object, the same holds.
    view->gameObject()->SetActive(false);
    // Now the whole object is inactive while the component itself stays enabled, a second way to
    // miss a change.
    Change("tr");
    EXPECT_EQ(title->text(), "Titre");
    view->gameObject()->SetActive(true);
    EXPECT_EQ(title->text(), "Başlık");
}

TEST_F(LocalizedViewTest, KeyOperationsOnUnknownOrDuplicateKeysLogThroughTheViewsLogger) {
    StartLinguara();
    auto view = View({{"title", Widget("Title")}});
    Heard heard;
    // One callback object serves all calls, so that Unsubscribe can find the one that was
    // subscribed.
    const auto recorder = Recorder(heard);
    struct Case {
        const char* name;
        std::function<void(LocalizedView&)> act;
        engine::LogType type;
        const char* text;
    };
    const Case cases[] = {
        {"Set duplicate", [&](LocalizedView& v) { v.Set("title", recorder); },
         engine::LogType::Warning, "title already exists."},
        {"Subscribe unknown", [&](LocalizedView& v) { v.Subscribe("nope", recorder); },
         engine::LogType::Error, "nope does not exist."},
        {"Unsubscribe unknown", [&](LocalizedView& v) { v.Unsubscribe("nope", recorder); },
         engine::LogType::Error, "nope does not exist."},
        {"Remove unknown", [](LocalizedView& v) { v.Remove("nope"); }, engine::LogType::Warning,
         "nope does not exist."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing here lets the check below demand exactly one entry for each operation.
        logs.Clear();
        c.act(*view);
        const auto entries = EntriesTagged("Menu View");
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].type, c.type);
        EXPECT_TRUE(StartsWith(entries[0].text, c.text)) << entries[0].text;
    }
    EXPECT_TRUE(heard.empty());  // the duplicate Set subscribed nobody

    // A key set from code follows changes until it is unsubscribed or removed.
    view->Set("subtitle", recorder);
    Change("tr");
    view->Unsubscribe("subtitle", recorder);
    view->Set("caption");
    view->Subscribe("caption", recorder);
    view->Remove("caption");
    Change("fr");
    // Traced: Set under English reports "Sub", the change to Turkish reports "Alt", then the
    // callback is unsubscribed. Subscribing to "caption" reports the Turkish "Altyazı" at once,
    // and after Remove the change to French adds nothing.
    EXPECT_EQ(heard, (Heard{{true, "Sub"}, {false, "Alt"}, {true, "Altyazı"}}));
    EXPECT_EQ(view->Find("caption"), nullptr);
    // Unsubscribing removes the listener but not the key, so its value still follows the language,
    // whereas the removed "caption" is gone.
    EXPECT_EQ(view->Find("subtitle")->Value(), "Sous");
}

TEST_F(LocalizedViewTest, WithoutAServiceTheViewReportsAMissingLocalizerAndShowsNothing) {
    // Launches with the configuration but sets no service, which is the whole point of this case.
    LaunchWith();
    auto title = Widget("Title");
    auto view = View({{"title", title}});

    const auto entries = EntriesTagged("Menu View");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, engine::LogType::Error);
    EXPECT_TRUE(StartsWith(entries[0].text, "localizer is null.")) << entries[0].text;
    // The "stale" text is cleared rather than left on screen, and the view still counts as
    // initialised.
    EXPECT_EQ(title->text(), "");
    EXPECT_TRUE(view->IsInitialized());
}

TEST_F(LocalizedViewTest, InstantiatedViewFillsItsOwnWidgetsWithFreshTexts) {
    StartLinguara();
    // Kept inactive, since the widget has to be a child of the view and listed in it before the
    // first fill.
    auto view = View({}, false);
    auto label = engine::GameObject::Create("Label");
    label->transform().SetParent(&view->transform(), false);
    auto widget = label->AddComponent<RichText>();
    view->localizedTexts.Set("title", widget);
    view->gameObject()->SetActive(true);
    // Added from code and not listed in localizedTexts, so it shows whether such keys travel with
    // a copy.
    view->Set("extra");

    auto copyObject = engine::Instantiate(view->gameObject());
    auto copy = copyObject->GetComponent<LocalizedView>();
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->localizedTexts.size(), 1u);
    const auto& copyWidget = copy->localizedTexts.Entries()[0].value;
    ASSERT_TRUE(copyWidget);
    // The widget is a child of the copied object, so the copy's list must point to its own child
    // and not back to the original's widget.
    EXPECT_FALSE(copyWidget == widget);
    EXPECT_EQ(copyWidget->text(), "Title");
    EXPECT_EQ(copy->Find("extra"), nullptr);  // observable texts belong to one component
    // The copy sets up "title" for itself; had it inherited the original's observable texts, the
    // key would be reported as a duplicate.
    EXPECT_FALSE(logs.Contains("already exists."));
}

TEST_F(LocalizedViewTest, FontHandlesResolveToOneEngineFontPerName) {
    Launch([](engine::TypeRegistry& types,
              engine::LoadHooks&) { foundation::RegisterFoundationTypes(types); },
           TestData("localisation"), false);
    using QuorvaleGames::Localization::FontAsset;
    using QuorvaleGames::Localization::LocalizedViewBase;

    // A name that exists under "Fonts/" must give that very asset, not a second font with the same
    // name.
    const auto packaged = LocalizedViewBase::ResolveFont({"Packaged SDF"});
    ASSERT_TRUE(packaged);
    EXPECT_EQ(packaged.get(),
              engine::Resources::Load<engine::ui::Font>("Fonts/Packaged SDF").get());
    const auto made = LocalizedViewBase::ResolveFont({"Unpackaged SDF"});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), "Unpackaged SDF");
    // No such asset is packaged, so a font is made for the name. Asking again must return the same
    // one, or widgets with equal font names would hold different fonts.
    EXPECT_TRUE(made == LocalizedViewBase::ResolveFont({"Unpackaged SDF"}));
    // A default FontAsset names no font and resolves to an empty handle.
    EXPECT_FALSE(LocalizedViewBase::ResolveFont(FontAsset{}));

    // Names that would reach other assets give no font and leave those assets alone.
    const std::pair<const char*, const char*> rejected[] = {
        {"Not A Font", "Font Not A Font names an asset that is not a font."},
        {"../Config/LanguageConfig", "Font ../Config/LanguageConfig is not a font name."},
    };
    // The first name belongs to an asset of another type; the second would climb out of the font
    // folder to the language configuration.
    for (const auto& [name, error] : rejected) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(LocalizedViewBase::ResolveFont({name}));
        EXPECT_TRUE(logs.Contains(error));
    }
    // The configuration must still load under its own type, which shows that the rejected path did
    // not put a font in its place.
    EXPECT_TRUE(engine::Resources::Load<LanguageConfig>("Config/LanguageConfig"));
}

}  // namespace
}  // namespace localisation_test
