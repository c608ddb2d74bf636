// UIConst: the names of the main views.
#pragma once

namespace Mirelo {

// The names are plain character pointers, so compare them by content, for example through
// std::string; == between two pointers compares addresses and may fail for equal text.
struct UIConst {
    static constexpr const char* HomeUI = "view_home";
    static constexpr const char* IslandUI = "view_island";
    static constexpr const char* RewardUI = "view_reward";
    static constexpr const char* DevelopUI = "view_develop";
    static constexpr const char* BuildingInspectUI = "view_building_inspect";
    static constexpr const char* CharacterInspectUI = "view_character_inspect";
    static constexpr const char* DialogueUI = "view_dialogue";
    static constexpr const char* NewResidentUI = "view_new_resident";
};

}  // namespace Mirelo
