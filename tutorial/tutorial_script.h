// TutorialScript: the base of the tutorial scripts: a unique name, under
// which the script's progress is saved and which the host and the screens
// exchange, and its number of phases. A script whose saved step reaches that
// number has finished.
#pragma once

#include <string>

namespace Mirelo::Tutorial {

class TutorialScript {
  public:
    virtual ~TutorialScript() = default;
    TutorialScript(const TutorialScript&) = delete;
    TutorialScript& operator=(const TutorialScript&) = delete;

    virtual int NumberOfPhases() const = 0;

    const std::string name;

  protected:
    explicit TutorialScript(std::string name) : name(std::move(name)) {}
};

}  // namespace Mirelo::Tutorial
