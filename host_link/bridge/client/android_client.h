// AndroidClient: the module's implementation of the host's Java interface
// com.tavrinex.orvalapp.feature.game.velo.bridge.api.VeloApi. Each Java
// method decodes its arguments on the host's calling thread (JSON texts into
// records, the request id into a guid) and makes one IClient call, through
// AndroidClientProxy, on the VeloClient. The constructor registers the object
// with the host through the static setVeloClient of the host's BridgeHolder
// class; from then on the host may call it from any of its threads.
//
// A text that does not decode ends the host's call with the reader's error
// before anything is published (the Java side gets a Java exception and the
// error is logged); so does an error raised by a subscriber.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host_link/bridge/client/i_client.h"
#include "platform/java/proxy.h"

namespace Mirelo::Bridge::Client {

class AndroidClient : public Java::Proxy {
  public:
    static constexpr std::string_view kVeloApiInterface =
        "com.tavrinex.orvalapp.feature.game.velo.bridge.api.VeloApi";
    static constexpr std::string_view kBridgeHolderClass =
        "com.tavrinex.orvalapp.feature.game.velo.bridge.BridgeHolder";

    // Forwards every call unchanged to the client it wraps.
    class AndroidClientProxy : public IClient {
      public:
        explicit AndroidClientProxy(IClient& client) : _client(client) {}

        void Pause() override { _client.Pause(); }
        void Resume() override { _client.Resume(); }
        void AppWillEnterForeground() override { _client.AppWillEnterForeground(); }
        void AppDidEnterForeground() override { _client.AppDidEnterForeground(); }
        void AppWillEnterBackground() override { _client.AppWillEnterBackground(); }
        void AppDidEnterBackground() override { _client.AppDidEnterBackground(); }
        void SwitchScene(int32_t sceneId) override { _client.SwitchScene(sceneId); }
        void SetTasks(const std::vector<Task>& tasks, bool withCompleteAnimation,
                      int32_t sessionId) override {
            _client.SetTasks(tasks, withCompleteAnimation, sessionId);
        }
        void StartHomeTutorial() override { _client.StartHomeTutorial(); }
        void ConvertToEnergy(const std::vector<Task>& tasks) override {
            _client.ConvertToEnergy(tasks);
        }
        void SetDeviceInfo(const DeviceInfo& info) override { _client.SetDeviceInfo(info); }
        void SetDailyReviewTimeRange(int64_t from, int64_t to, bool isInMorning) override {
            _client.SetDailyReviewTimeRange(from, to, isInMorning);
        }
        void SetIsCaptureIdeaRequired(bool isRequired) override {
            _client.SetIsCaptureIdeaRequired(isRequired);
        }
        void SyncAll() override { _client.SyncAll(); }
        bool PopNavigationStack() override { return _client.PopNavigationStack(); }
        void AddGems(int32_t current, int32_t target) override { _client.AddGems(current, target); }
        void AddCharityEnergy(int32_t current, int32_t target, int32_t max) override {
            _client.AddCharityEnergy(current, target, max);
        }
        void SetSound(bool enabled) override { _client.SetSound(enabled); }
        void SetMusic(bool enabled) override { _client.SetMusic(enabled); }
        void SetLanguageCode(const std::string& isoCode) override {
            _client.SetLanguageCode(isoCode);
        }
        void SetFirstDayOfWeek(int32_t theDay) override { _client.SetFirstDayOfWeek(theDay); }
        void SetTutorialScriptIsFinished(const std::string& name, bool isFinished) override {
            _client.SetTutorialScriptIsFinished(name, isFinished);
        }
        void SetMascotTutorialMode(bool enabled) override {
            _client.SetMascotTutorialMode(enabled);
        }
        void CleanUserData() override { _client.CleanUserData(); }
        void NotifyCreateNewTask() override { _client.NotifyCreateNewTask(); }
        void SetWinterTheme(bool enabled) override { _client.SetWinterTheme(enabled); }
        void SetIsStage(bool isStage) override { _client.SetIsStage(isStage); }
        void SetHistoryViewYear(int32_t year) override { _client.SetHistoryViewYear(year); }
        void SetOutfits(const std::vector<Outfits::Outfit>& outfits) override {
            _client.SetOutfits(outfits);
        }
        void ReceiveResponse(const Json::Guid& guid, const std::string& payload) override {
            _client.ReceiveResponse(guid, payload);
        }

      private:
        IClient& _client;
    };

    // Makes the Java-side object through the active Java backend and hands it
    // to the host. A failing registration is logged; the object still
    // answers calls made through object().
    explicit AndroidClient(IClient& client);
    ~AndroidClient() override;

  private:
    void Register();

    std::unique_ptr<IClient> _client;
};

}  // namespace Mirelo::Bridge::Client
