#include "tutorial/tutorial_progress.h"

namespace Mirelo::Tutorial {

void TutorialProgress::Update(TutorialProgress& value) {
    currentStep = value.currentStep;
}

}  // namespace Mirelo::Tutorial
