// Tutorial1: the first home tutorial script, "Tutorial_1", of six phases.
// While it has not finished the module is in tutorial mode. Start-up builds
// it without a home view, only for its name and its phase count.
#pragma once

#include "tutorial/tutorial_script.h"

namespace Mirelo::Tutorial {

class Tutorial1 : public TutorialScript {
  public:
    static constexpr const char* kName = "Tutorial_1";
    static constexpr int kNumberOfPhases = 6;

    Tutorial1() : TutorialScript(kName) {}

    int NumberOfPhases() const override { return kNumberOfPhases; }
};

}  // namespace Mirelo::Tutorial
