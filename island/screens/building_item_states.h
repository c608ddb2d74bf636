// The four looks of a building tile in the collection (what it shows of its
// progress bar, "Max" text, level, icon and name), one shared instance each,
// and the rule that picks one from a building's progress.
#pragma once

namespace Mirelo::IslandScene {

// The implementations hold no data and answer with constants, which is why one const instance of
// each can serve all tiles at once.
class IBuildingItemState {
  public:
    virtual ~IBuildingItemState() = default;
    virtual bool showProgressbar() const = 0;
    virtual bool showMaxText() const = 0;
    virtual bool showLevelText() const = 0;
    virtual bool showBuildingIcon() const = 0;
    virtual bool showBuildingName() const = 0;
};

class NotSeenAndNotBuiltState : public IBuildingItemState {
  public:
    bool showProgressbar() const override { return true; }
    bool showMaxText() const override { return false; }
    bool showLevelText() const override { return false; }
    bool showBuildingIcon() const override { return false; }
    bool showBuildingName() const override { return false; }
};

class SeenAndNotBuiltState : public IBuildingItemState {
  public:
    bool showProgressbar() const override { return true; }
    bool showMaxText() const override { return false; }
    bool showLevelText() const override { return false; }
    bool showBuildingIcon() const override { return true; }
    bool showBuildingName() const override { return true; }
};

class SeenAndBuiltState : public IBuildingItemState {
  public:
    bool showProgressbar() const override { return true; }
    bool showMaxText() const override { return false; }
    bool showLevelText() const override { return true; }
    bool showBuildingIcon() const override { return true; }
    bool showBuildingName() const override { return true; }
};

class SeenAndBuiltMaxLevelState : public IBuildingItemState {
  public:
    bool showProgressbar() const override { return false; }
    bool showMaxText() const override { return true; }
    bool showLevelText() const override { return true; }
    bool showBuildingIcon() const override { return true; }
    bool showBuildingName() const override { return true; }
};

// `static inline` gives the whole program a single object per look, however many sources include
// this header. CreateState returns references to these, so callers neither own nor free them.
struct BuildingItemStates {
    static inline const NotSeenAndNotBuiltState NotSeenAndNotBuilt{};
    static inline const SeenAndNotBuiltState SeenAndNotBuilt{};
    static inline const SeenAndBuiltState SeenAndBuilt{};
    static inline const SeenAndBuiltMaxLevelState SeenAndBuiltMaxLevel{};
};

// Despite the prefix this is a usable class, not a pure interface: CreateState has a default rule
// that a subclass can override.
class IBuildingItemStateFactory {
  public:
    virtual ~IBuildingItemStateFactory() = default;

    // An unbuilt building counts as seen once one of its parts was found.
    virtual const IBuildingItemState& CreateState(int level, int maxLevel,
                                                  int availablePartsAmount) const {
        // The tests run from top to bottom and the first match wins. Level 0 of 5 with 3 parts
        // found stops here.
        if (level == 0 && availablePartsAmount >= 1) return BuildingItemStates::SeenAndNotBuilt;
        // Level 2 of 5 matches here whatever the number of parts, because parts only matter while
        // the level is 0.
        if (level >= 1 && level < maxLevel) return BuildingItemStates::SeenAndBuilt;
        // Level 5 of 5 lands here; the test above stops one short of the maximum.
        if (level == maxLevel) return BuildingItemStates::SeenAndBuiltMaxLevel;
        // Reached, for example, by level 0 of 5 with no parts.
        return BuildingItemStates::NotSeenAndNotBuilt;
    }
};

}  // namespace Mirelo::IslandScene
