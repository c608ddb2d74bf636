/*
 * Receives the host's calls and passes them on to the game's IClient. The constructor binds each
 * Java method name and signature to a handler, which turns JSON text into typed values where
 * needed and calls an AndroidClientProxy wrapped around the given client. Only when the handlers
 * are bound is the object handed to the host, and the destructor detaches it before the members go
 * away.
 */
#include "host_link/bridge/client/android_client.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/java/java_class.h"
#include "platform/java/java_exception.h"
#include "platform/json/guid.h"
#include "platform/json/json.h"
#include "platform/json/strict_reader.h"

namespace Mirelo::Bridge::Client {

namespace {
constexpr std::string_view kPrefix = "[AndroidClient :] ";
}  // namespace

AndroidClient::AndroidClient(IClient& client)
    : Java::Proxy(std::string(kVeloApiInterface)),
      _client(std::make_unique<AndroidClientProxy>(client)) {
    // The handlers capture a reference to the proxy that this object owns, so they are valid only
    // while this object lives.
    IClient& c = *_client;
    On<void()>("resume", [&c] { c.Resume(); });
    On<void()>("pause", [&c] { c.Pause(); });
    On<void()>("onAppEnterForeground", [&c] { c.AppWillEnterForeground(); });
    On<void()>("onAppEnteredForeground", [&c] { c.AppDidEnterForeground(); });
    On<void()>("onAppEnterBackground", [&c] { c.AppWillEnterBackground(); });
    On<void()>("onAppEnteredBackground", [&c] { c.AppDidEnterBackground(); });
    On<void(std::string)>("setDeviceInfo", [&c](const std::string& infoJson) {
        c.SetDeviceInfo(Json::FromJson<DeviceInfo>(infoJson));
    });
    // The signature given to On must match what the host passes, since the handler receives its
    // arguments by position.
    On<void(std::string, bool, int32_t)>(
        "setTasks",
        [&c](const std::string& tasksJson, bool withCompleteAnimation, int32_t sessionId) {
            // The text is read before the call goes out, so if the reader throws, SetTasks is not
            // called with a partial list.
            c.SetTasks(Json::ReadStrictArray<Task>(tasksJson), withCompleteAnimation, sessionId);
        });
    On<void(std::string)>("convertToEnergy", [&c](const std::string& tasksJson) {
        // This goes through the general JSON reader, while setTasks and setOutfits use the strict
        // array reader; the two are separate code paths even for the same Task type.
        c.ConvertToEnergy(Json::FromJson<std::vector<Task>>(tasksJson));
    });
    On<void(int32_t)>("switchScene", [&c](int32_t sceneId) { c.SwitchScene(sceneId); });
    On<void()>("startHomeTutorial", [&c] { c.StartHomeTutorial(); });
    // The payload is optional so that a Java null reaches the handler as no value.
    On<void(std::string, std::optional<std::string>)>(
        "receiveResponse",
        [&c](const std::string& guid, const std::optional<std::string>& payload) {
            // Parsed first, because the id is what ties an answer to its request; if this throws,
            // nothing is passed on.
            const Json::Guid id = Json::Guid::Parse(guid);
            // A null answer still ends its exchange: its reader then fails
            // instead of the caller waiting for good.
            if (!payload)
                Engine::Log::Warning(std::string(kPrefix) + "receiveResponse for " + guid +
                                     " carried a null payload; passed on as null");
            // The text "null" is valid JSON, so the reader of the answer deals with it like any
            // other body.
            c.ReceiveResponse(id, payload ? *payload : std::string("null"));
        });
    On<void(int64_t, int64_t, bool)>("setDailyReviewTimeRange",
                                     [&c](int64_t from, int64_t to, bool isInMorning) {
                                         c.SetDailyReviewTimeRange(from, to, isInMorning);
                                     });
    On<void(bool)>("setIsCaptureIdeaRequired",
                   [&c](bool isRequired) { c.SetIsCaptureIdeaRequired(isRequired); });
    // The only handler that returns something: the host gets the result of PopNavigationStack as
    // its answer.
    On<bool()>("onBackButtonClick", [&c] { return c.PopNavigationStack(); });
    On<void(int32_t, int32_t)>(
        "addGems", [&c](int32_t current, int32_t target) { c.AddGems(current, target); });
    On<void(int32_t, int32_t, int32_t)>("addCharityEnergy",
                                        [&c](int32_t current, int32_t target, int32_t max) {
                                            c.AddCharityEnergy(current, target, max);
                                        });
    On<void()>("syncAll", [&c] { c.SyncAll(); });
    On<void(bool)>("setWinterTheme", [&c](bool enabled) { c.SetWinterTheme(enabled); });
    On<void(bool)>("setSound", [&c](bool enabled) { c.SetSound(enabled); });
    On<void(bool)>("setMusic", [&c](bool enabled) { c.SetMusic(enabled); });
    On<void(std::string)>("setLanguageCode",
                          [&c](const std::string& isoCode) { c.SetLanguageCode(isoCode); });
    On<void(int32_t)>("setFirstDayOfWeek", [&c](int32_t theDay) { c.SetFirstDayOfWeek(theDay); });
    On<void(std::string, bool)>("setTutorialScriptIsFinished",
                                [&c](const std::string& name, bool isFinished) {
                                    c.SetTutorialScriptIsFinished(name, isFinished);
                                });
    On<void(bool)>("setMascotTutorialMode",
                   [&c](bool enabled) { c.SetMascotTutorialMode(enabled); });
    On<void()>("clearUserData", [&c] { c.CleanUserData(); });
    On<void()>("notifyCreateNewTask", [&c] { c.NotifyCreateNewTask(); });
    On<void(bool)>("setIsStage", [&c](bool isStage) { c.SetIsStage(isStage); });
    On<void(int32_t)>("setHistoryViewYear", [&c](int32_t year) { c.SetHistoryViewYear(year); });
    On<void(std::string)>("setOutfits", [&c](const std::string& outfitsJson) {
        c.SetOutfits(Json::ReadStrictArray<Outfits::Outfit>(outfitsJson));
    });
    // Must stay last, because the host may start calling as soon as it holds the object, and a
    // handler bound later could miss a call.
    Register();
}

AndroidClient::~AndroidClient() {
    // No handler may run on a half-destroyed client.
    Detach();
}

// Gives the host the Java object that stands for this client, through a static method of its
// bridge holder class.
void AndroidClient::Register() {
    try {
        Java::Class(kBridgeHolderClass).CallStatic<void>("setVeloClient", object());
    } catch (const Java::JavaException& error) {
        // The failure is logged and not passed on, so construction still succeeds. The host has
        // then not accepted the client through this call, and nothing here tries again.
        Engine::Log::Error(std::string(kPrefix) +
                           "the client could not be handed to the host: " + error.what());
    }
}

}  // namespace Mirelo::Bridge::Client
