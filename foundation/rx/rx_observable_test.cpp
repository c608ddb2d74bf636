// The module's stream operators: Retry's attempt count and fatal errors, the
// bounded SelectMany's strategies, FromTween, ZipUnit, Debug and
// SelectManyOnce.
#include "foundation/rx/rx_observable.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/runtime.h"
#include "platform/rx/rx.h"
#include "platform/rx/test_recorder.h"
#include "platform/tween/tween.h"

namespace Mirelo::Utility::Rx {
namespace {

using ::Rx::Observable;
using ::Rx::Unit;
using ::Rx::Testing::Events;
using ::Rx::Testing::Recorder;

// ---- Retry

struct ApiError : std::runtime_error {
    // The text passed here ends up after "E:" in the recorded events, so the expected strings of
    // the Retry tests depend on it.
    ApiError(int code, const std::string& what) : std::runtime_error(what), code(code) {}
    int code;
};
// Only "network unavailable" (code 0) is worth another try.
bool IsRetryable(const ApiError& e) {
    // Any other code makes Retry store the error in its fatal slot, which stops the remaining
    // attempts.
    return e.code == 0;
}

// What one subscription of the scripted source does: its values, then an
// ApiError with `apiCode` (>= 0), a std::logic_error (-1) or completion (-2).
struct Attempt {
    std::vector<int> values;
    int apiCode;
};

// A source that plays the next attempt of the script at each subscription
// and counts the subscriptions; the error texts carry the attempt number.
Observable<int> Scripted(std::vector<Attempt> script, std::shared_ptr<int> subscriptions) {
    // Defer runs this lambda at each subscription, which is what moves the script forward. The
    // counter sits behind a shared_ptr so the test can read it afterwards.
    return ::Rx::Defer([script, subscriptions]() -> Observable<int> {
        int n = ++*subscriptions;
        // n counts from 1, the script from 0. A subscription past the script's end makes at()
        // throw instead of reading out of bounds.
        const Attempt& a = script.at(static_cast<size_t>(n - 1));
        std::vector<Observable<int>> parts;
        for (int v : a.values)
            parts.push_back(::Rx::Return(v));
        // The attempt number shows which attempt's error came through: "api 0 #3" can only be the
        // third one's.
        std::string tag = " #" + std::to_string(n);
        if (a.apiCode >= 0)
            parts.push_back(
                ::Rx::Throw<int>(ApiError(a.apiCode, "api " + std::to_string(a.apiCode) + tag)));
        else if (a.apiCode == -1)
            parts.push_back(::Rx::Throw<int>(std::logic_error("logic" + tag)));
        // Concat keeps the order, so an attempt delivers its values before it fails: {{1}, -1}
        // emits 1, then fails with "logic #1". With -2 no error part is added and the stream just
        // completes.
        return ::Rx::Concat(parts);
    });
}

// One row of the Retry table. Each script holds exactly as many attempts as `subscriptions`
// expects, so one attempt too many would run off its end.
struct RetryCase {
    const char* name;
    int count;
    std::vector<Attempt> script;
    int subscriptions;
    Events events;
};

class RetryTable : public ::testing::TestWithParam<RetryCase> {};

TEST_P(RetryTable, SubscribesAtMostCountTimesAndStopsAtAFatalError) {
    const RetryCase& c = GetParam();
    auto subscriptions = std::make_shared<int>(0);
    // The source is wrapped but not yet subscribed here; the counter moves only once Collect
    // subscribes.
    auto stream =
        RxObservable::Retry<ApiError>(Scripted(c.script, subscriptions), c.count, IsRetryable);
    EXPECT_EQ(::Rx::Testing::Collect(stream), c.events);
    EXPECT_EQ(*subscriptions, c.subscriptions);
}

// In RejectedOnTheSecond, attempt 1 fails with code 0 and leaves the fatal slot empty; attempt 2
// fails with 404 and fills it. Attempt 3 finds the slot filled and fails with the same error
// before reaching the source, hence 2 subscriptions and "#2". With count 0 the list of attempts is
// empty, which gives a bare completion.
INSTANTIATE_TEST_SUITE_P(
    Retry, RetryTable,
    ::testing::Values(
        RetryCase{"RetryableThreeTimes", 3, {{{}, 0}, {{}, 0}, {{}, 0}}, 3, {"E:api 0 #3"}},
        RetryCase{"RejectedAtOnce", 3, {{{}, 500}}, 1, {"E:api 500 #1"}},
        RetryCase{"RejectedOnTheSecond", 3, {{{}, 0}, {{}, 404}}, 2, {"E:api 404 #2"}},
        RetryCase{"OtherErrorsAreRetriedAndValuesStay",
                  3,
                  {{{1}, -1}, {{2, 3}, -2}},
                  2,
                  {"1", "2", "3", "C"}},
        RetryCase{"CountOneNeverRetries", 1, {{{}, 0}}, 1, {"E:api 0 #1"}},
        RetryCase{"CountZeroNeverSubscribes", 0, {}, 0, {"C"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The script's second attempt would succeed with 7, so a slot kept per subscription instead of per
// stream would show up as a "7" and a count of 2.
TEST(Retry, AFatalErrorFailsLaterSubscriptionsOfTheSameStreamAtOnce) {
    auto subscriptions = std::make_shared<int>(0);
    auto stream = RxObservable::Retry<ApiError>(Scripted({{{}, 500}, {{7}, -2}}, subscriptions), 3,
                                                IsRetryable);
    EXPECT_EQ(::Rx::Testing::Collect(stream), (Events{"E:api 500 #1"}));
    EXPECT_EQ(::Rx::Testing::Collect(stream), (Events{"E:api 500 #1"}));
    EXPECT_EQ(*subscriptions, 1);
}

// IsRetryable would accept code 0, and the second attempt would complete. Only the throw can
// therefore explain a single subscription that ends in the first error.
TEST(Retry, AConditionThatThrowsCountsAsARejection) {
    auto subscriptions = std::make_shared<int>(0);
    auto stream = RxObservable::Retry<ApiError>(
        Scripted({{{}, 0}, {{}, -2}}, subscriptions), 3,
        [](const ApiError&) -> bool { throw std::runtime_error("bad condition"); });
    // Must be in place before Collect, because the condition throws and is logged while the stream
    // runs.
    Engine::LogCapture log;
    EXPECT_EQ(::Rx::Testing::Collect(stream), (Events{"E:api 0 #1"}));
    EXPECT_EQ(*subscriptions, 1);
    EXPECT_TRUE(log.Contains("bad condition"));
}

// ---- SelectMany

// A selector whose streams the test ends by hand: selector(v) notes v as
// started; Finish(v) emits v and completes; Fail(v) fails.
struct Selector {
    // Filled when the selector is called, which is when a value gets its turn, not when it arrives
    // at the source.
    std::vector<std::string> started;
    // operator[] creates a value's subject on first use, and map nodes never move, so the subjects
    // stay put as more values start.
    std::map<std::string, ::Rx::Subject<std::string>> running;

    auto Fn() {
        // Captures `this`, so the Selector must outlive every stream built from this function.
        return [this](const std::string& v) -> Observable<std::string> {
            started.push_back(v);
            return running[v].AsObservable();
        };
    }
    void Finish(const std::string& v) {
        // The value has to go out before the completion, since a completed stream emits nothing
        // more. The completion gives up the slot, so the next waiting selector may already have
        // started when Finish returns.
        running[v].OnNext(v);
        running[v].OnCompleted();
    }
    void Fail(const std::string& v) {
        running[v].OnError(std::make_exception_ptr(std::runtime_error(v + " failed")));
    }
};

struct SelectManyFixture : ::testing::Test {
    ::Rx::Subject<std::string> source;
    Selector selector;
    Recorder<std::string> out;
    // Every call builds a new buffer. Tests about entries surviving a subscription must keep one
    // returned stream and subscribe it twice.
    Observable<std::string> Apply(int maxConcurrent, BufferStrategy strategy) {
        return RxObservable::SelectMany(source.AsObservable(), maxConcurrent, strategy,
                                        selector.Fn());
    }
};

// While "a" runs it still occupies the one entry, so "b" and "c" find 1 - 1 = 0 free places and
// are refused. Finish("a") removes the entry, and "d" is admitted.
TEST_F(SelectManyFixture, IgnoreNewestDropsWhatArrivesWhileOneRuns) {
    out.SubscribeTo(Apply(1, BufferStrategy::IgnoreNewest));
    source.OnNext("a");
    source.OnNext("b");
    source.OnNext("c");
    selector.Finish("a");
    source.OnNext("d");
    selector.Finish("d");
    EXPECT_EQ(selector.started, (std::vector<std::string>{"a", "d"}));
    EXPECT_EQ(out.events(), (Events{"a", "d"}));
}

// "b" pushes out the running "a" and "c" pushes out "b", raising the version to 2, while two
// deferred runs wait in Merge. The end of "a" carries version 0 and removes nothing; the first
// deferred run then takes "c".
TEST_F(SelectManyFixture, DropOldestRunsTheLatestArrivalNext) {
    out.SubscribeTo(Apply(1, BufferStrategy::DropOldest));
    source.OnNext("a");
    source.OnNext("b");
    source.OnNext("c");
    selector.Finish("a");
    EXPECT_EQ(selector.started, (std::vector<std::string>{"a", "c"}));
    selector.Finish("c");
    // b's deferred run found nothing waiting and completed empty.
    source.OnCompleted();
    // The final "C" needs every merged stream to have ended, so it also proves that the surplus
    // run finished.
    EXPECT_EQ(out.events(), (Events{"a", "c", "C"}));
    EXPECT_EQ(selector.started.size(), 2u);
}

// With two places, "a" and "b" are taken at version 0. Then "c" drops "a" and "d" drops "b",
// leaving c, d at version 2. The ends of "a" and "b" no longer match that version and remove
// nothing, while those of "c" and "d" each remove the head, so the buffer ends up empty.
TEST_F(SelectManyFixture, DropOldestWithTwoDropsRunningEntriesButLetsThemRun) {
    out.SubscribeTo(Apply(2, BufferStrategy::DropOldest));
    for (const char* v : {"a", "b", "c", "d"})
        source.OnNext(v);
    EXPECT_EQ(selector.started, (std::vector<std::string>{"a", "b"}));
    selector.Finish("a");
    EXPECT_EQ(selector.started, (std::vector<std::string>{"a", "b", "c"}));
    selector.Finish("b");
    EXPECT_EQ(selector.started, (std::vector<std::string>{"a", "b", "c", "d"}));
    selector.Finish("c");
    selector.Finish("d");
    // The buffer's count stayed right: two new values both run again.
    source.OnNext("e");
    source.OnNext("f");
    // Four earlier starts plus "e" and "f". These two are never finished, so they are absent from
    // the events below.
    EXPECT_EQ(selector.started.size(), 6u);
    EXPECT_EQ(out.events(), (Events{"a", "b", "c", "d"}));
}

// This strategy bypasses SelectManyBuffer: Merge(1) itself holds the waiting values. The finishing
// order matters, because "b" is subscribed only once "a" has completed, and a subject does not
// replay what it emitted earlier.
TEST_F(SelectManyFixture, UnlimitedProcessesEveryValueInArrivalOrder) {
    out.SubscribeTo(Apply(1, BufferStrategy::Unlimited));
    for (const char* v : {"a", "b", "c"})
        source.OnNext(v);
    EXPECT_EQ(selector.started, (std::vector<std::string>{"a"}));
    selector.Finish("a");
    selector.Finish("b");
    selector.Finish("c");
    EXPECT_EQ(selector.started, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(out.events(), (Events{"a", "b", "c"}));
}

TEST_F(SelectManyFixture, ASelectorStreamErrorEndsTheResult) {
    out.SubscribeTo(Apply(1, BufferStrategy::IgnoreNewest));
    source.OnNext("a");
    selector.Fail("a");
    EXPECT_EQ(out.events(), (Events{"E:a failed"}));
}

// Here the selector fails before there is a stream, so the entry is released in Dequeue's catch
// block, and the error comes back as a failing stream.
TEST_F(SelectManyFixture, AThrowingSelectorPassesItsErrorAndFreesItsEntry) {
    auto stream = RxObservable::SelectMany(source.AsObservable(), 1, BufferStrategy::IgnoreNewest,
                                           [this](const std::string& v) -> Observable<std::string> {
                                               if (v == "a")
                                                   throw std::runtime_error("selector threw for a");
                                               return selector.Fn()(v);
                                           });
    out.SubscribeTo(stream);
    source.OnNext("a");
    EXPECT_EQ(out.events(), (Events{"E:selector threw for a"}));

    // The same stream, subscribed again, still has room for the next value.
    Recorder<std::string> again;
    // Both subscriptions share one buffer of size 1. Had the entry of "a" stayed, IgnoreNewest
    // would refuse "b" and nothing would be recorded.
    again.SubscribeTo(stream);
    source.OnNext("b");
    selector.Finish("b");
    EXPECT_EQ(again.events(), (Events{"b"}));
}

// Unlike the throwing selector, this stream fails after it was handed out, so the release comes
// from the error handler Dequeue attaches to it.
TEST_F(SelectManyFixture, AFailedSelectorStreamFreesItsEntryToo) {
    auto stream = Apply(1, BufferStrategy::IgnoreNewest);
    out.SubscribeTo(stream);
    source.OnNext("a");
    selector.Fail("a");
    Recorder<std::string> again;
    again.SubscribeTo(stream);
    source.OnNext("b");
    selector.Finish("b");
    EXPECT_EQ(again.events(), (Events{"b"}));
}

// Drives the buffer directly and takes nothing while adding, so all entries stay waiting. With
// size 2, the third value is the first to meet a full buffer: IgnoreNewest refuses it, DropOldest
// removes the head first, and Unlimited leaves the loop and grows to 4.
TEST(SelectManyBuffer, AddFollowsTheStrategyAtAFullBuffer) {
    struct Case {
        BufferStrategy strategy;
        std::vector<bool> admitted;
        size_t count;
    };
    const Case cases[] = {
        {BufferStrategy::IgnoreNewest, {true, true, false, false}, 2},
        {BufferStrategy::DropOldest, {true, true, true, true}, 2},
        {BufferStrategy::Unlimited, {true, true, true, true}, 4},
    };
    for (const Case& c : cases) {
        auto buffer = std::make_shared<SelectManyBuffer<int>>(2, c.strategy);
        std::vector<bool> admitted;
        for (int v = 1; v <= 4; ++v)
            admitted.push_back(buffer->Add(v));
        EXPECT_EQ(admitted, c.admitted) << static_cast<int>(c.strategy);
        EXPECT_EQ(buffer->Count(), c.count) << static_cast<int>(c.strategy);
    }
    // DropOldest keeps the newest two, oldest first.
    auto buffer = std::make_shared<SelectManyBuffer<int>>(2, BufferStrategy::DropOldest);
    // 3 pushes out 1 and 4 pushes out 2, which leaves 3, 4.
    for (int v = 1; v <= 4; ++v)
        buffer->Add(v);
    std::optional<int> value;
    uint64_t version = 0;
    // Peek marks the entry as taken but leaves it in the buffer; it also overwrites `version` with
    // the current stamp.
    ASSERT_TRUE(buffer->Peek(value, version));
    EXPECT_EQ(*value, 3);
}

// Unlimited never refuses for lack of room, so the false below can only come from the null check.
TEST(SelectManyBuffer, RefusesNullItems) {
    auto buffer =
        std::make_shared<SelectManyBuffer<std::shared_ptr<int>>>(1, BufferStrategy::Unlimited);
    EXPECT_FALSE(buffer->Add(nullptr));
    EXPECT_TRUE(buffer->Add(std::make_shared<int>(1)));
    EXPECT_EQ(buffer->Count(), 1u);
}

// ---- FromTween

struct TweenFixture : ::testing::Test {
    // Declared before the runtime, which holds its address: members are built in this order and
    // destroyed in reverse.
    Engine::ManualClock clock;
    Engine::Runtime rt{{.clock = &clock}};
    float x = 0;
    // Moves x to 1 over `duration` seconds. The lambdas capture the fixture, so the tween must not
    // run beyond it.
    Tween::TweenHandle MoveX(float duration) {
        return Tween::To([this] { return x; }, [this](float v) { x = v; }, 1.0f, duration);
    }
    void Frames(int n, double dt = 0.1) { rt.loop().RunFrames(n, dt); }
};

// Two frames of 0.1 s reach 0.2 s, short of the 0.25 s duration, so nothing is emitted yet; two
// more pass the end.
TEST_F(TweenFixture, ATweenRunToItsEndGivesOneValueThenCompletion) {
    Recorder<Unit> r;
    r.SubscribeTo(RxObservable::FromTween(MoveX(0.25f)));
    Frames(2);
    EXPECT_TRUE(r.events().empty());
    Frames(2);
    EXPECT_EQ(r.events(), (Events{"()", "C"}));
    EXPECT_FLOAT_EQ(x, 1.0f);
}

// Covers both ways to a bare completion: a tween already dead when subscribed, and one killed a
// frame into its run.
TEST_F(TweenFixture, AKilledTweenCompletesWithoutAValue) {
    auto tween = MoveX(1);
    tween.Kill();
    EXPECT_EQ(::Rx::Testing::Collect(RxObservable::FromTween(tween)), (Events{"C"}));

    auto running = MoveX(1);
    Recorder<Unit> r;
    r.SubscribeTo(RxObservable::FromTween(running));
    Frames(1);
    running.Kill();
    EXPECT_EQ(r.events(), (Events{"C"}));
}

TEST_F(TweenFixture, DisposingKillsTheTweenAndEmitsNothing) {
    auto tween = MoveX(1);
    Recorder<Unit> r;
    auto subscription = r.SubscribeTo(RxObservable::FromTween(tween));
    Frames(2);
    subscription.Dispose();
    EXPECT_FALSE(tween.IsActive());
    float stopped = x;
    // 20 frames are 2 s, longer than the whole tween, so a tween still alive would have moved x on
    // to 1.
    Frames(20);
    EXPECT_FLOAT_EQ(x, stopped);
    EXPECT_TRUE(r.events().empty());
}

TEST_F(TweenFixture, StructuredTweenReportsOnceHowTheTweenEnded) {
    std::vector<bool> ends;
    auto onEnd = [&](bool finished) { ends.push_back(finished); };
    RxObservable::StructuredTween(MoveX(0.1f), onEnd);
    Frames(2);
    // Kills the returned sequence, not the tween inside it; the report must come from the wrapper
    // as well.
    RxObservable::StructuredTween(MoveX(1), onEnd).Kill();
    Tween::TweenHandle dead;
    // A default-made handle is not alive, so onEnd(false) runs inside this call, without a frame.
    auto same = RxObservable::StructuredTween(dead, onEnd);
    EXPECT_EQ(same, dead);
    EXPECT_EQ(ends, (std::vector<bool>{true, false, false}));
}

// ---- ZipUnit, Debug, SelectManyOnce

TEST(ZipUnit, PairsValuesOfBothStreams) {
    ::Rx::Subject<Unit> a, b;
    Recorder<Unit> r;
    // Two values of `a` meet one of `b`, so one pair comes out and the second value of `a` keeps
    // waiting.
    r.SubscribeTo(RxObservable::ZipUnit(a.AsObservable(), b.AsObservable()));
    a.OnNext(::Rx::unit);
    a.OnNext(::Rx::unit);
    b.OnNext(::Rx::unit);
    EXPECT_EQ(r.events(), (Events{"()"}));

    ::Rx::Subject<Unit> c;
    Recorder<Unit> all;
    // A new subscription starts with nothing queued, so it needs a fresh value from each of the
    // three subjects.
    all.SubscribeTo(RxObservable::ZipUnit({a.AsObservable(), b.AsObservable(), c.AsObservable()}));
    a.OnNext(::Rx::unit);
    b.OnNext(::Rx::unit);
    EXPECT_TRUE(all.events().empty());
    c.OnNext(::Rx::unit);
    EXPECT_EQ(all.events(), (Events{"()"}));
}

TEST(Debug, DefaultWritesEverythingButTermination) {
    std::vector<std::string> lines;
    auto sink = [&](const std::string& line) { lines.push_back(line); };

    ::Rx::Subject<int> source;
    // The subject never ends by itself, so the Dispose below is a cancellation and gives OnCancel
    // instead of OnCompleted.
    auto d = RxObservable::Debug(source.AsObservable(), "clicks", DebugConcerns::Default, sink)
                 .Subscribe([](int) {});
    source.OnNext(5);
    d.Dispose();
    EXPECT_EQ(lines, (std::vector<std::string>{"clicks receives event OnSubscribe",
                                               "clicks receives event OnNext 5",
                                               "clicks receives event OnCancel"}));

    lines.clear();
    RxObservable::Debug(::Rx::Return(1), "", DebugConcerns::Default, sink).Subscribe();
    // Given an error handler of its own, so the failure ends there and only the sink's lines are
    // under test.
    RxObservable::Debug(::Rx::Throw<int>(std::runtime_error("boom")), "", DebugConcerns::Default,
                        sink)
        .Subscribe([](int) {}, [](const ::Rx::Error&) {});
    EXPECT_EQ(lines,
              (std::vector<std::string>{"receives event OnSubscribe", "receives event OnNext 1",
                                        "receives event OnCompleted", "receives event OnSubscribe",
                                        "receives event OnError boom"}));

    lines.clear();
    // The flags are independent: with Terminate alone, the subscription, value and completion of
    // the same stream go unwritten.
    RxObservable::Debug(::Rx::Return(1), "t", DebugConcerns::Terminate, sink).Subscribe();
    EXPECT_EQ(lines, (std::vector<std::string>{"t receives event OnTerminate"}));
}

TEST(SelectManyOnce, EachValueReplacesThePreviousInnerSubscription) {
    ::Rx::Subject<int> source;
    std::map<int, ::Rx::Subject<std::string>> inner;
    std::vector<std::string> seen;
    auto d = RxObservable::SelectManyOnce(source.AsObservable(), [&](int v) {
        // SelectManyOnce subscribes the inner streams without handlers, so the recording has to
        // sit in the stream itself, through Do.
        return inner[v].AsObservable().Do([&](const std::string& s) { seen.push_back(s); });
    });
    source.OnNext(1);
    source.OnNext(2);
    // The value 2 has already disposed the subscription to inner[1], so "one" reaches nobody.
    inner[1].OnNext("one");
    inner[2].OnNext("two");
    d.Dispose();
    inner[2].OnNext("two again");
    // The source's subscription is gone, so the selector is not called for 3 and inner[2] is not
    // replaced.
    source.OnNext(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"two", "two again"}))
        << "the last inner subscription outlives the source's";
}

}  // namespace
}  // namespace Mirelo::Utility::Rx
