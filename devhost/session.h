// Session: one run of the game module under the development host. It makes
// the engine runtime on a manual clock (the data folder is the persistent-
// data path, content/ the asset root), plays the host through DevHost,
// answers server calls from the in-process mock server, runs the script's
// steps and ends with a summary of the saved state.
//
// Time is simulated: each frame moves the clock by 1/fps seconds, then the
// host thread handles what the frame asked of it; nothing sleeps. Every
// awaited condition has a timeout in simulated time, and a step that times
// out or finds the saved state other than expected fails the session.
//
// The module's services live in the process-wide container, which lives
// until the process ends: a process runs one session. A restart of the
// module is a second process on the same data folder.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "devhost/session_script.h"
#include "platform/json/json.h"

namespace Mirelo::DevHost {

struct SessionOptions {
    // The module's persistent-data folder; made when missing.
    std::string dataFolder;
    // Where the session log, the host-call record and screenshots go.
    std::string outputFolder;
    // The asset root (content/).
    std::string contentFolder;
    double fps = 30;
    int64_t userId = 1;
    // The app version the module reports; the same on every run, so a
    // restart is not taken for an upgrade.
    std::string version = "3.0.0";
    bool echo = true;
};

// The folders of the saved records.
inline constexpr const char* kUserFolder = "Mirelo.SaveSystem.UserSaveData";
inline constexpr const char* kIslandFolder = "Mirelo.SaveSystem.IslandSaveData";
inline constexpr const char* kConstantsFolder = "Mirelo.SaveSystem.GameConstantsSaveData";
inline constexpr const char* kPricesFolder = "Mirelo.SaveSystem.GemProductSaveData";

class Session {
  public:
    explicit Session(SessionOptions options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs the steps, then waits for the module to settle and checks that
    // every request got its answer and the module logged no error. 0 when
    // the session reached its end; 1 with failure() saying why.
    int Run(const std::vector<Step>& steps);
    const std::string& failure() const { return _failure; }

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::string _failure;
};

}  // namespace Mirelo::DevHost
