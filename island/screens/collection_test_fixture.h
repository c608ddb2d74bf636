// Test fixture of the collection pages: the island services' fixture whose
// host also gives texts ("text:" + key), records each "DIALOG" request and
// answers it with `confirm`, confirms each "SHARE" request, and answers "NETWORK" requests with the mock
// server unless a status is scripted for the uri or the uri is held (its
// answers wait until Release). Island 1 is current with a record where
// building 1 is at level 1 of 3 with 2 parts and building 2 unbuilt; the
// states of both (gid = building x 100 + level) cost 1 part, level 3 of
// building 1 also 5 gems.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host_link/dialogs/dialog_manager.h"
#include "host_link/dialogs/share_manager.h"
#include "island/services/island_service_test_fixture.h"
#include "platform/json/json.h"
#include "ui/screen/screen_aspect_manager.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::IslandScene::Testing {

struct CollectionFixture : IslandServiceFixture {
    bool confirm = true;
    std::vector<Json::Value> dialogs;
    std::vector<std::string> posts;
    std::map<std::string, int> statuses;
    std::string heldUri;
    std::vector<std::pair<std::string, std::string>> held;
    // The "SHARE" requests' payloads; each is confirmed at once.
    std::vector<Json::Value> shares;

    CollectionFixture() {
        LocalizationManager::Register(container);
        ScreenAspectManager::Register(container);
        container.Register<Utility::DialogManager>(
            [this] { return std::make_shared<Utility::DialogManager>(*requests); });
        container.Register<Utility::ShareManager>(
            [this] { return std::make_shared<Utility::ShareManager>(*requests); });
        bridge->Respond([this](const Java::RecordedCall& call) -> std::optional<Java::Value> {
            if (call.method == "getText")
                return Java::Value("text:" + call.args.at(0).Get<std::string>());
            if (call.method == "getLocalizedDateString")
                return Java::Value("date:" + std::to_string(call.args.at(0).Get<int64_t>()));
            if (call.method == "sendRequest") OnRequest(call);
            return std::nullopt;
        });
        for (int building = 1; building <= 2; ++building)
            for (int level = 1; level <= 3; ++level)
                server.data().AddBuildingState(
                    {.id = building * 100 + level, .building_id = building, .level = level});
        SaveSystem::IslandSaveData record = RecordWithStates(1, 1);
        for (auto& state : record.buildingStates) {
            state.requiredBuildingPartsAmount = 1;
            if (state.buildingGid == 1 && state.level == 3) state.requiredGemAmount = 5;
        }
        record.buildingProgresses[0].availablePartsAmount = 2;
        MakeCurrent(1, &record);
    }

    // Answers the held requests now.
    void Release() {
        auto pending = std::move(held);
        held.clear();
        for (auto& [guid, answer] : pending)
            api.Call("receiveResponse", guid, answer);
    }
    size_t Posts(const std::string& uri) const {
        size_t n = 0;
        for (const auto& p : posts)
            n += p == uri;
        return n;
    }
    std::vector<std::string> DialogTitles() const {
        std::vector<std::string> titles;
        for (const auto& d : dialogs)
            titles.push_back(d.value("title", std::string()));
        return titles;
    }
    size_t Logged(const std::string& name) const {
        size_t n = 0;
        for (const auto& e : analytics)
            n += e.name == name;
        return n;
    }

  private:
    void OnRequest(const Java::RecordedCall& call) {
        const std::string guid = call.args.at(0).Get<std::string>();
        const std::string name = call.args.at(1).Get<std::string>();
        const std::string payload = call.args.at(2).Get<std::string>();
        if (name == "DIALOG") {
            dialogs.push_back(Json::Parse(payload));
            Json::Value reply = Json::Value::object();
            reply["confirm"] = confirm;
            api.Call("receiveResponse", guid, Json::Dump(reply));
            return;
        }
        if (name == "SHARE") {
            shares.push_back(Json::Parse(payload));
            api.Call("receiveResponse", guid, std::string(R"({"confirm":true})"));
            return;
        }
        if (name != "NETWORK") return;
        const Json::Value request = Json::Parse(payload);
        const std::string uri = request.value("uri", std::string());
        if (request.value("method", std::string()) == "POST") posts.push_back(uri);
        std::string answer;
        if (auto it = statuses.find(uri); it != statuses.end()) {
            Json::Value envelope = Json::Value::object();
            envelope["statusCode"] = it->second;
            envelope["responseBody"] = "{}";
            answer = Json::Dump(envelope);
        } else {
            answer = server.HandleNetworkPayload(request);
        }
        if (uri == heldUri) {
            held.emplace_back(guid, answer);
            return;
        }
        api.Call("receiveResponse", guid, answer);
    }
};

}  // namespace Mirelo::IslandScene::Testing
