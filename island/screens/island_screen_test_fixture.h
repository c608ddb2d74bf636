// Test fixture of the island screens: the app core's scripted host (server
// calls answered by the mock server or by script, the real user, island and
// sync services) with the dialog manager and localization added, every
// "DIALOG" request recorded and confirmed at once, islands 1 to 3 on the
// server (1 and 2 unlocked) and helpers that make an island current with a
// record of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/sync/scripted_host_fixture.h"
#include "foundation/save_system/island_save_data.h"
#include "foundation/save_system/user_save_data.h"
#include "host_link/dialogs/dialog_manager.h"
#include "platform/engine/world.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::IslandScene::Testing {

struct IslandScreenFixture : Mirelo::Testing::ScriptedHostFixture {
    std::vector<Json::Value> dialogs;

    IslandScreenFixture() {
        container.Register<Utility::DialogManager>([this] {
            return std::make_shared<Utility::DialogManager>(
                *container.GetObject<Utility::AsyncRequestManager>());
        });
        LocalizationManager::Register(container);
        onHostCall = [this](const Java::RecordedCall& call) {
            if (call.method != "sendRequest" || call.args.at(1).Get<std::string>() != "DIALOG")
                return;
            dialogs.push_back(Json::Parse(call.args.at(2).Get<std::string>()));
            api.Call<void>("receiveResponse", call.args.at(0).Get<std::string>(),
                           std::string(R"({"confirm":true})"));
        };
        for (int gid = 1; gid <= 3; ++gid) {
            Utility::API::Mock::Island island;
            island.id = 100 + gid;
            island.gid = gid;
            island.title = "island " + std::to_string(gid);
            island.has_unlocked = gid <= 2;
            island.is_current = gid == 1;
            server.data().AddIsland(island);
        }
    }

    UserManager& users() { return Get<UserManager>(); }
    IslandManager& islands() { return Get<IslandManager>(); }

    // The user on `islandId` (islands 1 and 2 unlocked) with `record` saved
    // and published as that island's.
    void MakeCurrent(int islandId, const SaveSystem::IslandSaveData& record) {
        auto user = std::make_shared<SaveSystem::UserSaveData>(kUserId);
        user->unlockedIslandIds = {1, 2};
        user->currentIslandId = islandId;
        ASSERT_TRUE(RunUntilEnded(users().Update(user)));
        ASSERT_TRUE(RunUntilEnded(
            islands().Update(std::make_shared<SaveSystem::IslandSaveData>(record))));
        ASSERT_NE(islands().IslandStatus().Value(), nullptr);
        ASSERT_EQ(islands().IslandStatus().Value()->islandId, islandId);
    }

    // The island's saved record, read back from its file.
    std::shared_ptr<SaveSystem::IslandSaveData> Saved(int islandId) {
        std::shared_ptr<SaveSystem::IslandSaveData> record;
        islands().GetIslandStatusById(islandId).Subscribe(
            [&record](const std::shared_ptr<SaveSystem::IslandSaveData>& r) { record = r; });
        Frames(5);
        return record;
    }

    size_t CountUri(const std::string& uri) const {
        size_t n = 0;
        for (const auto& u : NetworkUris())
            n += u == uri;
        return n;
    }
};

}  // namespace Mirelo::IslandScene::Testing
