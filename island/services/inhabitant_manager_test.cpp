// InhabitantManager: the inhabitants still to introduce, and the seen mark on
// the server and in the record of the island it was made on.
#include "island/services/inhabitant_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "island/services/island_service_test_fixture.h"

namespace Mirelo::IslandScene {
namespace {

using SaveSystem::IslandSaveData;
using Testing::IslandServiceFixture;

// Inhabitants 1 to 3 exist on the mock server, so a mark for any other id, such as 9 below, is
// refused.
struct Inhabitants : IslandServiceFixture {
    Inhabitants() {
        for (int gid : {1, 2, 3}) {
            Utility::API::Mock::Inhabitant inhabitant;
            inhabitant.gid = gid;
            inhabitant.island_id = 101;
            server.data().AddInhabitant(inhabitant);
        }
    }
    // The lists are assigned directly, so the index is built after them; built earlier, it would
    // not cover these ids.
    static IslandSaveData Record(int islandId, std::vector<int> visible, std::vector<int> viewed) {
        IslandSaveData record(islandId);
        record.visibleCharacterGids = std::move(visible);
        record.viewedCharacterGids = std::move(viewed);
        record.BuildIndex();
        return record;
    }
    static std::vector<int> Ids(const std::vector<std::shared_ptr<Data::InhabitantData>>& list) {
        std::vector<int> ids;
        for (const auto& i : list)
            ids.push_back(i->id);
        return ids;
    }
    // Reads the saved file, not the published record. A missing file and a file with no viewed
    // inhabitants both give an empty list.
    std::vector<int> ViewedInFile(int islandId) {
        auto saved = ReadRecord<IslandSaveData>(islandId);
        return saved ? saved->viewedCharacterGids : std::vector<int>{};
    }
};

TEST_F(Inhabitants, NewInhabitantsAreUnlockedUnviewedAndWantThePopUpInContentOrder) {
    EXPECT_TRUE(inhabitants().CheckNewInhabitants(nullptr).empty());
    // All three are unlocked and none viewed, yet the result is empty, because the inhabitants
    // come from the loaded content and not from the record.
    const IslandSaveData all = Record(1, {3, 2, 1}, {});
    EXPECT_TRUE(inhabitants().CheckNewInhabitants(&all).empty()) << "no island loaded";

    MakeCurrent(1);
    struct Case {
        std::vector<int> visible, viewed, expected;
    };
    // The first record lists 3, 2, 1 but 1, 2 is expected, which shows that content order wins.
    // The others drop an inhabitant already viewed, have nobody unlocked, and have the only
    // unlocked one viewed.
    for (const Case& c : {Case{{3, 2, 1}, {}, {1, 2}},  // 3 does not want the pop-up
                          Case{{2, 1}, {1}, {2}}, Case{{}, {}, {}}, Case{{1}, {1}, {}}}) {
        const IslandSaveData record = Record(1, c.visible, c.viewed);
        EXPECT_EQ(Ids(inhabitants().CheckNewInhabitants(&record)), c.expected);
    }
    EXPECT_TRUE(inhabitants().CheckNewInhabitants(nullptr).empty());
}

TEST_F(Inhabitants, AnAcceptedMarkIsSavedAndPublished) {
    const IslandSaveData record = Record(1, {1, 2}, {2});
    MakeCurrent(1, &record);
    auto outcome = Run(inhabitants().MarkInhabitantAsSeen(ContentInhabitant(1)));
    ASSERT_TRUE(outcome.completed) << outcome.message();
    EXPECT_EQ(outcome.values.size(), 1u);
    EXPECT_EQ(CountRequests("PUT /inhabitants/1/mark_as_seen"), 1u);
    // Entry 0 is inhabitant 1, the first one the constructor added.
    EXPECT_TRUE(server.data().inhabitants().at(0).has_seen);
    // The new mark goes behind the existing 2, so the earlier entry is kept and not replaced.
    EXPECT_EQ(ViewedInFile(1), (std::vector<int>{2, 1}));
    auto published = islands().IslandStatus().Value();
    EXPECT_TRUE(published->IsInhabitantViewed(1));
    EXPECT_TRUE(published->IsInhabitantUnlocked(2)) << "the rest of the record stays";
    // Feeds the published record back in: 1 and 2 are now viewed and 3 was never unlocked, so
    // nobody is left to introduce.
    EXPECT_TRUE(inhabitants().CheckNewInhabitants(published.get()).empty());
}

TEST_F(Inhabitants, AFailedMarkIsTriedThreeTimesLoggedAndStillMadeLocally) {
    struct Case {
        const char* what;
        int island;
        bool offline;
        int inhabitant;
        size_t requests;  // each offline attempt is itself sent three times
    };
    // Refused: three attempts, each sent once, make 3 requests. Offline: three attempts, each sent
    // three times, make 9. The cases use different islands, because a loaded island keeps its
    // record, and different inhabitants, so that the counts by address do not mix.
    for (const Case& c : {Case{"refused", 1, false, 9, 3}, Case{"offline", 2, true, 2, 9}}) {
        SCOPED_TRACE(c.what);
        const IslandSaveData record = Record(c.island, {1, 2}, {});
        MakeCurrent(c.island, &record);
        offline = c.offline;
        // Built by hand because inhabitant 9 is not in the island's content; the mark reads
        // nothing but the id.
        auto data = std::make_shared<Data::InhabitantData>();
        data->id = c.inhabitant;
        const std::string uri =
            "PUT /inhabitants/" + std::to_string(c.inhabitant) + "/mark_as_seen";

        auto outcome = Run(inhabitants().MarkInhabitantAsSeen(data), 200);

        ASSERT_TRUE(outcome.completed) << outcome.message();
        EXPECT_EQ(CountRequests(uri), c.requests);
        EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "[InhabitantManager :] "));
        EXPECT_EQ(ViewedInFile(c.island), std::vector<int>{c.inhabitant});
        EXPECT_TRUE(islands().IslandStatus().Value()->IsInhabitantViewed(c.inhabitant));
        // The next case has to load its island with the connection back.
        offline = false;
    }
}

TEST_F(Inhabitants, TheMarkGoesToTheIslandItWasMadeOnWhenTheIslandChangesMeanwhile) {
    const IslandSaveData first = Record(1, {1}, {});
    const IslandSaveData second = Record(2, {1, 2}, {});
    WriteRecord(second);
    MakeCurrent(1, &first);
    // Holds the first attempt without an answer, so the island can change while the mark is still
    // in its server step.
    unanswered.insert("/inhabitants/1/mark_as_seen");

    // Made while island 1 is current. By the time the local step runs, island 2's record is the
    // published one, so the mark has to take the path that loads island 1's saved record.
    auto mark = inhabitants().MarkInhabitantAsSeen(ContentInhabitant(1));
    Frames(3);
    MakeCurrent(2);
    // Stops holding requests back, so that the remaining attempts can end instead of waiting too.
    unanswered.clear();
    offline = true;  // the attempts still to come fail at once
    auto outcome = Run(mark, 2000);

    ASSERT_TRUE(outcome.completed) << outcome.message();
    EXPECT_EQ(ViewedInFile(1), std::vector<int>{1});
    EXPECT_EQ(ViewedInFile(2), std::vector<int>{}) << "the other island's file is unchanged";
    // Storing island 1's record must not replace the published one, which still has to be island
    // 2's and without the mark.
    EXPECT_FALSE(islands().IslandStatus().Value()->IsInhabitantViewed(1));
    EXPECT_EQ(islands().IslandStatus().Value()->islandId, 2);
}

TEST_F(Inhabitants, TheLocalMarkAloneSendsNothing) {
    const IslandSaveData record = Record(1, {1}, {});
    MakeCurrent(1, &record);
    // Taken after the island is loaded, so only requests caused by the local mark would change the
    // count.
    const size_t sentBefore = NetworkRequests().size();
    ASSERT_TRUE(Run(inhabitants().MarkInhabitantAsSeenLocally(ContentInhabitant(1))).completed);
    EXPECT_EQ(NetworkRequests().size(), sentBefore);
    EXPECT_EQ(ViewedInFile(1), std::vector<int>{1});
}

}  // namespace
}  // namespace Mirelo::IslandScene
