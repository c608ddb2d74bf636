/*
 * Shows a list by writing its entries into rows made from a template. SetList first brings the row
 * count in line through Rebuild, then fills each row through UpdateItem. The rows are held as refs
 * that can go dead, so filling and teardown both check them.
 */
#include "ui/views/list_inspector.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "ui/text/zt_text.h"

namespace Mirelo::Utility {

void ListInspectorItem::UpdateItem(const std::string& id, const std::string& name,
                                   const std::string& description) {
    if (ZtText* text = textId.Get()) text->SetText(id);
    if (ZtText* text = textName.Get()) text->SetText(name);
    if (ZtText* text = textDescription.Get()) text->SetText(description);
}

void ListInspector::SetList(const std::vector<ListInspectorItemData>& list) {
    if (items.empty() || items.size() != list.size()) Rebuild(list.size());
    // Bounded by both sizes because Rebuild can stop early and leave fewer rows than entries.
    for (size_t i = 0; i < list.size() && i < items.size(); ++i)
        if (ListInspectorItem* item = items[i].Get())
            item->UpdateItem(std::to_string(i), list[i].name, list[i].description);
}

void ListInspector::Rebuild(size_t count) {
    for (auto& item : items)
        if (ListInspectorItem* row = item.Get()) world().Destroy(&row->gameObject());
    items.clear();
    Engine::Transform* parent = root.Get();
    for (size_t i = 0; i < count; ++i) {
        Engine::GameObject* row = nullptr;
        try {
            row = &world().Instantiate(itemPrefab, parent);
        } catch (...) {
            // Rows made before the failure stay in items and still get filled. If one of three was
            // made, the next list of three finds a mismatch and rebuilds.
            Engine::Log::Exception(std::current_exception(), "[ListInspector :] a row");
            return;
        }
        // Clears the position and rotation the template brings; its scale is kept.
        row->transform().SetLocalPosition({0, 0, 0});
        row->transform().SetLocalRotation(Engine::Quaternion::identity());
        items.emplace_back(row->GetComponent<ListInspectorItem>());
    }
}

}  // namespace Mirelo::Utility
