// Character data as the loading screen reads it: the packaged characters'
// save keys and picture names (by member name), a picture for each of them,
// and the stored icon numbers.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/ui/UiAssets.h"
#include "foundation/Foundation.h"
#include "game/Game.h"
#include "game/economy/CharacterData.h"
#include "game/economy/ItemIcon.h"
#include "support/EngineTest.h"

namespace character_data_test {
namespace {

using Models::CharacterData;
using Models::ItemIcon;

// Loads character data through the engine's resource system and checks what the loading screen
// depends on: save key, icon, type and a picture whose name is built from the icon's enum member.
// Two tests launch a game, one on the packaged assets and one on a small asset folder written by
// the test itself; the third checks the enum's numbers and names without launching. Both launches
// register the foundation and game types through this function, which gives the loader the types
// it needs to read the data.
void RegisterTypes(engine::TypeRegistry& types, engine::LoadHooks&) {
    foundation::RegisterFoundationTypes(types);
    game::RegisterGameTypes(types);
}

class CharacterDataTest : public testing_support::EngineTest {};

TEST_F(CharacterDataTest, PackagedCharactersCarryTheirSaveKeyAndPicture) {
    Launch(RegisterTypes, std::filesystem::path(SCOPELINE_SOURCE_DIR) / "assets", false);
    struct Case {
        const char* file;
        const char* saveKey;
        ItemIcon icon;
        CharacterData::CharacterTypes type;
    };
    using T = CharacterData::CharacterTypes;
    // File name, save key, icon and type are spelled out separately, so a mix-up between two
    // characters fails on the exact field.
    const Case cases[] = {
        {"Character1", "character_1", ItemIcon::Character1, T::Character1},
        {"Character2", "character_2", ItemIcon::Character2, T::Character2},
        {"Character3", "character_3", ItemIcon::Character3, T::Character3},
        {"Character4", "character_4", ItemIcon::Character4, T::Character4},
        {"Character5", "character_5", ItemIcon::Character5, T::Character5},
        {"Character6", "character_6", ItemIcon::Character6, T::Character6},
        {"CharacterDefault", "character_default", ItemIcon::CharacterDefault, T::CharacterDefault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto character =
            engine::Resources::Load<CharacterData>(std::string("Characters/") + c.file);
        // Stops the test here, because the following lines read through the pointer.
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->GetSaveKey(), c.saveKey);
        EXPECT_EQ(character->ItemIcon, c.icon);
        EXPECT_EQ(character->CharacterType, c.type);
        EXPECT_EQ(character->StoreItemType, Models::StoreItemType::InGame);
        // The loading screen shows the picture named after the icon member.
        const auto picture = engine::Resources::Load<engine::ui::Sprite>(
            "LoadingScreen/" + engine::EnumToString(character->ItemIcon));
        ASSERT_NE(picture, nullptr);
        EXPECT_GT(picture->width(), 0.0f);
    }
    for (const char* background : {"Loading_bg", "Loading_default"})
        EXPECT_NE(
            engine::Resources::Load<engine::ui::Sprite>(std::string("LoadingScreen/") + background),
            nullptr)
            << background;
    // Checked last, so it covers the loads of characters, pictures and backgrounds together.
    EXPECT_FALSE(logs.Contains("Resources"));
}

TEST_F(CharacterDataTest, IconNumbersAreTheStoredOnesAndGapsStayUnnamed) {
    // Data may hold these icons as plain numbers, so inserting or reordering members must not
    // shift them. The list checks both sides of the gaps, such as 19 and 21 around the unused 20.
    const std::pair<ItemIcon, int> stored[] = {
        {ItemIcon::Sniper_1_r, 0},  {ItemIcon::Sniper_7_r, 6},    {ItemIcon::Sci_fi_R, 17},
        {ItemIcon::Gold, 19},       {ItemIcon::FighterBagde, 21}, {ItemIcon::Ticket, 24},
        {ItemIcon::Character1, 25}, {ItemIcon::Character6, 30},   {ItemIcon::CharacterDefault, 31},
        {ItemIcon::coin_1, 32},     {ItemIcon::money_5, 40},
    };
    for (const auto& [icon, number] : stored) EXPECT_EQ(static_cast<int>(icon), number);
    // A value without a member is turned into its digits, not into an empty text or a neighbour's
    // name.
    EXPECT_EQ(engine::EnumToString(static_cast<ItemIcon>(20)), "20");
    // Starts at value 0, which is Sniper_1_r, so the comparison below proves that parsing really
    // wrote the result. The name has to match the member's spelling exactly as it stands.
    ItemIcon parsed{};
    EXPECT_TRUE(engine::EnumTryParse("FighterBagde", parsed));
    EXPECT_EQ(parsed, ItemIcon::FighterBagde);
}

TEST_F(CharacterDataTest, UnknownIconIsReportedAndTheRestStillReads) {
    const auto assets = DataDir() / "assets";
    std::filesystem::create_directories(assets / "Resources" / "Characters");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before Launch reads it.
    std::ofstream(assets / "ProjectSettings.json") << R"({"scenes": []})";
    // Two kinds of bad value in one file: an icon name that is no member and a type number that
    // has none. The valid save key between them shows that one rejected field does not stop the
    // reading of the others.
    std::ofstream(assets / "Resources" / "Characters" / "Odd.json")
        << R"({"$type": "CharacterData", "ItemIcon": "Character9", "SaveKey": "character_odd",
               "CharacterType": 20})";
    Launch(RegisterTypes, assets, false);

    const auto character = engine::Resources::Load<CharacterData>("Characters/Odd");
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->GetSaveKey(), "character_odd");
    EXPECT_EQ(character->ItemIcon, ItemIcon::Sniper_1_r) << "left at its default";
    EXPECT_EQ(character->CharacterType, CharacterData::CharacterTypes::Character1);
    // Each rejected field is reported under its own name, so two messages are expected.
    EXPECT_TRUE(logs.Contains("field 'ItemIcon' is not"));
    EXPECT_TRUE(logs.Contains("field 'CharacterType' is not"));
}

}  // namespace
}  // namespace character_data_test
