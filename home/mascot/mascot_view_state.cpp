/*
 * Supplies the single shared object behind each plain mascot state, and maps what a state says to
 * its text key, its bubble type and whether its bubble stays open. The mappings hold no state and
 * depend only on the option passed in.
 */
#include "home/mascot/mascot_view_state.h"

namespace Mirelo::HomeScene {

// The local static is built on the first call, safely even from several threads, and each later
// call returns the same pointer. Comparing states by identity depends on this.
#define MIRELO_SHARED_STATE(Name, Type)                                  \
    const std::shared_ptr<const State::Type>& MascotViewState::Name() { \
        static const auto instance = std::make_shared<const State::Type>(); \
        return instance;                                                 \
    }

MIRELO_SHARED_STATE(None, NoneState)
MIRELO_SHARED_STATE(Tutorial, TutorialState)
MIRELO_SHARED_STATE(TopDailyReview, DailyReviewPositionUpState)
MIRELO_SHARED_STATE(BottomDailyReview, DailyReviewPositionDownState)
MIRELO_SHARED_STATE(TopNormalChat, NormalPositionUpChatState)
MIRELO_SHARED_STATE(BottomNormalChat, NormalPositionDownChatState)
MIRELO_SHARED_STATE(TopNormalFinish, NormalPositionUpFinishState)
MIRELO_SHARED_STATE(TopNormalEmpty, NormalPositionUpEmptyState)
MIRELO_SHARED_STATE(BottomNormalEncourage, NormalPositionDownEncourageState)
MIRELO_SHARED_STATE(CaptureIdea, CaptureIdeaState)

#undef MIRELO_SHARED_STATE

std::string TalkOptionExtensions::GetLokaliseKey(TalkOption option) {
    switch (option) {
        case TalkOption::Chat: return "mascot_1_chat";
        case TalkOption::Empty: return "mascot_1_empty";
        case TalkOption::Finish: return "mascot_1_finish";
        case TalkOption::Encourage: return "mascot_1_encourage";
        case TalkOption::DailyReview: return "mascot_review";
        case TalkOption::NewYear: return "mascot_1_2021newyear";
        case TalkOption::CaptureIdea: return "capture_idea_btn";
        // None falls through to the empty string below, so a silent state has no key.
        case TalkOption::None: break;
    }
    return {};
}

DialogueType TalkOptionExtensions::GetDialogType(TalkOption option) {
    switch (option) {
        case TalkOption::Finish: return DialogueType::Gold;
        case TalkOption::DailyReview: return DialogueType::DailyReview;
        case TalkOption::CaptureIdea: return DialogueType::CaptureIdea;
        // Chat, Empty, Encourage, NewYear and None share the default bubble.
        default: return DialogueType::Default;
    }
}

bool TalkOptionExtensions::AlwaysOn(TalkOption option) {
    return option == TalkOption::DailyReview || option == TalkOption::CaptureIdea;
}

}  // namespace Mirelo::HomeScene
