// TalkOption: what the mascot says, and TalkOptionExtensions: each option's
// text key (a host text holding alternative lines separated by a blank
// line), the style of its bubble and whether the bubble stays open until the
// state changes.
#pragma once

#include <string>

#include "home/mascot/mascot_view_dialogue_generic.h"

namespace Mirelo::HomeScene {

enum class TalkOption {
    None = 0,
    Chat = 1,
    Empty = 2,
    Finish = 3,
    Encourage = 4,
    DailyReview = 5,
    NewYear = 6,
    CaptureIdea = 7,
};

struct TalkOptionExtensions {
    TalkOptionExtensions() = delete;

    // "" for None.
    static std::string GetLokaliseKey(TalkOption option);
    static DialogueType GetDialogType(TalkOption option);
    static bool AlwaysOn(TalkOption option);
};

}  // namespace Mirelo::HomeScene
