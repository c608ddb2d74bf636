// StoryManager: the completion request against the in-process mock server,
// its analytics event, its errors, and the finish event.
#include <gtest/gtest.h>

#include "foundation/data/story_graph.h"
#include "host_link/api/api_provider.h"
#include "island/services/island_service_test_fixture.h"
#include "island/story/story_manager.h"

namespace Mirelo::IslandScene {
namespace {

struct StoryManagerTest : Testing::IslandServiceFixture {
    // The story manager has to be registered before stories() first asks the container for it. Gid
    // 1 is the only story line added here, which is what makes gid 7 unknown in the failure test.
    StoryManagerTest() {
        IslandServices::RegisterStoryManager(container);
        Utility::API::Mock::StoryLine line;
        line.island_id = 101;
        line.id = 1;
        line.gid = 1;
        server.data().AddStoryLine(line);
    }
    StoryManager& stories() { return *container.GetObject<StoryManager>(); }

    // The gid is also the array index, so it must be 0 to 7. The graphs are static, which keeps
    // the returned reference valid, and they have no nodes because CompleteStory reads nothing but
    // the gid.
    static const StoryEditor::StoryGraph& Story(int gid) {
        static StoryEditor::StoryGraph graphs[8];
        graphs[gid].storyGid = gid;
        return graphs[gid];
    }
    // Picks by name, so other events in the log do not disturb the counts.
    std::vector<Events::AnalyticsEvent> StoryEvents() const {
        std::vector<Events::AnalyticsEvent> found;
        for (const auto& e : analytics)
            if (e.name == "building_event") found.push_back(e);
        return found;
    }
};

TEST_F(StoryManagerTest, CompletingPostsTheChoicesUnderTheStoryAndLogsTheEvent) {
    MakeCurrent(1);
    auto completion = stories().CompleteStory(Story(1), {0, 1, 2, 3, 5}, 1);
    // Gives a request sent too early the frames to show up before the list is checked.
    Frames(3);
    EXPECT_TRUE(NetworkRequests().empty()) << "sent before it was subscribed";

    auto outcome = Run(completion);
    ASSERT_TRUE(outcome.completed) << outcome.message();
    ASSERT_EQ(outcome.values.size(), 1u);
    EXPECT_NE(outcome.values[0].find("[0,1,2,3,5]"), std::string::npos) << outcome.values[0];
    EXPECT_EQ(NetworkRequests(),
              (std::vector<std::string>{"POST /story_lines/1/story_line_progresses"}));
    ASSERT_EQ(server.data().storyLineProgresses().size(), 1u);
    EXPECT_EQ(server.data().storyLineProgresses()[0].payload, "[0,1,2,3,5]");

    auto logged = StoryEvents();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].parameters,
              (Events::AnalyticsEvent::Parameters{{"event_id", 1}, {"building_skin_id", 1}}));
    // The progress arrives with the next island sync, not before.
    EXPECT_FALSE(islands().IslandStatus().Value()->GetStoryLineProgress(1));
}

TEST_F(StoryManagerTest, AFailedCompletionReachesTheCallerWithNoEvent) {
    struct Case {
        const char* name;
        int storyGid;
        bool offline;
        // Requests expected in the list: an answer with a refusing status is final after one,
        // while being offline is tried three times before the error comes out.
        size_t attempts;
        bool network;
    };
    const Case cases[] = {
        {"unknown story line", 7, false, 1, false},
        {"offline", 1, true, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offline = c.offline;
        // The list keeps growing over both cases, so each case counts only what it adds: if the
        // offline case starts at 1, its three attempts must bring the list to 4.
        const size_t before = NetworkRequests().size();
        auto outcome = Run(stories().CompleteStory(Story(c.storyGid), {0, 1}, 2), 3000);
        ASSERT_TRUE(outcome.error);
        EXPECT_TRUE(outcome.values.empty());
        if (c.network)
            EXPECT_TRUE(outcome.FailedWith<Utility::APIProviderTypes::NetworkUnavailable>())
                << outcome.message();
        else
            EXPECT_TRUE(outcome.FailedWith<Utility::APIProviderTypes::IllegalStatusCode>())
                << outcome.message();
        EXPECT_EQ(NetworkRequests().size() - before, c.attempts);
        // The event is logged in the Select lambda, which runs for answers and is skipped by an
        // error.
        EXPECT_TRUE(StoryEvents().empty());
        EXPECT_TRUE(server.data().storyLineProgresses().empty());
    }
}

TEST_F(StoryManagerTest, EveryFinishIsAnnounced) {
    int finished = 0;
    // Subscribed before the first finish, since the subject keeps nothing for late subscribers.
    // Two calls must count as 2, not be merged into one.
    auto subscription = stories().storyFinishEvent().Subscribe([&](Rx::Unit) { ++finished; });
    stories().FinishStory();
    stories().FinishStory();
    EXPECT_EQ(finished, 2);
    // The lambda holds a reference to the local counter, so the subscription ends before the
    // counter does.
    subscription.Dispose();
}

}  // namespace
}  // namespace Mirelo::IslandScene
