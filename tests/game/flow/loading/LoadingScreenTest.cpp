// The loading screen's pictures follow the equipped character: a saved key,
// no saved key (the default character) and a key no character has.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiAssets.h"
#include "game/economy/CharacterData.h"
#include "game/flow/loading/GameInitializer.h"
#include "support/EngineTest.h"

namespace {

using Controller::GameInitializer;
using Models::CharacterData;
using Models::ItemIcon;

// Fills in just the key that the saved choice is matched against and the icon that leads to the
// picture.
std::shared_ptr<CharacterData> Character(const std::string& key, ItemIcon icon) {
    auto character = std::make_shared<CharacterData>();
    character->SaveKey = key;
    character->ItemIcon = icon;
    return character;
}

class LoadingScreenTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Points the launch at the asset folder of the source tree, since the tests compare the
        // names of real sprites.
        Launch({}, std::filesystem::path(SCOPELINE_SOURCE_DIR) / "assets", false);
    }

    /// Builds the screen inactive, then wakes it (the picture choice runs in Awake).
    void Wake(const std::shared_ptr<CharacterData>& fallback) {
        auto background = engine::GameObject::Create("Background");
        auto character = engine::GameObject::Create("Character");
        auto screen = engine::GameObject::Create("LoadingScreen");
        // Must come before the component is added. On an active object Awake would run at once,
        // while the images, the character list and the default are still unset.
        screen->SetActive(false);
        backgroundImage = background->AddComponent<engine::ui::Image>();
        characterImage = character->AddComponent<engine::ui::Image>();
        initializer = screen->AddComponent<GameInitializer>();
        initializer->backgroundImage = backgroundImage;
        initializer->characterImage = characterImage;
        initializer->allCharacters = {engine::Ref<CharacterData>(defaultOne),
                                      engine::Ref<CharacterData>(third)};
        // May be null, which stands for a scene without a default character.
        initializer->defaultCharacter = fallback;
        screen->SetActive(true);
    }

    [[nodiscard]] std::string BackgroundName() const {
        // Gives an empty text when no sprite is set, so a test fails on a comparison instead of
        // dereferencing null.
        return backgroundImage->sprite() ? backgroundImage->sprite()->name() : "";
    }

    // The tests compare pointers, so the character found has to be this very object and not an
    // equal copy.
    std::shared_ptr<CharacterData> defaultOne =
        Character("char_default", ItemIcon::CharacterDefault);
    std::shared_ptr<CharacterData> third = Character("char_3", ItemIcon::Character3);
    engine::Ref<engine::ui::Image> backgroundImage, characterImage;
    engine::Ref<GameInitializer> initializer;
};

TEST_F(LoadingScreenTest, SavedCharacterShowsItsPictureOnTheLoadingBackground) {
    // Saved before Wake, because the choice is made while the screen wakes.
    engine::Preferences::SetString(GameInitializer::EquippedCharacterKey, "char_3");
    Wake(defaultOne);
    EXPECT_EQ(initializer->ActiveCharacter().get(), third.get());
    ASSERT_TRUE(characterImage->sprite());
    EXPECT_EQ(characterImage->sprite()->name(), "Character3");
    EXPECT_EQ(BackgroundName(), "Loading_bg");
    EXPECT_EQ(characterImage->color(), (engine::Color{255, 255, 255, 255}));
}

TEST_F(LoadingScreenTest, NothingSavedUsesTheDefaultCharacterAndHidesTheCharacterPicture) {
    Wake(defaultOne);
    EXPECT_EQ(initializer->ActiveCharacter().get(), defaultOne.get());
    EXPECT_EQ(BackgroundName(), "Loading_default");
    EXPECT_FALSE(characterImage->sprite());
    // White with alpha 0: the picture is hidden by its colour, while the saved character above
    // gets alpha 255.
    EXPECT_EQ(characterImage->color(), (engine::Color{255, 255, 255, 0}));
}

TEST_F(LoadingScreenTest, UnknownSavedKeyOrMissingDefaultFallsBackToTheDefaultPictures) {
    engine::Preferences::SetString(GameInitializer::EquippedCharacterKey, "char_gone");
    Wake(defaultOne);
    // An unknown key does not turn into the default character. There is no active character at
    // all; only the pictures fall back.
    EXPECT_FALSE(initializer->ActiveCharacter());
    EXPECT_EQ(BackgroundName(), "Loading_default");
    EXPECT_FALSE(characterImage->sprite());
    EXPECT_EQ(logs.Count("char_gone"), 1);

    // The second Wake builds a new set of objects and points the fixture's fields at them.
    // "char_gone" is still saved, so the logs are cleared to count just the messages of this wake.
    logs.Clear();
    Wake(nullptr);  // no default character set in the scene
    EXPECT_EQ(BackgroundName(), "Loading_default");
    EXPECT_EQ(logs.Count("defaultCharacter"), 1);
}

}  // namespace
