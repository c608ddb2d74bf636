// BuildingSkin: one place of a level model whose look a skin can change: its
// default part and the skin parts that may replace it. Kept by value in the
// level model's slot list; the parts are handles, so a destroyed part is
// skipped.
#pragma once

#include <set>
#include <vector>

#include "island/world/building_skin_component.h"
#include "platform/engine/ref.h"

namespace Mirelo::IslandScene {

class BuildingSkin {
  public:
    // May be empty.
    Engine::Ref<BuildingSkinComponent> defaultSkin;
    std::vector<Engine::Ref<BuildingSkinComponent>> skinComponents;

    // The default part on, every skin part off.
    void Init();
    // Whether one of the skin parts belongs to that skin.
    bool ContainSkin(int skinId);
    // The default part off; each skin part on exactly when it is of that skin.
    void SetSkin(int skinId);

  private:
    // The parts' skin ids, gathered on first use.
    const std::set<int>& skinIds();

    std::set<int> _skinIds;
    bool _skinIdsBuilt = false;
};

}  // namespace Mirelo::IslandScene
