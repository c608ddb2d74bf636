/*
 * Runs both prompt forms through a table of cases and counts the scoreApp calls that reach the
 * fixture's bridge. Each case sends fresh device info from the host thread and runs a frame before
 * it asks. The fixture's own container is passed in each time, so the process-wide one plays no
 * part in the choice of host.
 */
#include "ui/views/i_review_window_presentable.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/container/di_container.h"
#include "host_link/bridge/bridge_test_fixture.h"
#include "ui/screen/screen_aspect_manager.h"

namespace Mirelo::Utility {
namespace {

using Bridge::Client::DeviceInfo;
using Bridge::Client::StoreType;

struct Presenter : IReviewWindowPresentable {
    bool can = true;
    bool CanScoreApp() override { return can; }
};

struct ReviewWindowTest : Testing::BridgeFixture {
    DIContainer container;
    ReviewWindowTest() {
        container.Register<Bridge::BridgeHolder>([this] {
            // An aliasing shared_ptr with an empty owner points at the holder without owning it,
            // so the container never deletes what the base fixture holds.
            return std::shared_ptr<Bridge::BridgeHolder>(std::shared_ptr<void>(), holder.get());
        });
        ScreenAspectManager::Register(container);
        container.GetObject<ScreenAspectManager>()->BindCallbacks();
    }
};

TEST_F(ReviewWindowTest, PromptsOnlyWhenTheModelAllowsAndTheStoreMatches) {
    struct Case {
        bool can;
        std::optional<StoreType> deviceStore;  // none: the host never told
        std::optional<uint8_t> limit;          // none: the plain form
        bool prompts;
    };
    // In the third row no store is known, so even limit 7 shares no flag with it. The last row has
    // a matching store, yet the model's refusal wins.
    const Case cases[] = {
        {true, std::nullopt, std::nullopt, true},
        {false, std::nullopt, std::nullopt, false},
        {true, std::nullopt, uint8_t(7), false},
        {true, StoreType::GooglePlay, uint8_t(2 | 4), true},
        {true, StoreType::AppStore, uint8_t(2), false},
        {false, StoreType::GooglePlay, uint8_t(2), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.can << " " << (c.deviceStore ? int(*c.deviceStore) : -1) << " "
                     << (c.limit ? int(*c.limit) : -1));
        // The bridge is shared by the whole loop, so calls from an earlier case would be counted
        // again here.
        bridge->Clear();
        // Starting from the initial info keeps one case's store from leaking into the next.
        DeviceInfo info = DeviceInfo::Initial();
        if (c.deviceStore) info.storeType = *c.deviceStore;
        OnHostThread([&] { client().SetDeviceInfo(info); });
        Frame();
        Presenter presenter;
        presenter.can = c.can;
        if (c.limit)
            IReviewWindowPresentableExtensions::PresentReviewWindowIfNeeded(
                presenter, static_cast<StoreType>(*c.limit), &container);
        else
            IReviewWindowPresentableExtensions::PresentReviewWindowIfNeeded(presenter, &container);
        EXPECT_EQ(bridge->Count("scoreApp"), c.prompts ? 1u : 0u);
    }
}

}  // namespace
}  // namespace Mirelo::Utility
