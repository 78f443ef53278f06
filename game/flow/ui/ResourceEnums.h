/*
 * Defines four enums whose values stand for asset names or text keys, and gives each a
 * compile-time table that pairs its members with their spelling. Code that holds a value finds its
 * table through the EnumNames overload for that enum type and reads the string from there. An enum
 * and its table are separate lists that must be edited together, because nothing here checks one
 * against the other. There is no state and no order of calls.
 */
#pragma once
// Name holders: the pictures and texts that the loading cover and the
// path-choice popup take by enum member name. BackgroundImage names sprites
// under "LoadingScreen/", SelectionImage sprites under "SelectionPopup/"; the
// SelectionEnums members other than None and Custom are localisation keys
// (None shows no text, Custom a text set on the level).

#include <array>

#include "engine/core/Enum.h"

// Groups the two picture enums. Since each member's spelling in the tables below completes a
// sprite path, renaming a member means renaming the sprite too: Loading_bg, for example, leads to
// "LoadingScreen/Loading_bg".
struct ResourceEnums {
    // Loading_bg has the value 0, so a value-initialised BackgroundImage names that sprite; there
    // is no member for no picture.
    enum class BackgroundImage { Loading_bg = 0, Loading_default = 1 };
    // Arrow has the value 0 and is thus what a value-initialised field names. Unlike the two text
    // enums below, this one has no None or Custom.
    enum class SelectionImage {
        Arrow = 0,
        Pistol = 1,
        Sniper = 2,
        Enemy = 3,
        Quiet = 4,
        Risk = 5,
        Time = 6
    };
};

// Groups the popup's heading and body texts. Both enums start with None and Custom at the same
// values, 0 and 1, yet as scoped enums they can't be mixed up or compared without a cast.
struct SelectionEnums {
    // After None and Custom the members run alphabetically up to WAREHOUSE, and HILL to FOREST
    // follow out of that order. Values are written out, so a new member can take the next free
    // number, 35, without changing what an existing number means. EXPLOSION and EXPLOSIONS are two
    // separate keys, each needing its own entry in the string table.
    enum class SelectionHeader {
        None = 0,
        Custom = 1,
        ARCHIVE_ROOM = 2,
        BRIDGE = 3,
        CLASSROOM = 4,
        CORRIDOR = 5,
        EXIT = 6,
        EXPLOSION = 7,
        EXPLOSIONS = 8,
        FIGHT = 9,
        GYM = 10,
        HANGAR = 11,
        HELP = 12,
        HIDE = 13,
        IGNORE = 14,
        KEEP_MOVE = 15,
        LIBRARY = 16,
        LOCKER_ROOM = 17,
        OFFICE = 18,
        OPERATING_ROOM = 19,
        OUTSIDE = 20,
        PATH = 21,
        PRISON = 22,
        ROAD = 23,
        ROOM = 24,
        SAVE_HER = 25,
        STREET = 26,
        TECHNICAL_ROOM = 27,
        TOWN_HALL = 28,
        UPSTAIRS = 29,
        WAREHOUSE = 30,
        HILL = 31,
        SEA = 32,
        TOWER = 33,
        FOREST = 34
    };
    // Numbered in the same way: alphabetical from Be_Quiet to There_May_Be_Something_Inside, then
    // four more from 35, which leaves 39 as the next free value. Since table keys match without
    // regard to letter case, a new name must differ from the other keys by more than its capitals.
    enum class SelectionContent {
        None = 0,
        Custom = 1,
        Be_Quiet = 2,
        Check_Inside = 3,
        Check_Out_From_Above = 4,
        Check_Rooms = 5,
        Check_The_Building = 6,
        Check_The_Village_From_The_Hill = 7,
        Check_Upper_Floors = 8,
        Clear_Inside = 9,
        Clear_Roads = 10,
        Clear_The_Way = 11,
        Continue_Quietly = 12,
        Create_Chaos = 13,
        Find_Enemies_In_The_Forest = 14,
        Fire_Your_Gun = 15,
        Get_Out_Now = 16,
        Go_Along_The_Roof = 17,
        Go_Around = 18,
        Go_On_The_Road_And_Check_It = 19,
        Go_Towards_The_Bridge = 20,
        Hurry_Up = 21,
        It_May_Be_Dangerous = 22,
        Its_Not_Your_Business = 23,
        Keep_Moving = 24,
        Lets_Make_Some_Noise = 25,
        Lets_Set_A_Trap = 26,
        Maybe_You_Should_Check = 27,
        Save_Hostage = 28,
        Show_Em_What_You_Have_Got = 29,
        Stay_Among_The_Buildings = 30,
        Stay_Ground = 31,
        Stay_In_Shadows = 32,
        Stay_Safe_Distance = 33,
        There_May_Be_Something_Inside = 34,
        Clear_The_Bridge = 35,
        Fight_With_Shipmen = 36,
        Fight_From_High = 37,
        Fight_Between_Trees = 38
    };
};

// The parameter has no name because its value is never read: its type alone picks this overload
// among the four. Being constexpr, the table can be built at compile time.
constexpr auto EnumNames(ResourceEnums::BackgroundImage) {
    using T = ResourceEnums::BackgroundImage;
    using E = engine::EnumEntry<T>;
    // The array takes its length from the entries listed, here two, so adding one needs no size
    // change. A member left out still compiles but has no name in the table.
    return std::array{E{T::Loading_bg, "Loading_bg"}, E{T::Loading_default, "Loading_default"}};
}
constexpr auto EnumNames(ResourceEnums::SelectionImage) {
    using T = ResourceEnums::SelectionImage;
    using E = engine::EnumEntry<T>;
    // Each string must repeat the member's spelling exactly, as it becomes part of a sprite name:
    // Sniper leads to "SelectionPopup/Sniper".
    return std::array{E{T::Arrow, "Arrow"}, E{T::Pistol, "Pistol"}, E{T::Sniper, "Sniper"},
                      E{T::Enemy, "Enemy"}, E{T::Quiet, "Quiet"},   E{T::Risk, "Risk"},
                      E{T::Time, "Time"}};
}
// Gives the heading members their names, which from ARCHIVE_ROOM on serve as localisation keys.
constexpr auto EnumNames(SelectionEnums::SelectionHeader) {
    using T = SelectionEnums::SelectionHeader;
    using E = engine::EnumEntry<T>;
    // Holds 35 entries for the values 0 to 34, in the enum's order, so an entry's position equals
    // its value: FOREST is at index 34. Keep that order when adding a member, so the two lists
    // stay easy to compare.
    return std::array{E{T::None, "None"},
                      E{T::Custom, "Custom"},
                      E{T::ARCHIVE_ROOM, "ARCHIVE_ROOM"},
                      E{T::BRIDGE, "BRIDGE"},
                      E{T::CLASSROOM, "CLASSROOM"},
                      E{T::CORRIDOR, "CORRIDOR"},
                      E{T::EXIT, "EXIT"},
                      E{T::EXPLOSION, "EXPLOSION"},
                      E{T::EXPLOSIONS, "EXPLOSIONS"},
                      E{T::FIGHT, "FIGHT"},
                      E{T::GYM, "GYM"},
                      E{T::HANGAR, "HANGAR"},
                      E{T::HELP, "HELP"},
                      E{T::HIDE, "HIDE"},
                      E{T::IGNORE, "IGNORE"},
                      E{T::KEEP_MOVE, "KEEP_MOVE"},
                      E{T::LIBRARY, "LIBRARY"},
                      E{T::LOCKER_ROOM, "LOCKER_ROOM"},
                      E{T::OFFICE, "OFFICE"},
                      E{T::OPERATING_ROOM, "OPERATING_ROOM"},
                      E{T::OUTSIDE, "OUTSIDE"},
                      E{T::PATH, "PATH"},
                      E{T::PRISON, "PRISON"},
                      E{T::ROAD, "ROAD"},
                      E{T::ROOM, "ROOM"},
                      E{T::SAVE_HER, "SAVE_HER"},
                      E{T::STREET, "STREET"},
                      E{T::TECHNICAL_ROOM, "TECHNICAL_ROOM"},
                      E{T::TOWN_HALL, "TOWN_HALL"},
                      E{T::UPSTAIRS, "UPSTAIRS"},
                      E{T::WAREHOUSE, "WAREHOUSE"},
                      E{T::HILL, "HILL"},
                      E{T::SEA, "SEA"},
                      E{T::TOWER, "TOWER"},
                      E{T::FOREST, "FOREST"}};
}
// Gives the body text members their names in the same way; from Be_Quiet on they are localisation
// keys.
constexpr auto EnumNames(SelectionEnums::SelectionContent) {
    using T = SelectionEnums::SelectionContent;
    using E = engine::EnumEntry<T>;
    // Holds 39 entries for the values 0 to 38, again with position equal to value:
    // Clear_The_Bridge is at index 35. None and Custom are listed too, so that those values also
    // have a name, though neither is a key to look up.
    return std::array{E{T::None, "None"},
                      E{T::Custom, "Custom"},
                      E{T::Be_Quiet, "Be_Quiet"},
                      E{T::Check_Inside, "Check_Inside"},
                      E{T::Check_Out_From_Above, "Check_Out_From_Above"},
                      E{T::Check_Rooms, "Check_Rooms"},
                      E{T::Check_The_Building, "Check_The_Building"},
                      E{T::Check_The_Village_From_The_Hill, "Check_The_Village_From_The_Hill"},
                      E{T::Check_Upper_Floors, "Check_Upper_Floors"},
                      E{T::Clear_Inside, "Clear_Inside"},
                      E{T::Clear_Roads, "Clear_Roads"},
                      E{T::Clear_The_Way, "Clear_The_Way"},
                      E{T::Continue_Quietly, "Continue_Quietly"},
                      E{T::Create_Chaos, "Create_Chaos"},
                      E{T::Find_Enemies_In_The_Forest, "Find_Enemies_In_The_Forest"},
                      E{T::Fire_Your_Gun, "Fire_Your_Gun"},
                      E{T::Get_Out_Now, "Get_Out_Now"},
                      E{T::Go_Along_The_Roof, "Go_Along_The_Roof"},
                      E{T::Go_Around, "Go_Around"},
                      E{T::Go_On_The_Road_And_Check_It, "Go_On_The_Road_And_Check_It"},
                      E{T::Go_Towards_The_Bridge, "Go_Towards_The_Bridge"},
                      E{T::Hurry_Up, "Hurry_Up"},
                      E{T::It_May_Be_Dangerous, "It_May_Be_Dangerous"},
                      E{T::Its_Not_Your_Business, "Its_Not_Your_Business"},
                      E{T::Keep_Moving, "Keep_Moving"},
                      E{T::Lets_Make_Some_Noise, "Lets_Make_Some_Noise"},
                      E{T::Lets_Set_A_Trap, "Lets_Set_A_Trap"},
                      E{T::Maybe_You_Should_Check, "Maybe_You_Should_Check"},
                      E{T::Save_Hostage, "Save_Hostage"},
                      E{T::Show_Em_What_You_Have_Got, "Show_Em_What_You_Have_Got"},
                      E{T::Stay_Among_The_Buildings, "Stay_Among_The_Buildings"},
                      E{T::Stay_Ground, "Stay_Ground"},
                      E{T::Stay_In_Shadows, "Stay_In_Shadows"},
                      E{T::Stay_Safe_Distance, "Stay_Safe_Distance"},
                      E{T::There_May_Be_Something_Inside, "There_May_Be_Something_Inside"},
                      E{T::Clear_The_Bridge, "Clear_The_Bridge"},
                      E{T::Fight_With_Shipmen, "Fight_With_Shipmen"},
                      E{T::Fight_From_High, "Fight_From_High"},
                      E{T::Fight_Between_Trees, "Fight_Between_Trees"}};
}
