// The gem chest screen: its texts, the opening against the mock server with
// the gems it gives, a refused opening with its dialog and the failure it
// leaves with, and one opening for two quick presses.
#include "chest/gem/chest_gem_router.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chest/chest_test_fixture.h"
#include "foundation/events/analytics_event.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store_reactive_extensions.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"

namespace Mirelo::ChestScene {
namespace {

// Parts and pages stay empty, so the gem amount is the only reward in the answer.
Json::Value GemAnswer(int gems) {
    Json::Value body = Json::Value::object();
    body["next_chest_with_key_at"] = "2030-01-01T00:00:00Z";
    body["keys_left"] = 0;
    body["water_energy"] = 0;
    body["building_parts"] = Json::Value::array();
    body["diary_pages"] = Json::Value::array();
    body["gem_amount"] = gems;
    return body;
}

struct ChestGemTest : Testing::ChestFixture {
    // Hides the fixture's `result`, which still takes the root router's leave reason. The outer
    // optional tells whether the gem screen has ended, the inner one whether it brought rewards.
    std::optional<OptionalRewards> result;
    Rx::Disposable gem;
    Rx::CompositeDisposable watching;
    // "component_action" and "DIALOG", in the order they happened.
    std::vector<std::string> order;

    ChestGemTest() {
        watching.Add(Events::EventStoreReactiveExtensions::SubscribeEvent(
                         Get<Events::EventStore>(), Events::EventNames::AnalyticsLogEvent)
                         .Subscribe([this](const Events::Event& e) {
                             const auto* event = e.args.at(0).As<Events::AnalyticsEvent>();
                             if (event && event->name == "component_action" &&
                                 event->parameters.at("location") == "gem")
                                 order.push_back("component_action");
                         }));
        // Dialogs are answered at once, as a user tapping OK.
        onHostCall = [this](const Java::RecordedCall& call) {
            if (call.method != "sendRequest" || call.args.at(1).Get<std::string>() != "DIALOG")
                return;
            // Noted before the answer is sent, since the answer is what lets the click be logged.
            order.push_back("DIALOG");
            api.Call<void>("receiveResponse", call.args.at(0).Get<std::string>(),
                           std::string(R"({"confirm":true})"));
        };
    }
    // The fixture's destructor still runs frames after this class's members are gone, so the
    // callbacks that write to them are removed here.
    ~ChestGemTest() override {
        gem.Dispose();
        watching.Dispose();
        onHostCall = nullptr;
    }

    // Goes through the key screen, which opens first, and dismisses it before asking the root
    // router for the gem screen. The returned view belongs to the current router and is good only
    // while that screen is open.
    ChestGemUIView& StartGem() {
        OpenChestScene(false);
        EXPECT_TRUE(RunUntil([this] { return KeyScreen() != nullptr; }));
        Current<ChestRouter>()->Dismiss(ChestRouter::LeaveReason::LeaveAndDoNothing);
        Run(1);
        gem = root->ToChestGem().Subscribe([this](const OptionalRewards& r) { result = r; });
        EXPECT_TRUE(RunUntil([this] { return Current<ChestGemRouter>() != nullptr; }));
        ChestGemUIView& view = *Current<ChestGemRouter>()->GetView().Get();
        Run(kFrame);
        return view;
    }
    // Counts the requests sent to the mock server by the path in their payload, over the whole
    // test.
    size_t GemOpenings() const {
        size_t n = 0;
        for (const auto& call : bridge->CallsTo("sendRequest"))
            if (call.args.at(1).Get<std::string>() == "NETWORK" &&
                call.args.at(2).Get<std::string>().find("open_gem_chest_with_key") !=
                    std::string::npos)
                ++n;
        return n;
    }
};

TEST_F(ChestGemTest, ShowsAtOnceWithItsTexts) {
    ChestGemUIView& view = StartGem();
    EXPECT_TRUE(view.gameObject().activeInHierarchy());
    EXPECT_EQ(view.textTitle->text(), "text:claim_diamond_title");
    EXPECT_EQ(view.textDescription->text(), "text:claim_diamond_content");
}

TEST_F(ChestGemTest, TheOpeningLeavesWithTheGemsOfTheAnswerOncePerQuickDoublePress) {
    // Zero is tried as well, because an answer without gems must still count as a reward with
    // count 0 and not as a failure.
    const int amounts[] = {25, 0};
    for (int amount : amounts) {
        SCOPED_TRACE(amount);
        Script("/unlocks/open_gem_chest_with_key", GemAnswer(amount));
        // Without the reset, the second round's wait would end at once on the first round's
        // result.
        result.reset();
        // Host calls add up over both rounds, so the check below compares against this count.
        const size_t before = GemOpenings();
        ChestGemUIView& view = StartGem();
        Click(*view.btnOpen);
        // Two frames of 0.05 s, which keeps the second press inside the 0.3 s throttle.
        Run(0.1);
        Click(*view.btnOpen);
        ASSERT_TRUE(RunUntil([this] { return result.has_value(); }));
        ASSERT_TRUE(result->has_value());
        ASSERT_EQ((*result)->size(), 1u);
        EXPECT_EQ((**result)[0]->type(), RewardItemType::Gem);
        EXPECT_EQ((**result)[0]->count(), amount);
        EXPECT_EQ(GemOpenings(), before + 1);
        EXPECT_EQ(Requests("DIALOG"), 0u);
        // Ends the scene, so that the next round opens a new one with its own routers.
        root->Dismiss(ChestCommonRouter::LeaveReason::OnRewardResultEnd);
        Run(1.5);
        gem.Dispose();
    }
}

TEST_F(ChestGemTest, ARefusedOpeningShowsItsDialogThenLogsTheClickAndLeavesEmptyHanded) {
    // The status 402 comes back in the key of the dialog's content below.
    Script("/unlocks/open_gem_chest_with_key", Mirelo::Testing::ServerAnswer{402, "{}"});
    ChestGemUIView& view = StartGem();
    Click(*view.btnOpen);
    ASSERT_TRUE(RunUntil([this] { return result.has_value(); }));
    EXPECT_FALSE(result->has_value());
    // The screen leaves without waiting for the dialog, so the result can come first; these frames
    // let the dialog and the click's log follow.
    Run(0.5);
    auto dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]["title"], "text:warning_unable_open_chest_title");
    EXPECT_EQ(dialogs[0]["content"], "text:warning_chest_error_402_content");
    // The click comes last because its log waits for the dialog's answer.
    EXPECT_EQ(order, (std::vector<std::string>{"DIALOG", "component_action"}));
}

}  // namespace
}  // namespace Mirelo::ChestScene
