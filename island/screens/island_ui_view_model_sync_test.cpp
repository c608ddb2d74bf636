/*
 * Runs the marking of island 2 as current against scripted server answers or a host without
 * network, and checks the offline flag, the dialogs and the current island afterwards. The fixture
 * starts on island 1 and pumps frames until the call answers, so each test reads settled state.
 * The "dialog already offered" flag is static and outlives a test, which is why it is reset for
 * each test and again for each table row. Going offline is not undone within a test, so the
 * offline row has to stay last.
 */
#include <gtest/gtest.h>

#include <string>

#include "island/screens/island_screen_test_fixture.h"
#include "island/screens/island_ui_view_model.h"

namespace Mirelo::IslandScene {
namespace {

struct IslandSyncTest : Testing::IslandScreenFixture {
    IslandUIViewModel* model = nullptr;

    IslandSyncTest() {
        IslandUIViewModel::ResetFirstTimeSynchronizeIsland();
        model = &Engine::World::Current().CreateGameObject("Island").AddComponent<IslandUIViewModel>(
            container);
        // Starts on island 1, so that finding island 2 current later can only come from the sync.
        MakeCurrent(1, SaveSystem::IslandSaveData(1));
    }

    // One sync of island 2; true when it emitted.
    bool Sync() {
        bool emitted = false;
        bool failed = false;
        model->MarkIslandAsCurrent(2).Subscribe([&emitted](const Rx::Unit&) { emitted = true; },
                                                [&failed](const Rx::Error&) { failed = true; });
        // Waits at most 400 frames. Running out returns false without an error, and the callers'
        // ASSERT_TRUE turns that into a failure; an error from the stream fails the test here.
        for (int i = 0; i < 400 && !emitted && !failed; ++i)
            Frames(1);
        EXPECT_FALSE(failed);
        return emitted;
    }
    std::string DialogTitle(size_t i) { return dialogs.at(i).value("title", std::string()); }
};

TEST_F(IslandSyncTest, EachFailureKindTurnsOfflineModeOnWithItsDialog) {
    struct Case {
        const char* name;
        bool offline;
        int status;  // of the mark, when online
        bool offlineAfter;
        const char* dialogTitle;  // empty: no dialog
    };
    const Case cases[] = {
        {"the server takes it", false, 200, false, ""},
        {"a server error status", false, 500, true, ""},
        // Last: the host stays without network.
        {"no network", true, 0, true, "text:dialog_offline_mode_tutorial_title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes each row count as the first sync of the process, so the row without network gets
        // its dialog whatever ran before it.
        IslandUIViewModel::ResetFirstTimeSynchronizeIsland();
        dialogs.clear();
        if (c.offline) GoOffline();
        if (!c.offline) Script("/islands/2/mark_as_current", Mirelo::Testing::ServerAnswer{c.status, "{}"});
        // Starts from the opposite of the expected result: on for the 200 row, off for the two
        // failures. A sync that left the flag alone would fail the check in every row.
        Get<IslandManager>().SetOfflineMode(!c.offlineAfter);  // the sync sets it either way
        ASSERT_TRUE(Sync());
        EXPECT_EQ(islands().isOfflineMode(), c.offlineAfter);
        // At least one, not exactly one, because the request carries a retry setting. The row
        // without network must have tried the call too.
        EXPECT_GE(CountUri("/islands/2/mark_as_current"), 1u);
        // Tested before the title, since this row leaves dialogTitle empty and still gets a
        // dialog: the host's error dialog, with its own title. Expected texts are the localization
        // keys behind "text:".
        if (c.status == 500) {
            ASSERT_EQ(dialogs.size(), 1u);
            EXPECT_EQ(dialogs[0].value("type", std::string()), "info");
            EXPECT_EQ(DialogTitle(0), "text:error_title");
        } else if (*c.dialogTitle) {
            ASSERT_EQ(dialogs.size(), 1u);
            EXPECT_EQ(DialogTitle(0), c.dialogTitle);
            EXPECT_EQ(dialogs[0].value("content", std::string()),
                      "text:dialog_offline_mode_tutorial_content");
            EXPECT_EQ(dialogs[0].value("btnText", std::string()), "text:common_btn_ok");
        } else {
            EXPECT_TRUE(dialogs.empty());
        }
        // A failed mark still enters the island locally.
        if (c.offlineAfter) {
            EXPECT_EQ(users().CurrentIslandId(), 2);
        }
        // Back to island 1, or the next row would find island 2 current without having done
        // anything.
        MakeCurrent(1, SaveSystem::IslandSaveData(1));
    }
}

// Four failing syncs in a row give dialog counts of 1, 1, 2 and 2: the first uses up the process's
// offer, the second is silent, the third shows because reconnect is set, and the fourth is silent
// again once it is cleared.
TEST_F(IslandSyncTest, OfflineDialogComesFirstInTheProcessAndOnEachFailedReconnect) {
    GoOffline();
    ASSERT_TRUE(Sync());
    EXPECT_EQ(dialogs.size(), 1u) << "first sync without network";
    ASSERT_TRUE(Sync());
    EXPECT_EQ(dialogs.size(), 1u) << "entering again without network";
    model->SetIsClickReconnect(true);
    ASSERT_TRUE(Sync());
    EXPECT_EQ(dialogs.size(), 2u) << "a failed reconnect";
    model->SetIsClickReconnect(false);
    ASSERT_TRUE(Sync());
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(islands().isOfflineMode());
}

TEST_F(IslandSyncTest, OfflineDialogIsNotOfferedWhileOnline) {
    islands().SetOfflineMode(false);
    bool emitted = false;
    // Online, the call still has to emit its unit, because callers wait for it before going on.
    model->ShowOfflineModeDialogIfNeeded().Subscribe([&emitted](const Rx::Unit&) { emitted = true; });
    Frames(3);
    EXPECT_TRUE(emitted);
    EXPECT_TRUE(dialogs.empty());
    // Still the first offer of the process when offline mode comes.
    islands().SetOfflineMode(true);
    // The dialog shows here without a reconnect click, which proves that the online call above
    // left the first-time flag untouched.
    model->ShowOfflineModeDialogIfNeeded().Subscribe();
    Frames(3);
    EXPECT_EQ(dialogs.size(), 1u);
}

}  // namespace
}  // namespace Mirelo::IslandScene
