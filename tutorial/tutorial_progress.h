// A tutorial script's saved progress: the index of its last finished phase,
// kept through a JsonRepository as
// "<persistent data>/Mirelo.Tutorial.TutorialProgress/<id>.json".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/save_system/i_persistent_data.h"
#include "platform/json/record.h"

namespace Mirelo::Tutorial {

class TutorialProgress : public SaveSystem::IEntity<TutorialProgress> {
  public:
    static constexpr std::string_view FullTypeName = "Mirelo.Tutorial.TutorialProgress";

    TutorialProgress() = default;
    // Nothing finished yet.
    explicit TutorialProgress(int id) : id(id) {}
    TutorialProgress(int id, int currentStep) : id(id), currentStep(currentStep) {}

    // Takes currentStep.
    void Update(TutorialProgress& value) override;
    int64_t saveKey() const override { return id; }
    void BuildIndex() override {}

    // "TutorialProgress { id: 30857, currentStep: 3 }"
    std::string ToString() const;

    int id = 0;
    int currentStep = 0;

    // The key is not written.
    static auto JsonFields() {
        return Json::Fields(Json::Field("id", &TutorialProgress::id),
                            Json::Field("currentStep", &TutorialProgress::currentStep));
    }
};

}  // namespace Mirelo::Tutorial
