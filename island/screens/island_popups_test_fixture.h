// Test fixture of the island pop-ups and the snapshot share: the island
// services' fixture (islands 1 and 2 with buildings 1 and 2 and inhabitants
// 1 to 3 as content, the mock server behind "NETWORK") with localization,
// screen metrics, the share manager and the event bus. The host answers
// texts as "text:<key>" (with arguments "text:<key><json args>") and dates
// as "date:<seconds>:<year>:<weekday>"; every "SHARE" request is recorded
// and, while `answerShares`, confirmed at once. `Enter` puts the island
// screen with the pop-ups built in code into a scene and steps it until its
// enter sequence has opened it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/save_system/user_save_data.h"
#include "host_link/dialogs/share_manager.h"
#include "island/screens/island_popups.h"
#include "island/screens/island_ui_view.h"
#include "island/services/island_service_test_fixture.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"
#include "ui/scenes/scene_dressing.h"
#include "ui/screen/screen_aspect_manager.h"
#include "ui/text/font_manager.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::IslandScene::Testing {

// Buildings 1 and 2; inhabitants 1 (building 1 level 1), 2 (building 2
// level 1), 3 (never announced) and 4 (announced, no building).
inline const char* kPopupIsland =
    R"("buildings": [{"id": 1}, {"id": 2}],)"
    R"("inhabitants": [{"id": 1, "requirement": {"building": 1, "requiredLevel": 1}},)"
    R"(                {"id": 2, "requirement": {"building": 2, "requiredLevel": 1}},)"
    R"(                {"id": 3, "shouldShowNewResidentUI": false},)"
    R"(                {"id": 4}])";

struct PopupFixture : IslandServiceFixture {
    struct ShareRequest {
        std::string guid;
        Json::Value payload;
    };
    std::vector<ShareRequest> shares;
    // "METHOD uri" of each server call.
    std::vector<std::string> network;
    bool answerShares = true;
    Engine::Scene& scene = Engine::World::Current().CreateScene("Island");
    IslandUIView* view = nullptr;
    IslandPopups::Parts popups;
    // What the island screen's later steps did.
    std::vector<std::string> journal;

    PopupFixture() {
        SaveSystem::PersistencePaths::SetTemporaryCachePath(folder + "/cache");
        WriteIsland(1, kPopupIsland);
        WriteSheet("island_1_ui", {"building_icon_1", "characters_avatar_1"});
        LocalizationManager::Register(container);
        Utility::FontManager::Register(container);
        ScreenAspectManager::Register(container);
        container.Register<Utility::ShareManager>(
            [this] { return std::make_shared<Utility::ShareManager>(*requests); });
        for (int gid : {1, 2, 3, 4}) {
            Utility::API::Mock::Inhabitant inhabitant;
            inhabitant.gid = gid;
            inhabitant.island_id = 101;
            server.data().AddInhabitant(inhabitant);
        }
        bridge->Respond([this](const Java::RecordedCall& call) -> std::optional<Java::Value> {
            if (call.method == "getText") {
                std::string text = "text:" + call.args.at(0).Get<std::string>();
                if (call.args.size() > 1) text += call.args.at(1).Get<std::string>();
                return Java::Value(text);
            }
            if (call.method == "getLocalizedDateString")
                return Java::Value("date:" + std::to_string(call.args.at(0).Get<int64_t>()) + ":" +
                                   std::to_string(call.args.at(1).Get<bool>()) + ":" +
                                   std::to_string(call.args.at(2).Get<bool>()));
            if (call.method == "getCompletedTasks") return Java::Value(std::string("[]"));
            if (call.method == "sendRequest") OnRequest(call);
            return std::nullopt;
        });
        container.GetObject<ScreenAspectManager>()->BindCallbacks();
    }
    ~PopupFixture() override {
        Engine::World::Current().UnloadSceneAsync(scene);
        Frame();
    }

    // The user on island 1 (islands 1 and 2 unlocked) with these seen and
    // completed islands, and `record` as island 1's progress.
    void MakeUser(std::vector<int> seen, std::vector<int> completed, int64_t createdAt = kNow) {
        auto user = std::make_shared<SaveSystem::UserSaveData>(kUserId);
        user->unlockedIslandIds = {1, 2};
        user->unlockedIslandCreatedTime = {createdAt, createdAt};
        user->currentIslandId = 1;
        user->seenIslandIds = std::move(seen);
        user->completedIslandIds = std::move(completed);
        ASSERT_TRUE(Run(users().Update(user)).completed);
    }

    // The island screen on island 1 with `record`, its pop-ups built in code;
    // the first record's sync and the tutorials journalled instead of run.
    void Enter(const SaveSystem::IslandSaveData& record, std::vector<int> seen = {1},
               std::vector<int> completed = {}, double seconds = 1.5) {
        MakeUser(seen, completed);
        WriteRecord(record);
        ASSERT_FALSE(Run(islands().LoadIsland(1)).values.empty());
        auto& root = scene.CreateGameObject("IslandUIView");
        root.AddComponent<IslandUIViewModel>(container);
        view = &root.AddComponent<IslandUIView>();
        view->uiRoot = SceneDressing::Dress(root, SceneDressing::PaletteColor("green", "200", {}),
                                            "Island", container)
                           .uiRoot;
        popups = IslandPopups::Build(scene, *view, container);
        view->steps.syncIslandRoutine = [this](int) {
            journal.push_back("sync");
            return Rx::Return(Rx::unit);
        };
        view->steps.islandTutorials = [this] {
            journal.push_back("tutorials");
            return Rx::Return(Rx::unit);
        };
        RunFor(seconds);
        Frames(5);
    }
    size_t Calls(const std::string& methodAndUri) const {
        size_t n = 0;
        for (const auto& r : network)
            n += r == methodAndUri;
        return n;
    }

    // An island 1 record: inhabitants visible and viewed, building 1 at
    // `level` of at most `maxLevel`.
    static SaveSystem::IslandSaveData Record(std::vector<int> visible, std::vector<int> viewed = {},
                                            int level = 1, int maxLevel = 3) {
        SaveSystem::IslandSaveData record(1);
        record.visibleCharacterGids = std::move(visible);
        record.viewedCharacterGids = std::move(viewed);
        SaveSystem::BuildingProgress progress(1);
        progress.level = level;
        progress.maxLevel = maxLevel;
        record.buildingProgresses.push_back(progress);
        record.BuildIndex();
        return record;
    }

    std::vector<std::string> AnalyticsNames() const {
        std::vector<std::string> names;
        for (const auto& e : analytics)
            names.push_back(e.name);
        return names;
    }

  private:
    void OnRequest(const Java::RecordedCall& call) {
        const std::string guid = call.args.at(0).Get<std::string>();
        const std::string name = call.args.at(1).Get<std::string>();
        const std::string payload = call.args.at(2).Get<std::string>();
        if (name == "NETWORK") {
            const Json::Value request = Json::Parse(payload);
            network.push_back(request.value("method", std::string()) + " " +
                              request.value("uri", std::string()));
            api.Call("receiveResponse", guid, server.HandleNetworkPayload(request));
        } else if (name == "SHARE") {
            shares.push_back({guid, Json::Parse(payload)});
            if (answerShares) api.Call("receiveResponse", guid, std::string(R"({"confirm":true})"));
        }
    }
};

}  // namespace Mirelo::IslandScene::Testing
