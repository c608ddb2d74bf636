// The choices the player made in one story: the story nodes the path went
// through, in order.
#pragma once

#include <string>
#include <vector>

#include "foundation/save_system/i_indexable.h"
#include "foundation/save_system/i_updatable.h"
#include "platform/json/record.h"

namespace Mirelo::SaveSystem {

class StoryLineProgress : public IIndexable, public IUpdatable<StoryLineProgress> {
  public:
    StoryLineProgress() = default;

    virtual std::string ToString() const;
    // The story gid.
    int GetIndexKey() const override { return storyGid; }
    // Takes all three fields.
    void Update(const StoryLineProgress& progress) override;

    int storyGid = 0;
    int storyLineId = 0;
    std::vector<int> playerChoices;  // story node ids

    // A stored null choice list reads as empty.
    static constexpr Json::RecordOptions JsonOptions{Json::Naming::AsDeclared,
                                                     Json::NullPolicy::Empty};
    static auto JsonFields() {
        using S = StoryLineProgress;
        return Json::Fields(Json::Field("storyGid", &S::storyGid),
                            Json::Field("storyLineId", &S::storyLineId),
                            Json::Field("playerChoices", &S::playerChoices));
    }
};

}  // namespace Mirelo::SaveSystem
