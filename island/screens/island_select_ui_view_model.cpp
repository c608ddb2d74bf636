#include "island/screens/island_select_ui_view_model.h"

#include "core/container/di_container.h"
#include "foundation/events/event.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store.h"

namespace Mirelo::IslandScene {

void IslandSelectUIViewModel::PublishIslandWillChangeEvent() {
    if (auto* store = container().GetObject<Events::EventStore>())
        store->Publish(Events::Event{Events::EventNames::IslandWillChange, {}, {}});
}

}  // namespace Mirelo::IslandScene
