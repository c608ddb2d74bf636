// The home scene's services in the container, and the daily-review window
// and availability following the host's calls.
#include "home/home_services.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/container/di_container.h"
#include "foundation/utility/time_stamp_util.h"
#include "home/services/capture_idea_manager.h"
#include "home/services/daily_review_manager.h"
#include "host_link/bridge/bridge_test_fixture.h"

namespace Mirelo::HomeScene {
namespace {

using Utility::TimeStampUtil;

// The tests' zero point in Unix seconds; windows are written as offsets from it.
constexpr int64_t kStart = 1'700'000'000;
// The wall clock the code under test reads. It stands at namespace scope so that the now source
// needs no capture, and it outlives a test, which is why the fixture's constructor sets it back.
std::atomic<int64_t> nowSeconds{kStart};

struct HomeServicesTest : Testing::BridgeFixture {
    std::unique_ptr<DIContainer> container = std::make_unique<DIContainer>();

    HomeServicesTest() {
        nowSeconds = kStart;
        TimeStampUtil::SetNowSourceForTesting(
            [] { return TimeStampUtil::FromUnixtime(nowSeconds.load()); });
        // A pointer without ownership: the base fixture keeps the holder, and resetting the
        // container leaves it alone.
        container->Add<Bridge::BridgeHolder>(
            std::shared_ptr<Bridge::BridgeHolder>(std::shared_ptr<void>(), holder.get()));
        HomeServices::RegisterDailyReviewManager(*container);
        HomeServices::RegisterCaptureIdeaManager(*container);
    }
    // The container goes first, so the managers are destroyed while the bridge of the base fixture
    // and the test clock are still in place.
    ~HomeServicesTest() override {
        container.reset();
        TimeStampUtil::SetNowSourceForTesting(nullptr);
    }

    // The first call builds the manager. Tests call it as a bare statement before the host sends
    // anything, so that the manager is already there to receive it.
    DailyReviewManager& dailyReview() { return *container->GetObject<DailyReviewManager>(); }

    // Makes the call on the host's thread. The window shows in the manager after the next Frame,
    // not when this returns.
    void HostSendsWindow(int64_t from, int64_t to, bool isInMorning) {
        OnHostThread([&] { api.Call("setDailyReviewTimeRange", from, to, isInMorning); });
    }
};

TEST_F(HomeServicesTest, EachManagerIsBuiltOnceWithoutCallingTheHost) {
    DailyReviewManager* review = container->GetObject<DailyReviewManager>();
    CaptureIdeaManager* idea = container->GetObject<CaptureIdeaManager>();
    ASSERT_NE(review, nullptr);
    ASSERT_NE(idea, nullptr);
    // A second request gives the same pointer, so the container keeps what it built instead of
    // running the function again.
    EXPECT_EQ(container->GetObject<DailyReviewManager>(), review);
    EXPECT_EQ(container->GetObject<CaptureIdeaManager>(), idea);
    Frame();
    EXPECT_TRUE(bridge->Calls().empty());
}

TEST_F(HomeServicesTest, BeforeAnyWindowTheReviewIsClosed) {
    // With no window sent the range is {0, 0}, which ended long before kStart, so the review
    // counts as closed.
    Frame();
    EXPECT_EQ(dailyReview().DailyReviewTimeRange().Value(),
              (Bridge::Client::DailyReviewTimeRange{0, 0, false}));
    EXPECT_FALSE(dailyReview().IsDailyReviewAvailable().Value());
}

TEST_F(HomeServicesTest, AWindowFromTheHostIsStoredAndDecidesAvailabilityOnTheMainThread) {
    struct Case {
        const char* name;
        int64_t from;
        int64_t to;
        bool available;
    };
    // Both ends belong to the window: from <= now <= to. With now at kStart, a window ending at
    // kStart is open and one ending at kStart - 1 is closed. Neighbouring rows need different
    // `from` values, because the loop checks that the old one is still stored before the frame
    // runs.
    const Case cases[] = {
        {"now inside", kStart - 10, kStart + 10, true},
        {"starts now", kStart, kStart + 10, true},
        {"ends now", kStart - 10, kStart, true},
        {"already ended", kStart - 20, kStart - 1, false},
        {"not yet started", kStart + 1, kStart + 20, false},
    };
    dailyReview();
    for (const Case& c : cases) {
        HostSendsWindow(c.from, c.to, true);
        EXPECT_NE(dailyReview().DailyReviewTimeRange().Value().from, c.from)
            << c.name << ": handled on the main thread, not on the host's";
        Frame();
        EXPECT_EQ(dailyReview().DailyReviewTimeRange().Value(),
                  (Bridge::Client::DailyReviewTimeRange{c.from, c.to, true}))
            << c.name;
        EXPECT_EQ(dailyReview().IsDailyReviewAvailable().Value(), c.available) << c.name;
    }
}

TEST_F(HomeServicesTest, ReturningToTheForegroundEvaluatesTheStoredWindowAgain) {
    dailyReview();
    HostSendsWindow(kStart + 60, kStart + 120, false);
    Frame();
    ASSERT_FALSE(dailyReview().IsDailyReviewAvailable().Value());

    // Moves the wall clock alone. The time is now inside 60..120, but the loop's real-time clock
    // has not advanced with it, so no timer is due and the stored answer stays false until the
    // foreground event.
    nowSeconds = kStart + 90;
    Frame();
    EXPECT_FALSE(dailyReview().IsDailyReviewAvailable().Value()) << "only on an event";
    OnHostThread([&] { api.Call("onAppEnteredForeground"); });
    Frame();
    EXPECT_TRUE(dailyReview().IsDailyReviewAvailable().Value());

    // One second past the end at 120, the first at which the window is closed.
    nowSeconds = kStart + 121;
    OnHostThread([&] { api.Call("onAppEnteredForeground"); });
    Frame();
    EXPECT_FALSE(dailyReview().IsDailyReviewAvailable().Value());
}

// Moves the host's wall clock and the frame loop's real-time clock together.
void AdvanceBoth(HomeServicesTest& t, int64_t seconds) {
    // The wall clock moves first: timers that fire inside Frame compare the window with the new
    // time.
    nowSeconds += seconds;
    t.Frame(double(seconds));
}

// Traces one window of 60..120 seconds: closed at 59, open at 60, still open at 120, closed at
// 121.
TEST_F(HomeServicesTest, TheWindowOpensAndClosesByItselfInRealTime) {
    dailyReview();
    // With a time scale of 0, timers on game time would never fire; these have to follow real
    // time.
    runtime.loop().SetTimeScale(0);  // the app's game time may stand still
    HostSendsWindow(kStart + 60, kStart + 120, true);
    // A frame of zero length takes in the host's call without using up any of the 60 seconds.
    Frame(0);
    ASSERT_FALSE(dailyReview().IsDailyReviewAvailable().Value());

    AdvanceBoth(*this, 59);
    EXPECT_FALSE(dailyReview().IsDailyReviewAvailable().Value());
    AdvanceBoth(*this, 1);
    EXPECT_TRUE(dailyReview().IsDailyReviewAvailable().Value()) << "opened at its start";
    AdvanceBoth(*this, 60);
    EXPECT_TRUE(dailyReview().IsDailyReviewAvailable().Value()) << "its last second is inside";
    AdvanceBoth(*this, 1);
    EXPECT_FALSE(dailyReview().IsDailyReviewAvailable().Value()) << "closed one second after";
    EXPECT_TRUE(bridge->Calls().empty());
}

TEST_F(HomeServicesTest, AnOpenWindowClosesAndAPastOneStaysClosed) {
    dailyReview();
    HostSendsWindow(kStart - 30, kStart + 10, false);
    Frame(0);
    EXPECT_TRUE(dailyReview().IsDailyReviewAvailable().Value());
    // Brings the time to kStart + 11, one second beyond the end at kStart + 10.
    AdvanceBoth(*this, 11);
    EXPECT_FALSE(dailyReview().IsDailyReviewAvailable().Value());

    // Both timers of an ended window are due at once; they find it closed.
    HostSendsWindow(kStart - 100, kStart - 50, false);
    Frame(0);
    // The first frame takes in the window; the second gives timers set during it a chance to run.
    Frame(0);
    EXPECT_FALSE(dailyReview().IsDailyReviewAvailable().Value());
}

TEST_F(HomeServicesTest, ANewWindowCancelsTheTimersOfThePreviousOne) {
    dailyReview();
    HostSendsWindow(kStart + 60, kStart + 120, true);
    Frame(0);
    HostSendsWindow(kStart + 1000, kStart + 2000, true);
    Frame(0);
    // Now is kStart + 60, where the first window would have opened. The second one, from 1000 to
    // 2000, has replaced it, so the review stays closed.
    AdvanceBoth(*this, 60);
    EXPECT_FALSE(dailyReview().IsDailyReviewAvailable().Value());

    // The open window of the new range is not closed by the old end timer.
    HostSendsWindow(kStart, kStart + 3000, true);
    Frame(0);
    ASSERT_TRUE(dailyReview().IsDailyReviewAvailable().Value());
    HostSendsWindow(kStart + 100, kStart + 3000, true);  // start timer pending
    Frame(0);
    HostSendsWindow(kStart, kStart + 3000, true);
    Frame(0);
    // Now is kStart + 160, past the pending start at 100 and past the very first window's end at
    // 120. The current window runs from 0 to 3000, so a leftover timer must not have closed it.
    AdvanceBoth(*this, 100);
    EXPECT_TRUE(dailyReview().IsDailyReviewAvailable().Value());
}

TEST_F(HomeServicesTest, TheRitualsAreHandedToTheHost) {
    dailyReview().StartDailyReview();
    container->GetObject<CaptureIdeaManager>()->StartCapturingIdea();
    // No frame lies between the request and this check: the managers pass the call on at once.
    EXPECT_EQ(bridge->CallsTo("startDailyReview").size(), 1u);
    EXPECT_EQ(bridge->CallsTo("startCapturingIdea").size(), 1u);
}

TEST_F(HomeServicesTest, CaptureIdeaRequiredFollowsTheHostFlag) {
    CaptureIdeaManager& idea = *container->GetObject<CaptureIdeaManager>();
    // Taken once and read again after both changes, which shows that it follows the flag and is
    // not a snapshot.
    auto before = idea.isCaptureIdeaRequired();
    EXPECT_FALSE(before.Value());
    // Unlike the review window, the flag needs no Frame: it can be read as soon as the host's call
    // is done.
    OnHostThread([&] { api.Call("setIsCaptureIdeaRequired", true); });
    EXPECT_TRUE(before.Value());
    EXPECT_TRUE(idea.isCaptureIdeaRequired().Value()) << "a new read holds the flag at once";
    OnHostThread([&] { api.Call("setIsCaptureIdeaRequired", false); });
    EXPECT_FALSE(before.Value());
}

}  // namespace
}  // namespace Mirelo::HomeScene
