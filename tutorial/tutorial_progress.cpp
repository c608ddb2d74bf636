/*
 * Renders a progress record as text and copies the step, but not the id, from another record.
 */
#include "tutorial/tutorial_progress.h"

namespace Mirelo::Tutorial {

std::string TutorialProgress::ToString() const {
    return "TutorialProgress { id: " + std::to_string(id) +
           ", currentStep: " + std::to_string(currentStep) + " }";
}

void TutorialProgress::Update(TutorialProgress& value) {
    currentStep = value.currentStep;
}

}  // namespace Mirelo::Tutorial
