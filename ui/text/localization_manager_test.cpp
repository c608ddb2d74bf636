// Localization: right-to-left codes, the language streams, texts from the
// host by key, and the server-error dialog's texts.
#include "ui/text/localization_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host_link/api/api_provider_types.h"
#include "host_link/bridge/bridge_test_fixture.h"
#include "ui/text/api_error_info_dialog.h"

namespace Mirelo {
namespace {

// Runs a real manager, built by the container, against a scripted host whose answers echo the
// request. A returned text therefore shows which key and arguments reached the host.
struct LocalizationManagerTest : Testing::BridgeFixture {
    DIContainer container;

    LocalizationManagerTest() {
        // The host answers "<key>" or "<key>|<args>".
        bridge->Respond([](const Java::RecordedCall& call) -> std::optional<Java::Value> {
            if (call.method != "getText") return std::nullopt;
            std::string text = call.args.at(0).Get<std::string>();
            // The second argument arrives as one string that already holds the JSON array, so it
            // can be appended as it is.
            if (call.args.size() > 1) text += "|" + call.args.at(1).Get<std::string>();
            return Java::Value(text);
        });
        // The holder belongs to the fixture; the empty owner keeps the container from deleting it.
        container.Add<Bridge::BridgeHolder>(
            std::shared_ptr<Bridge::BridgeHolder>(std::shared_ptr<void>(), holder.get()));
        LocalizationManager::Register(container);
    }

    // Each call goes through the container, which hands back the same instance, so state set in
    // one call is seen in the next.
    LocalizationManager& manager() { return *container.GetObject<LocalizationManager>(); }

    std::vector<std::string> TextCalls() {
        std::vector<std::string> calls;
        for (const Java::RecordedCall& call : bridge->CallsTo("getText"))
            calls.push_back(call.ToString());
        return calls;
    }
};

TEST(LocalizationManagerCodes, IsRTLLanguageCode) {
    struct Case {
        const char* code;
        bool rtl;
    };
    // The cases that are easy to break: "uz-AF" needs its region while "uz-Arab-AF" falls back to
    // plain "uz"; "arab" must not match by its first two letters; "-ar" has an empty language
    // part; and in "en-ar" only the part before the separator counts.
    const Case cases[] = {
        {"ar", true},     {"AR", true},          {"ar-SA", true},  {"fa_IR", true},
        {"he-IL", true},  {"uz-AF", true},       {"uz_AF", true},  {"UZ-af", true},
        {"ckb-IQ", true}, {"arc", true},         {"yi", true},     {"ar_SA-x", true},
        {"uz", false},    {"uz-Arab-AF", false}, {"zh_TW", false}, {"en", false},
        {"", false},      {"arab", false},       {"-ar", false},   {"en-ar", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalizationManager::IsRTLLanguageCode(c.code), c.rtl) << '"' << c.code << '"';
}

// Both listeners write into one list, so the list records the order between the two streams as
// well as their values.
TEST(LocalizationManagerStreams, FlagChangesReachListenersBeforeTheCodeAndRepeatsAreSilent) {
    DIContainer container;
    LocalizationManager manager(container);
    std::vector<std::string> heard;
    auto rtl = manager.updateRTLIfNeeded().Subscribe(
        [&](bool value) { heard.push_back(value ? "rtl:true" : "rtl:false"); });
    auto code = manager.currentLanguageCode().Subscribe(
        [&](const std::string& value) { heard.push_back("code:" + value); });
    EXPECT_EQ(heard, (std::vector<std::string>{"rtl:false", "code:"}))
        << "both give their start values at once";
    EXPECT_FALSE(manager.isRTLLanguage());

    // The first "he" turns the flag on and then sends the code. The second adds nothing to either
    // stream. "ar-SA" is also right to left, so only its code is heard, and "en" turns the flag
    // off before its code arrives.
    manager.UpdateCurrentLanguageCode("he");
    manager.UpdateCurrentLanguageCode("he");
    manager.UpdateCurrentLanguageCode("ar-SA");
    manager.UpdateCurrentLanguageCode("en");
    EXPECT_EQ(heard, (std::vector<std::string>{"rtl:false", "code:", "rtl:true", "code:he",
                                               "code:ar-SA", "rtl:false", "code:en"}));
    EXPECT_FALSE(manager.isRTLLanguage());
    EXPECT_EQ(manager.currentLanguageCode().Value(), "en");
    // The listeners write into heard, which is destroyed before the manager, so they are detached
    // first.
    rtl.Dispose();
    code.Dispose();
}

// The update happens before anyone listens. The subscriber must hear true once, without the
// initial false.
TEST(LocalizationManagerStreams, LateSubscriberGetsTheCurrentFlag) {
    DIContainer container;
    LocalizationManager manager(container);
    manager.UpdateCurrentLanguageCode("fa_IR");
    std::vector<bool> heard;
    auto sub = manager.updateRTLIfNeeded().Subscribe([&](bool value) { heard.push_back(value); });
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_TRUE(manager.isRTLLanguage());
    sub.Dispose();
}

TEST_F(LocalizationManagerTest, EachLookupAsksTheHostAndArgumentsGoAsAJsonArray) {
    EXPECT_EQ(manager().GetLocalizedString("common_btn_ok"), "common_btn_ok");
    EXPECT_EQ(manager().GetLocalizedString("common_btn_ok"), "common_btn_ok");
    // The number stays bare and the string keeps its quotes, so argument types survive the trip to
    // the host.
    EXPECT_EQ(manager().GetLocalizedStringWithArguments("gems", {Json::Value(3), Json::Value("x")}),
              "gems|[3,\"x\"]");
    // Two of the three calls ask for the same key.
    EXPECT_EQ(TextCalls().size(), 3u) << "nothing is cached";
}

// Compares addresses, then writes through the interface and reads through the class, which would
// fail if the container had built two managers.
TEST_F(LocalizationManagerTest, TheInterfaceKeyIsTheSameInstance) {
    EXPECT_EQ(container.GetObject<ILocalizationManager>(),
              static_cast<ILocalizationManager*>(&manager()));
    container.GetObject<ILocalizationManager>()->UpdateCurrentLanguageCode("ur");
    EXPECT_TRUE(manager().isRTLLanguage());
}

TEST(LocalizationManagerTexts, WithoutAHostTheTextIsEmptyAndTheMissingHostIsLogged) {
    DIContainer container;
    // The factory is registered but yields null, so the manager's lookup finds no holder and its
    // host stays null.
    container.Register<Bridge::BridgeHolder>(
        [] { return std::shared_ptr<Bridge::BridgeHolder>(); });
    Engine::LogCapture log;
    LocalizationManager manager(container);
    EXPECT_EQ(manager.GetLocalizedString("error_title"), "");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no host"));
}

// Statuses 423 and 402 share a title but differ in content; 500 and 422 both get the general error
// texts.
TEST_F(LocalizationManagerTest, APIErrorInfoDialogTextsByStatus) {
    struct Case {
        int status;
        const char* title;
        const char* content;
    };
    const Case cases[] = {
        {423, "warning_unable_open_chest_title", "warning_chest_time_wrong_content"},
        {402, "warning_unable_open_chest_title", "warning_chest_error_402_content"},
        {500, "error_title", "error_422_unknown_problem"},
        {422, "error_title", "error_422_unknown_problem"},
    };
    for (const Case& c : cases) {
        // Forgets the calls of the previous case, so the count at the end covers one dialog:
        // title, content, button and comment, one lookup each.
        bridge->Clear();
        const Utility::APIProviderTypes::IllegalStatusCode error("/x", c.status, std::nullopt);
        const APIErrorInfoDialog dialog(error, manager());
        SCOPED_TRACE(c.status);
        EXPECT_EQ(dialog.type, "info");
        EXPECT_EQ(dialog.title, c.title);
        EXPECT_EQ(dialog.content, c.content);
        EXPECT_EQ(dialog.btnText, "common_btn_ok");
        // The status is passed as a string argument, hence the inner quotes: 423 gives
        // error_code|["423"].
        EXPECT_EQ(dialog.comment, "error_code|[\"" + std::to_string(c.status) + "\"]");
        EXPECT_FALSE(dialog.imageResId.has_value());
        EXPECT_FALSE(dialog.name.has_value());
        EXPECT_EQ(TextCalls().size(), 4u);
    }
}

}  // namespace
}  // namespace Mirelo
