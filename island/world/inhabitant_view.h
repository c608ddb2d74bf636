// InhabitantView: one inhabitant of the island template with its figures,
// shown and hidden together.
#pragma once

#include <memory>
#include <vector>

#include "foundation/data/inhabitant_data.h"
#include "island/world/inhabitant.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace Mirelo::IslandScene {

class InhabitantView : public Engine::Component {
  public:
    std::vector<Engine::Ref<Inhabitant>> controllers;

    const std::shared_ptr<Data::InhabitantData>& InhabitantData() const { return _inhabitantData; }
    // Assigns only while none is set.
    void SetInhabitantDataIfUnset(std::shared_ptr<Data::InhabitantData> data) {
        if (!_inhabitantData) _inhabitantData = std::move(data);
    }
    // For the code that builds the template.
    void SetInhabitantData(std::shared_ptr<Data::InhabitantData> data) {
        _inhabitantData = std::move(data);
    }

    // Every figure shown (or hidden).
    void SetInhabitantEnable(bool isUnlocked) {
        for (const auto& ref : controllers)
            if (Inhabitant* figure = ref.Get()) figure->SetEnable(isUnlocked);
    }

  private:
    std::shared_ptr<Data::InhabitantData> _inhabitantData;
};

}  // namespace Mirelo::IslandScene
