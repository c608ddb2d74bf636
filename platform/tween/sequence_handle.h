// A handle to a sequence: a timeline of child tweens, intervals and
// callbacks, played as one tween (delay, loops, ease over the whole timeline,
// callbacks, kill). Build it before its first update; once it has started,
// or once it is itself inside another sequence, building calls are ignored
// with a logged warning.
//
// Placement: Append puts a tween at the end of the timeline; Join at the start
// of the last tween placed by Append, Join, Insert or Prepend (0 when none);
// Insert at a given time; Prepend at 0, moving everything else later.
// Intervals and callbacks do not move the Join point. A child's slot is its
// delay followed by its loops; a child with infinite loops runs once. The
// sequence owns its children: killing it kills them.
#pragma once

#include <memory>
#include <utility>

#include "platform/tween/tween_core.h"
#include "platform/tween/tween_handle.h"

namespace Tween {

class SequenceHandle : public BasicHandle<SequenceHandle> {
  public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<Detail::SequenceCore> core)
        : BasicHandle(std::move(core)) {}

    SequenceHandle& Append(const TweenHandle& tween) {
        if (auto s = Sequence()) s->Append(tween.core());
        return *this;
    }
    SequenceHandle& Join(const TweenHandle& tween) {
        if (auto s = Sequence()) s->Join(tween.core());
        return *this;
    }
    SequenceHandle& Insert(float atPosition, const TweenHandle& tween) {
        if (auto s = Sequence()) s->Insert(atPosition, tween.core());
        return *this;
    }
    SequenceHandle& Prepend(const TweenHandle& tween) {
        if (auto s = Sequence()) s->Prepend(tween.core());
        return *this;
    }
    SequenceHandle& AppendInterval(float seconds) {
        if (auto s = Sequence()) s->AppendInterval(seconds);
        return *this;
    }
    SequenceHandle& PrependInterval(float seconds) {
        if (auto s = Sequence()) s->PrependInterval(seconds);
        return *this;
    }
    // Runs when the timeline passes the point, moving forwards, once per loop.
    SequenceHandle& AppendCallback(Callback callback) {
        if (auto s = Sequence()) s->AppendCallback(std::move(callback));
        return *this;
    }
    SequenceHandle& InsertCallback(float atPosition, Callback callback) {
        if (auto s = Sequence()) s->InsertCallback(atPosition, std::move(callback));
        return *this;
    }

    // Tweens and callbacks placed so far; 0 once killed.
    int ChildCount() const {
        auto s = Sequence();
        return s ? static_cast<int>(s->children().size()) : 0;
    }

  private:
    Detail::SequenceCore* Sequence() const {
        return IsActive() ? static_cast<Detail::SequenceCore*>(_core.get()) : nullptr;
    }
};

}  // namespace Tween
