// Test fixture of the island select screen: the scripted host with the
// dialog manager and localization, each "DIALOG" answered at once with
// `confirm`, islands 1 to 3 on the server (1 unlocked and current) sold as
// products 10, 20, 30 for 100, 200, 300 gems, the island-change events of the
// bus collected, and the screen's view model on an object of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/sync/scripted_host_fixture.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store.h"
#include "foundation/events/event_store_reactive_extensions.h"
#include "host_link/dialogs/dialog_manager.h"
#include "island/screens/island_select_ui_view_model.h"
#include "platform/engine/game_object.h"
#include "platform/rx/composite_disposable.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::IslandScene::Testing {

// Tests change `confirm` between dialogs and read `dialogs` and `busEvents` for what happened.
// Everything is wired in the constructor, so a test body can start with calls on `model`.
struct IslandSelectModelTest : Mirelo::Testing::ScriptedHostFixture {
    // The host's answer to each dialog: confirm or not.
    bool confirm = true;
    std::vector<Json::Value> dialogs;
    std::vector<std::string> busEvents;
    Rx::CompositeDisposable watching;
    IslandSelectUIViewModel* model = nullptr;

    IslandSelectModelTest() {
        LocalizationManager::Register(container);
        container.Register<Utility::DialogManager>([this] {
            return std::make_shared<Utility::DialogManager>(
                *container.GetObject<Utility::AsyncRequestManager>());
        });
        // Of a sendRequest call, argument 0 is the request's id, 1 its name and 2 its JSON body.
        // Other calls and requests pass by unanswered here.
        onHostCall = [this](const Java::RecordedCall& call) {
            if (call.method != "sendRequest" || call.args.at(1).Get<std::string>() != "DIALOG")
                return;
            dialogs.push_back(Json::Parse(call.args.at(2).Get<std::string>()));
            Json::Value reply = Json::Value::object();
            // Read when the dialog comes, not when the handler is set, so a test can still change
            // the answer after construction.
            reply["confirm"] = confirm;
            // The reply carries the id of the request it answers, and is sent from within the host
            // call itself.
            api.Call<void>("receiveResponse", call.args.at(0).Get<std::string>(),
                           Json::Dump(reply));
        };
        // For gid 2 this gives island 2, locked, sold as product 20 for 200 gems, with the product
        // pointing back to island 2.
        for (int gid = 1; gid <= 3; ++gid) {
            Utility::API::Mock::Island island;
            island.id = gid;
            island.gid = gid;
            island.title = "island " + std::to_string(gid);
            island.has_unlocked = gid == 1;
            island.is_current = gid == 1;
            island.product_id = 10 * gid;
            server.data().AddIsland(island);
            Utility::API::Mock::Product product;
            product.id = 10 * gid;
            product.price = 100 * gid;
            product.productable_type = "Island";
            product.productable_id = gid;
            server.data().AddProduct(product);
        }
        auto& events = Get<Events::EventStore>();
        // Both events go into one list, so a test can check their order as well as their number.
        for (const Events::EventName& name :
             {Events::EventNames::IslandWillChange, Events::EventNames::IslandDidChange})
            watching.Add(Events::EventStoreReactiveExtensions::SubscribeEvent(events, name)
                             .Subscribe([this](const Events::Event& e) {
                                 busEvents.push_back(e.name.ToString());
                             }));
        // Made last, when the services are registered and the server has its islands and products.
        model = &Engine::GameObject::Create("IslandSelect")
                     .AddComponent<IslandSelectUIViewModel>(container);
    }
    // The bus handlers write to this object's members, so they are removed first.
    ~IslandSelectModelTest() override { watching.Dispose(); }

    // Runs the stream to its end and returns what it emitted, also when it failed. `error`
    // receives the failure, or an empty error when there was none.
    template <class T>
    std::vector<T> Values(const Rx::Observable<T>& stream, Rx::Error* error = nullptr) {
        // Shared with the callbacks, which may outlive this call if the stream does not end in
        // time.
        auto values = std::make_shared<std::vector<T>>();
        auto failed = std::make_shared<Rx::Error>();
        EXPECT_TRUE(RunUntilEnded(stream.Do([values](const T& v) { values->push_back(v); })
                                      .DoOnError([failed](const Rx::Error& e) { *failed = e; })));
        if (error) *error = *failed;
        return *values;
    }
    // Counts the recorded requests whose uri matches exactly, whatever their outcome.
    size_t Posts(const std::string& uri) {
        size_t n = 0;
        for (const auto& u : NetworkUris())
            n += u == uri;
        return n;
    }
};

}  // namespace Mirelo::IslandScene::Testing
