// IslandTemplate: the object template of island 1, "IslandScene/Island_1",
// built in code from the island's loaded content and its UI sprite sheet
// (IslandManager's current island): ground and sea, one BuildingView per
// building with a model per level (building_{gid}_level_{level}; a building
// with skins gets one skin slot per level from
// building_{gid}_level_{level}_skin_{skin}), and one InhabitantView per
// inhabitant with one tappable figure (inhabitant_{gid}). The number of
// levels is the number of level sprites in the sheet. Its root view holds the
// island picture's camera (square, off between pictures) and the point the
// weekly review centres on.
//
//   IslandTemplate::Register(&container);   // before the island screen places it
#pragma once

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::IslandScene {

struct IslandTemplate {
    IslandTemplate() = delete;

    static constexpr const char* kIsland1 = "IslandScene/Island_1";

    // The builder takes the island from `container` (the process-wide one
    // when null), which must outlive every instantiation.
    static void Register(DIContainer* container = nullptr);
    static void Unregister();
};

}  // namespace Mirelo::IslandScene
