// ListInspector: a development aid that lists (name, description) rows, each
// an instance of a row template under a parent. A list as long as the rows
// shown reuses them; any other length rebuilds them all. Row i shows its
// index, the entry's name and its description.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace Mirelo {
class ZtText;
}

namespace Mirelo::Utility {

struct ListInspectorItemData {
    std::string name;
    std::string description;
};

// One row, with its three labels (set in the template).
class ListInspectorItem : public Engine::Component {
  public:
    Engine::Ref<ZtText> textId;
    Engine::Ref<ZtText> textName;
    Engine::Ref<ZtText> textDescription;

    // A missing label is skipped.
    void UpdateItem(const std::string& id, const std::string& name, const std::string& description);
};

class ListInspector : public Engine::Component {
  public:
    // Scene settings: the row template's name, and the rows' parent.
    std::string itemPrefab;
    Engine::Ref<Engine::Transform> root;
    // The rows shown.
    std::vector<Engine::Ref<ListInspectorItem>> items;

    void SetList(const std::vector<ListInspectorItemData>& list);

  private:
    void Rebuild(size_t count);
};

}  // namespace Mirelo::Utility
