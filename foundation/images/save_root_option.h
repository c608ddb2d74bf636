// The three application folders an image file can live under; start-up
// stores their paths (SaveSystem::PersistencePaths) before anything is saved.
#pragma once

namespace Mirelo::SaveSystem {

enum class SaveRootOption {
    StreamingAssetsPath = 0,  // the app's read-only content folder
    PersistentDataPath = 1,
    TemporaryCachePath = 2,
};

}  // namespace Mirelo::SaveSystem
