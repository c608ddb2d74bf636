/*
 * Checks how dialog and share records look when they reach the host and how replies come back as a
 * stream of bool. Both managers use the fixture's one request manager, so they share its scripted
 * host and its list of sends. A test queues a reply, subscribes through Watch, lets the fixture
 * advance, then compares what the host got and what Answered collected.
 */
#include "host_link/dialogs/dialog_manager.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host_link/dialogs/share_manager.h"
#include "host_link/request/request_test_fixture.h"
#include "platform/json/json_error.h"

namespace Mirelo::Utility {
namespace {

// What one stream did: its values in order, whether it completed, and its error, null when there
// was none.
struct Answered {
    std::vector<bool> values;
    bool completed = false;
    std::exception_ptr error;
};

::Rx::Disposable Watch(const ::Rx::Observable<bool>& stream, Answered& answered) {
    // The handlers hold `answered` by reference, so it must outlive the subscription. The tests
    // declare it before the ScopedDisposable, which is therefore destroyed first.
    return stream.Subscribe([&answered](bool v) { answered.values.push_back(v); },
                            [&answered](const ::Rx::Error& e) { answered.error = e; },
                            [&answered] { answered.completed = true; });
}

// Both are built from the base fixture's manager, which exists before these members do.
struct Dialogs : Testing::RequestFixture {
    DialogManager dialogs{manager};
    ShareManager shares{manager};
};

TEST_F(Dialogs, RecordsGoOutWithTheirTypeAndEveryFieldAbsentOnesAsNull) {
    struct Case {
        const char* record;
        // The record built inside the lambda is gone when the lambda returns, before Watch
        // subscribes, so each case also shows that the stream does not need it any more.
        std::function<::Rx::Observable<bool>(Dialogs&)> show;
        const char* name;
        // Compared as exact text, so the order of the keys counts as well as the nulls.
        std::string payload;
    };
    const std::vector<Case> cases = {
        {"info with content, button and title",
         [](Dialogs& d) { return d.dialogs.Show(InfoDialog("Gone", "OK", "Offline")); }, "DIALOG",
         R"({"type":"info","title":"Offline","content":"Gone","btnText":"OK",)"
         R"("imageResId":null,"comment":null,"name":null})"},
        {"info with a comment",
         [](Dialogs& d) {
             return d.dialogs.Show(InfoDialog("c", "b", "t", std::nullopt, "Error code 500"));
         },
         "DIALOG",
         R"({"type":"info","title":"t","content":"c","btnText":"b","imageResId":null,)"
         R"("comment":"Error code 500","name":null})"},
        {"empty info", [](Dialogs& d) { return d.dialogs.Show(InfoDialog()); }, "DIALOG",
         R"({"type":"info","title":null,"content":null,"btnText":null,"imageResId":null,)"
         R"("comment":null,"name":null})"},
        {"confirm",
         [](Dialogs& d) {
             // The constructor takes the content first and the title fourth, while the JSON has
             // the title before the content. Different texts in each place make a swap visible.
             return d.dialogs.Show(ConfirmDialog("Buy?", "Yes", "No", "Island", "c", "n"));
         },
         "DIALOG",
         R"({"type":"confirm","title":"Island","content":"Buy?","posBtnText":"Yes",)"
         R"("negBtnText":"No","comment":"c","name":"n"})"},
        {"island share",
         [](Dialogs& d) {
             // The title goes in with a real line break; the raw string below holds a backslash
             // and an n, which is its JSON escape.
             return d.shares.Share(IslandShare("/tmp/share.jpg", "Isle", "Is\nle", "s", "d", "f"));
         },
         "SHARE",
         R"({"type":"island","imageUri":"/tmp/share.jpg","title":"Isle","titleTwoLine":"Is\nle",)"
         R"("subhead":"s","description":"d","footer":"f"})"},
        {"development share",
         [](Dialogs& d) {
             return d.shares.Share(DevelopmentShare("/tmp/share.png", "Isle", "s", "d", "f"));
         },
         "SHARE",
         R"({"type":"development","imageUri":"/tmp/share.png","title":"Isle","subhead":"s",)"
         R"("description":"d","footer":"f"})"},
        {"gallery with one image",
         [](Dialogs& d) {
             return d.shares.Share(GalleryShare(std::vector<std::string>{"/a.jpg"}, "a", "m"));
         },
         "SHARE", R"({"type":"gallery","imageUris":["/a.jpg"],"imageName":"a","message":"m"})"},
        {"empty gallery", [](Dialogs& d) { return d.shares.Share(GalleryShare()); }, "SHARE",
         R"({"type":"gallery","imageUris":null,"imageName":null,"message":null})"},
    };
    for (const Case& c : cases) {
        // One reply is queued for each case, before its request goes out.
        host.script.push_back(R"({"confirm":true})");
        Answered answered;
        ::Rx::ScopedDisposable d = Watch(c.show(*this), answered);
        Advance(2);
        auto sent = host.Sends();
        // back() on an empty list is undefined, so the test stops here when nothing was sent.
        ASSERT_FALSE(sent.empty()) << c.record;
        // The cases share one host and its sends pile up; the last one belongs to this case.
        EXPECT_EQ(sent.back().name, c.name) << c.record;
        EXPECT_EQ(sent.back().payload, c.payload) << c.record;
        EXPECT_EQ(answered.values, std::vector<bool>{true}) << c.record;
        EXPECT_TRUE(answered.completed) << c.record;
    }
}

TEST_F(Dialogs, TheReplyGivesTheConfirmFlag) {
    struct Case {
        std::string reply;
        std::optional<bool> confirm;  // none: the stream fails
    };
    // An empty object gives the default false and an unknown key is ignored. An array, bare text
    // and a string in place of the bool are errors.
    const std::vector<Case> cases = {
        {R"({"confirm":true})", true},
        {R"({"confirm":false})", false},
        {"{}", false},
        {R"({"confirm":true,"button":2})", true},
        {"[]", std::nullopt},
        {"yes", std::nullopt},
        {R"({"confirm":"yes"})", std::nullopt},
    };
    for (const Case& c : cases) {
        // Each manager reads the reply with its own Payload, so every reply goes through both.
        for (bool share : {false, true}) {
            host.script.push_back(c.reply);
            Answered answered;
            ::Rx::ScopedDisposable d =
                Watch(share ? shares.Share(IslandShare()) : dialogs.Show(InfoDialog("c", "b", "t")),
                      answered);
            Advance(2);
            // This asks whether a value is expected, not whether it is true: the reply with false
            // comes through here too and must emit false.
            if (c.confirm) {
                EXPECT_EQ(answered.values, std::vector<bool>{*c.confirm}) << c.reply;
                EXPECT_TRUE(answered.completed) << c.reply;
            } else {
                EXPECT_TRUE(answered.values.empty()) << c.reply;
                // Rethrowing a null exception_ptr is undefined, so a missing error has to stop the
                // test first.
                ASSERT_TRUE(answered.error) << c.reply;
                EXPECT_THROW(std::rethrow_exception(answered.error), Json::JsonError) << c.reply;
            }
        }
    }
}

TEST_F(Dialogs, TwoDialogsAtOnceGetTheirOwnReplies) {
    // The host gives no answers of its own here; the test replies by hand and so chooses the
    // order.
    host.answerThrough = nullptr;
    Answered first, second;
    ::Rx::ScopedDisposable d1 = Watch(dialogs.Show(ConfirmDialog("a", "y", "n", "A")), first);
    ::Rx::ScopedDisposable d2 = Watch(dialogs.Show(ConfirmDialog("b", "y", "n", "B")), second);
    Advance(4);
    auto sent = host.Sends();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].guid, sent[1].guid);
    // The second request is answered first, and with the other value. Matching replies by order of
    // arrival would give the first stream false and the second true.
    manager.ReceiveResponse(sent[1].guid, R"({"confirm":false})");
    manager.ReceiveResponse(sent[0].guid, R"({"confirm":true})");
    EXPECT_EQ(first.values, std::vector<bool>{true});
    EXPECT_EQ(second.values, std::vector<bool>{false});
}

TEST_F(Dialogs, AStreamNeverSubscribedSendsNothingAndAnUnansweredOneWaits) {
    ::Rx::Observable<bool> unused = dialogs.Show(InfoDialog("c", "b", "t"));
    // Show has been called but nobody subscribed, so even after this wait the host must have seen
    // nothing.
    Advance(4);
    EXPECT_EQ(host.SendCount(), 0u);

    Answered answered;
    ::Rx::ScopedDisposable d = Watch(shares.Share(GalleryShare()), answered);
    // No reply was queued, so this long wait must pass without a value, a completion or an error.
    RunFor(600);
    // One send in all: the waiting request is not repeated, and the unused stream above added
    // none.
    EXPECT_EQ(host.SendCount(), 1u);
    EXPECT_TRUE(answered.values.empty());
    EXPECT_FALSE(answered.completed || answered.error);
}

TEST_F(Dialogs, TheMockShareAnswersTrueWithoutTheHost) {
    MockShareManager mock(manager);
    Answered answered;
    ::Rx::ScopedDisposable d =
        Watch(mock.Share(GalleryShare(std::vector<std::string>{"/a.jpg"}, "a", "m")), answered);
    // Checked before any Advance: the answer has to arrive during the subscription itself.
    EXPECT_EQ(answered.values, std::vector<bool>{true});
    EXPECT_TRUE(answered.completed);
    Advance(4);
    EXPECT_EQ(host.SendCount(), 0u);
    EXPECT_TRUE(log.Contains(
        R"([MockShareManager :] {"type":"gallery","imageUris":["/a.jpg"],"imageName":"a","message":"m"})"));
}

}  // namespace
}  // namespace Mirelo::Utility
