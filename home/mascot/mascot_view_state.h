// The mascot's states: where its stage stands and what it says. The plain
// states are shared instances made once (MascotViewState); the new-year state
// dresses a decoratable state and is made afresh each time, so states are
// compared by identity and every new-year state is a change.
#pragma once

#include <memory>

#include "home/mascot/talk_option.h"

namespace Mirelo::HomeScene {

enum class Position { None = 0, Up = 1, Down = 2 };

class IMascotViewState {
  public:
    virtual ~IMascotViewState() = default;
    virtual Position position() const = 0;
    virtual TalkOption talkOption() const = 0;
};

// A state that may be dressed for the new year.
class IMascotViewDecoratableState : public virtual IMascotViewState {};

// A state that dresses another.
class IMascotViewDecoratorState : public virtual IMascotViewState {
  public:
    virtual std::shared_ptr<const IMascotViewDecoratableState> underlyingState() const = 0;
};

using MascotViewStatePtr = std::shared_ptr<const IMascotViewState>;

namespace State {

template <Position P, TalkOption T>
class PlainState : public virtual IMascotViewState {
  public:
    Position position() const override { return P; }
    TalkOption talkOption() const override { return T; }
};

template <Position P, TalkOption T>
class DecoratableState : public PlainState<P, T>, public IMascotViewDecoratableState {};

class NoneState final : public PlainState<Position::None, TalkOption::None> {};
class TutorialState final : public PlainState<Position::Down, TalkOption::None> {};
class DailyReviewPositionUpState final : public PlainState<Position::Up, TalkOption::DailyReview> {};
class DailyReviewPositionDownState final
    : public PlainState<Position::Down, TalkOption::DailyReview> {};
class NormalPositionUpChatState final : public DecoratableState<Position::Up, TalkOption::Chat> {};
class NormalPositionDownChatState final
    : public DecoratableState<Position::Down, TalkOption::Chat> {};
class NormalPositionUpFinishState final : public PlainState<Position::Up, TalkOption::Finish> {};
class NormalPositionUpEmptyState final : public DecoratableState<Position::Up, TalkOption::Empty> {
};
class NormalPositionDownEncourageState final
    : public DecoratableState<Position::Down, TalkOption::Encourage> {};
class CaptureIdeaState final : public PlainState<Position::Up, TalkOption::CaptureIdea> {};

// Stands where its underlying state stands and says the new-year line.
class NewYearState final : public IMascotViewDecoratorState {
  public:
    explicit NewYearState(std::shared_ptr<const IMascotViewDecoratableState> underlying)
        : _underlying(std::move(underlying)) {}
    Position position() const override {
        return _underlying ? _underlying->position() : Position::None;
    }
    TalkOption talkOption() const override { return TalkOption::NewYear; }
    std::shared_ptr<const IMascotViewDecoratableState> underlyingState() const override {
        return _underlying;
    }

  private:
    std::shared_ptr<const IMascotViewDecoratableState> _underlying;
};

}  // namespace State

// The shared plain states.
struct MascotViewState {
    MascotViewState() = delete;

    static const std::shared_ptr<const State::NoneState>& None();
    static const std::shared_ptr<const State::TutorialState>& Tutorial();
    static const std::shared_ptr<const State::DailyReviewPositionUpState>& TopDailyReview();
    static const std::shared_ptr<const State::DailyReviewPositionDownState>& BottomDailyReview();
    static const std::shared_ptr<const State::NormalPositionUpChatState>& TopNormalChat();
    static const std::shared_ptr<const State::NormalPositionDownChatState>& BottomNormalChat();
    static const std::shared_ptr<const State::NormalPositionUpFinishState>& TopNormalFinish();
    static const std::shared_ptr<const State::NormalPositionUpEmptyState>& TopNormalEmpty();
    static const std::shared_ptr<const State::NormalPositionDownEncourageState>&
    BottomNormalEncourage();
    static const std::shared_ptr<const State::CaptureIdeaState>& CaptureIdea();
};

}  // namespace Mirelo::HomeScene
