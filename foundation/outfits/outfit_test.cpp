/*
 * Checks how Outfit maps to and from JSON: a strict read of the host's list, a write of one
 * record, and the error path for a missing member.
 */
#include "foundation/outfits/outfit.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/json/json.h"
#include "platform/json/strict_reader.h"

namespace Mirelo::Outfits {
namespace {

TEST(OutfitRecord, TheHostListNeedsEveryMemberOfEveryOutfit) {
    auto outfits =
        Json::ReadStrictArray<Outfit>(R"([{"id": 1, "unlock": true}, {"id": 4, "unlock": false}])");
    EXPECT_EQ(outfits, (std::vector<Outfit>{{1, true}, {4, false}}));
    EXPECT_EQ(Json::ToJson(Outfit(3, true)), R"({"id":3,"unlock":true})");
    try {
        Json::ReadStrictArray<Outfit>(R"([{"id": 1, "unlock": true}, {"id": 2}])");
        FAIL() << "no error";
    } catch (const Json::JsonMappingError& error) {
        // The first element is complete, so the path points at index 1 and the member it lacks.
        EXPECT_EQ(error.path(), "[1].unlock");
    }
}

}  // namespace
}  // namespace Mirelo::Outfits
