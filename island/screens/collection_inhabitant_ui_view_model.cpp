/*
 * Holds the records the inhabitant page steps through and publishes the chosen one as a reactive
 * value. Init has to come first, since stepping does nothing on an empty list. Init and both steps
 * pick an index and hand over to Publish, which sets the value, until ReleaseData empties value
 * and list.
 */
#include "island/screens/collection_inhabitant_ui_view_model.h"

#include "core/container/di_container.h"
#include "core/user/user_manager.h"

namespace Mirelo::IslandScene {

int CollectionInhabitantUIViewModel::CurrentIslandId() {
    return container().GetObject<UserManager>()->CurrentIslandId();
}

void CollectionInhabitantUIViewModel::Init(std::vector<InhabitantItemRef> inhabitantList,
                                           int initInhabitantId) {
    _inhabitantList = std::move(inhabitantList);
    _currentIndex = 0;
    for (size_t i = 0; i < _inhabitantList.size(); ++i)
        if (_inhabitantList[i] && _inhabitantList[i]->inhabitant &&
            _inhabitantList[i]->inhabitant->id == initInhabitantId) {
            _currentIndex = static_cast<int>(i);
            break;
        }
    Publish();
}

void CollectionInhabitantUIViewModel::ShowPrevInhabitant() {
    if (_inhabitantList.empty()) return;
    const int count = static_cast<int>(_inhabitantList.size());
    // Wraps at the front: with 3 records, index 0 goes to 2.
    _currentIndex = _currentIndex <= 0 ? count - 1 : _currentIndex - 1;
    Publish();
}

void CollectionInhabitantUIViewModel::ShowNextInhabitant() {
    if (_inhabitantList.empty()) return;
    const int count = static_cast<int>(_inhabitantList.size());
    _currentIndex = _currentIndex >= count - 1 ? 0 : _currentIndex + 1;
    Publish();
}

void CollectionInhabitantUIViewModel::Publish() {
    // After Init with an empty list, index 0 is out of range and the value stays as it was.
    if (_currentIndex < 0 || static_cast<size_t>(_currentIndex) >= _inhabitantList.size()) return;
    _showingInhabitant.SetValue(_inhabitantList[static_cast<size_t>(_currentIndex)]);
}

void CollectionInhabitantUIViewModel::ReleaseData() {
    _showingInhabitant.SetValue(nullptr);
    _inhabitantList.clear();
}

}  // namespace Mirelo::IslandScene
