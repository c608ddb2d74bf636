// The device folders the save system writes under. Start-up (the game
// manager, when the engine wakes it) stores them before any repository is
// made; a path that was never stored falls back to the running engine's
// application path. Safe from any thread.
//
//   PersistencePaths::SetPersistentDataPath(Engine::Runtime::Current().application().persistentDataPath());
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace Mirelo::SaveSystem {

class PersistencePaths {
  public:
    static void SetPersistentDataPath(std::string path);
    static void SetStreamingAssetsPath(std::string path);
    static void SetTemporaryCachePath(std::string path);

    // The stored path, else the current Runtime's; throws std::logic_error
    // when neither exists.
    static std::string PersistentDataPath();
    static std::string StreamingAssetsPath();
    static std::string TemporaryCachePath();

    // Forgets the stored paths (tests).
    static void Reset();
};

}  // namespace Mirelo::SaveSystem
