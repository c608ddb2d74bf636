// Operators that need no clock: creation, transform, filter, combine, taps,
// errors, and the stream contract they share.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/rx/rx.h"
#include "platform/rx/test_recorder.h"

namespace Rx {
namespace {

using Testing::Collect;
using Testing::Events;
using Testing::Recorder;

// Compares the events a stream delivers, written as short strings, with an expected list: a value
// as its text, "C" for completion, "E:" and the message for an error. Creation rows are collected
// directly, while rows for one-source operators are fed step by step through a Subject by the Pipe
// test. Behaviour that a table can't express, such as when a source is released, what a thrown
// handler does or how several sources interleave, has tests of its own. Those push values by hand
// and look at HasObservers, counters or weak pointers between the steps.
Error Err(const std::string& message) {
    return std::make_exception_ptr(std::runtime_error(message));
}

// ---- creation

struct CreationCase {
    // Becomes the last part of the test's name, so it must be unique within its table and hold
    // only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // Builds the stream inside the test rather than when the table is set up; std::function lets
    // lambdas of different types share one table.
    std::function<Observable<int>()> make;
    Events expected;
};

class Creation : public ::testing::TestWithParam<CreationCase> {};

TEST_P(Creation, GivesItsEventsToEachSubscriber) {
    auto stream = GetParam().make();
    EXPECT_EQ(Collect(stream), GetParam().expected);
    // Cold: a second subscriber gets the same events.
    EXPECT_EQ(Collect(stream), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Creation,
    ::testing::Values(
        CreationCase{"Return", [] { return Return(1); }, {"1", "C"}},
        CreationCase{"Empty", [] { return Empty<int>(); }, {"C"}},
        CreationCase{"Never", [] { return Never<int>(); }, {}},
        CreationCase{"Throw", [] { return Throw<int>(std::runtime_error("boom")); }, {"E:boom"}},
        CreationCase{"CreateIgnoresCallsAfterTheEnd",
                     [] {
                         // The lambda returns nothing, unlike the one in the next row, so Create
                         // has to accept both forms. The calls after OnCompleted must leave no
                         // trace.
                         return Create<int>([](const Observer<int>& o) {
                             o.OnNext(1);
                             o.OnCompleted();
                             o.OnNext(2);
                             o.OnError(Err("late"));
                             o.OnCompleted();
                         });
                     },
                     {"1", "C"}},
        CreationCase{"CreateWhoseSubscribeThrowsFails",
                     [] {
                         // The return type has to be spelled out: with no return statement in the
                         // body it would be deduced as void, and the row would use the other form
                         // of Create. The 1 sent before the throw stays delivered.
                         return Create<int>([](const Observer<int>& o) -> Disposable {
                             o.OnNext(1);
                             throw std::runtime_error("bad subscribe");
                         });
                     },
                     {"1", "E:bad subscribe"}},
        CreationCase{"DeferWhoseFactoryThrowsFails",
                     [] {
                         // Without the written return type the lambda would return void, and Defer
                         // could not tell which stream type it makes.
                         return Defer(
                             []() -> Observable<int> { throw std::runtime_error("no stream"); });
                     },
                     {"E:no stream"}},
        CreationCase{"EmptyObservableFailsClearly",
                     [] { return Observable<int>(); },
                     {"E:Rx: subscribed to an empty Observable"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The factory increments before it returns, so the emitted value is the number of the
// subscription: 1 for the first, 2 for the second. Calling Defer itself must leave the counter at
// 0.
TEST(Defer, CallsItsFactoryAtEachSubscription) {
    int calls = 0;
    auto stream = Defer([&] { return Return(++calls); });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Collect(stream), (Events{"1", "C"}));
    EXPECT_EQ(Collect(stream), (Events{"2", "C"}));
}

TEST(Create, DisposesWhatItReturnsWhenTheStreamEndsOrIsDisposed) {
    int released = 0;
    // Keeps the observer after the subscribe function has returned, so that the test can end the
    // stream later from outside.
    Observer<int> captured;
    auto stream = Create<int>([&](const Observer<int>& o) {
        captured = o;
        return Disposable::Create([&] { ++released; });
    });
    auto d = stream.Subscribe();
    d.Dispose();
    EXPECT_EQ(released, 1);
    // The second subscription is never disposed by the test; its end comes through the captured
    // observer, which now belongs to this subscription. That must run the release too and bring
    // the count from 1 to 2.
    stream.Subscribe();
    captured.OnCompleted();
    EXPECT_EQ(released, 2);
}

// ---- one-source operators, fed by a subject

struct PipeCase {
    const char* name;
    std::function<Observable<int>(Observable<int>)> apply;
    Events input;  // numbers, "C" (complete) or "E" (error "src")
    Events expected;
};

class Pipe : public ::testing::TestWithParam<PipeCase> {};

TEST_P(Pipe, TurnsInputIntoExpectedEvents) {
    const auto& c = GetParam();
    Subject<int> source;
    Recorder<int> r;
    // Must come before the loop: the subject has to have its subscriber before the first step is
    // pushed. Operators that emit on subscribing, such as Merge with Return(7), record their value
    // here, ahead of the input.
    r.SubscribeTo(c.apply(source));
    // Goes on to the end of the input even if the stream has already ended. Rows use this to show
    // that later steps are ignored: ThrowOn(2) gets 1, 2, 3 and must record only "10" and
    // "E:select 2". A step other than "C" or "E" has to be a number, or std::stoi throws.
    for (const auto& step : c.input) {
        if (step == "C")
            source.OnCompleted();
        else if (step == "E")
            source.OnError(Err("src"));
        else
            source.OnNext(std::stoi(step));
    }
    EXPECT_EQ(r.events(), c.expected);
    // A stream that has ended has let go of its source.
    bool ended =
        !c.expected.empty() && (c.expected.back() == "C" || c.expected.back().rfind("E:", 0) == 0);
    // Rows whose expected list ends with a plain value, such as Where with "2", "4", are still
    // subscribed at this point, so the check would be wrong for them.
    if (ended) {
        EXPECT_FALSE(source.HasObservers());
    }
}

// Multiplies by ten but throws for one chosen value. With bad = 2, an input of 1 gives 10 and an
// input of 2 gives the error "select 2".
Observable<int> ThrowOn(int bad, Observable<int> s) {
    return s.Select([bad](int x) {
        if (x == bad) throw std::runtime_error("select " + std::to_string(x));
        return x * 10;
    });
}

INSTANTIATE_TEST_SUITE_P(
    Transform, Pipe,
    ::testing::Values(PipeCase{"Select",
                               [](auto s) { return s.Select([](int x) { return x * 10; }); },
                               {"1", "2", "C"},
                               {"10", "20", "C"}},
                      PipeCase{"SelectThatThrowsFails",
                               [](auto s) { return ThrowOn(2, s); },
                               {"1", "2", "3"},
                               {"10", "E:select 2"}},
                      PipeCase{"Where",
                               [](auto s) { return s.Where([](int x) { return x % 2 == 0; }); },
                               {"1", "2", "3", "4"},
                               {"2", "4"}},
                      PipeCase{"WhereThatThrowsFails",
                               [](auto s) {
                                   // The predicate accepts 1 and throws at 3, so 4 arrives after
                                   // the end and must not show up.
                                   return s.Where([](int x) -> bool {
                                       if (x == 3) throw std::runtime_error("where");
                                       return true;
                                   });
                               },
                               {"1", "3", "4"},
                               {"1", "E:where"}},
                      PipeCase{"AsUnitObservable",
                               [](auto s) {
                                   // Pipe records ints only, so the Unit is mapped to 0. The 5
                                   // from the input is gone by then, which is the point of the
                                   // row.
                                   return s.AsUnitObservable().Select([](Unit) { return 0; });
                               },
                               {"5", "C"},
                               {"0", "C"}},
                      PipeCase{"ErrorPassesThrough",
                               [](auto s) { return s.Select([](int x) { return x; }); },
                               {"1", "E", "2"},
                               {"1", "E:src"}}),
    [](const auto& info) { return std::string(info.param.name); });

// These rows often push more than the operator needs. Take(0) has completed by the time it is
// subscribed, so the 1 in its input finds nobody; First and Take(2) complete together with their
// last value, without waiting for the source to end.
INSTANTIATE_TEST_SUITE_P(
    Filter, Pipe,
    ::testing::Values(
        PipeCase{"First", [](auto s) { return s.First(); }, {"4", "5"}, {"4", "C"}},
        PipeCase{"FirstOfNothingFails",
                 [](auto s) { return s.First(); },
                 {"C"},
                 {"E:Sequence contains no elements."}},
        PipeCase{"FirstMatching",
                 [](auto s) { return s.First([](int x) { return x > 4; }); },
                 {"4", "5", "6"},
                 {"5", "C"}},
        PipeCase{"Take", [](auto s) { return s.Take(2); }, {"1", "2", "3"}, {"1", "2", "C"}},
        PipeCase{"TakeZeroCompletesAtOnce", [](auto s) { return s.Take(0); }, {"1"}, {"C"}},
        PipeCase{"TakeMoreThanThereIs", [](auto s) { return s.Take(5); }, {"1", "C"}, {"1", "C"}},
        PipeCase{"Skip", [](auto s) { return s.Skip(2); }, {"1", "2", "3", "C"}, {"3", "C"}},
        PipeCase{"DistinctUntilChanged",
                 [](auto s) { return s.DistinctUntilChanged(); },
                 {"1", "1", "2", "2", "1", "C"},
                 {"1", "2", "1", "C"}},
        PipeCase{"DistinctUntilChangedByComparer",
                 [](auto s) {
                     // The comparer answers whether two values count as equal, here by having the
                     // same parity. From 1, 3, 4, 6, 7 it drops 3 (odd after odd) and 6 (even
                     // after even), leaving 1, 4, 7.
                     return s.DistinctUntilChanged([](int a, int b) { return a % 2 == b % 2; });
                 },
                 {"1", "3", "4", "6", "7"},
                 {"1", "4", "7"}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Errors, Pipe,
    ::testing::Values(
        PipeCase{"CatchByTypeContinuesWithHandlerStream",
                 [](auto s) {
                     // s has a dependent type inside a generic lambda, so the word template is
                     // needed; without it the < after Catch would be read as less-than.
                     return s.template Catch<std::runtime_error>(
                         [](const auto&) { return Return(99); });
                 },
                 {"1", "E", "2"},
                 {"1", "99", "C"}},
        PipeCase{"CatchOfAnotherTypeLetsTheErrorPass",
                 [](auto s) {
                     // The "E" step sends a std::runtime_error, which is not a std::logic_error,
                     // so the handler must not run and 99 must not appear.
                     return s.template Catch<std::logic_error>(
                         [](const auto&) { return Return(99); });
                 },
                 {"1", "E"},
                 {"1", "E:src"}},
        PipeCase{"CatchByBaseTypeCatchesDerived",
                 [](auto s) {
                     // The source value only triggers the throw. The handler asks for the base
                     // type and must still receive the TimeoutException.
                     return s.Select([](int) -> int { throw TimeoutException(); })
                         .template Catch<std::runtime_error>([](const std::runtime_error& e) {
                             // Emits the length of the message, because the stream carries ints.
                             // The expected 28 therefore depends on the exception's text and has
                             // to change with it.
                             return Return(static_cast<int>(std::string(e.what()).size()));
                         });
                 },
                 {"1"},
                 {"28", "C"}},
        PipeCase{"CatchAny",
                 [](auto s) { return s.Catch([](const Error&) { return Return(7); }); },
                 {"E"},
                 {"7", "C"}},
        PipeCase{"CatchHandlerThatThrowsFailsWithItsException",
                 [](auto s) {
                     // The body only throws, so the return type must be written for the handler to
                     // count as one that gives a stream. The handler's own exception replaces the
                     // error "src".
                     return s.Catch([](const Error&) -> Observable<int> {
                         throw std::runtime_error("handler");
                     });
                 },
                 {"E"},
                 {"E:handler"}},
        PipeCase{
            "CatchIgnoreCompletes", [](auto s) { return s.CatchIgnore(); }, {"1", "E"}, {"1", "C"}},
        PipeCase{
            "CatchIgnoreByTypeLetsOthersPass",
            [](auto s) { return s.template CatchIgnore<std::logic_error>([](const auto&) {}); },
            {"E"},
            {"E:src"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Concat holds its 7 back until the subject completes, so an error means it is never emitted. In
// the Merge row Return(7) finishes during the subscription, before 1 is pushed, but "C" must wait
// for the subject as well.
INSTANTIATE_TEST_SUITE_P(Combine, Pipe,
                         ::testing::Values(PipeCase{"ConcatRunsTheNextAfterCompletion",
                                                    [](auto s) { return s.Concat(Return(7)); },
                                                    {"1", "C"},
                                                    {"1", "7", "C"}},
                                           PipeCase{"ConcatStopsAtAnError",
                                                    [](auto s) { return s.Concat(Return(7)); },
                                                    {"1", "E"},
                                                    {"1", "E:src"}},
                                           PipeCase{"MergeCompletesWhenAllHave",
                                                    [](auto s) { return Return(7).Merge(s); },
                                                    {"1", "C"},
                                                    {"7", "1", "C"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the stream contract

TEST(StreamContract, SubscriberThatThrowsEndsItsSubscriptionAndTheErrorReachesThePublisher) {
    Subject<int> source;
    Recorder<int> other;
    int calls = 0;
    // The returned handle is dropped, and the handler must still be called: letting go of a handle
    // does not end the subscription.
    source.Where([](int) { return true; }).Subscribe([&](int) {
        ++calls;
        throw std::runtime_error("handler");
    });
    // Subscribed after the handler that throws, so its events show that one failing subscriber
    // doesn't keep the value 1 from the others.
    other.SubscribeTo(source);
    // The exception comes back out of OnNext to the publisher instead of turning into an error
    // event for the subject's other subscribers.
    EXPECT_THROW(source.OnNext(1), std::runtime_error);
    // Only the second recorder may see this value; calls stays at 1 because the throw ended the
    // first subscription.
    source.OnNext(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other.events(), (Events{"1", "2"}));
}

// The handle belongs to the end of a chain of two operators. HasObservers turning false shows that
// disposal travelled through both of them up to the subject.
TEST(StreamContract, DisposingStopsDeliveryAndReleasesTheSource) {
    Subject<int> source;
    Recorder<int> r;
    auto d = r.SubscribeTo(source.Select([](int x) { return x; }).Where([](int) { return true; }));
    source.OnNext(1);
    d.Dispose();
    source.OnNext(2);
    EXPECT_EQ(r.events(), (Events{"1"}));
    EXPECT_FALSE(source.HasObservers());
}

TEST(StreamContract, DisposingFromTheHandlerStopsAtOnce) {
    Subject<int> source;
    std::vector<int> seen;
    // Declared before the subscription so that the handler can capture it by reference. This works
    // because the subject emits nothing while Subscribe runs; a source that did would reach the
    // handler while d is still empty.
    Disposable d;
    d = source.Subscribe([&](int v) {
        seen.push_back(v);
        d.Dispose();
    });
    source.OnNext(1);
    source.OnNext(2);
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(StreamContract, OperatorLeavesItsSourceBeforePassingItsEndOn) {
    // Covers two ways for an operator to end the stream by itself: with fail = true Select throws,
    // with false Take(1) completes after its value. The subject itself sends no end in either run.
    for (bool fail : {true, false}) {
        Subject<int> source;
        // Starts as true so that the test also fails if the check never runs.
        bool stillSubscribed = true;
        auto check = [&] { stillSubscribed = source.HasObservers(); };
        source
            .Select([fail](int x) {
                if (fail) throw std::runtime_error("x");
                return x;
            })
            .Take(1)
            .DoOnTerminate(check)
            .Subscribe();
        source.OnNext(1);
        EXPECT_FALSE(stillSubscribed) << "fail=" << fail;
    }
}

TEST(StreamContract, MissingErrorHandlerLogsTheError) {
    // Has to exist before the subscription, because Throw fails while Subscribe is still running.
    // The subscriber passes a value handler only, so the log is the one place where the error can
    // be seen.
    Engine::LogCapture log;
    Throw<int>(std::runtime_error("nobody listens")).Subscribe([](int) {});
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "nobody listens"));
}

TEST(StreamContract, ChainIsFreedWhenItsSourceEndsThoughTheHandleIsKept) {
    Subject<int> source;
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    // The last handler owns a copy of the token, so the token lives as long as the chain does.
    // Keeping the handle must not prolong that.
    auto handle = source.Select([](int x) { return x; }).Subscribe([token](int) {});
    // Drops the test's own reference. The next check then proves that the chain still holds the
    // token; without it, the later expiry would say nothing about the chain.
    token.reset();
    EXPECT_FALSE(watch.expired());
    source.OnCompleted();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(handle.IsDisposed());
}

TEST(StreamContract, ChainIsFreedWhenItsSubjectGoesThoughNeverDisposed) {
    std::weak_ptr<int> watch;
    {
        // Declared before token and so destroyed after it. By the time the subject goes, the only
        // copy left is the one in the handler, and no Dispose or completion has released it.
        Subject<int> source;
        auto token = std::make_shared<int>(0);
        watch = token;
        source.Where([](int) { return true; })
            .Select([](int x) { return x; })
            .Subscribe([token](int) {});
    }
    EXPECT_TRUE(watch.expired());
}

// ---- combine

TEST(Merge, KeepsAtMostTheLimitSubscribedAndQueuesTheRestInOrder) {
    Subject<Observable<int>> outer;
    Subject<int> a, b, c;
    Recorder<int> r;
    // With a limit of 1, a is subscribed at once while b and c wait in the order they came.
    r.SubscribeTo(outer.Merge(1));
    outer.OnNext(a);
    outer.OnNext(b);
    outer.OnNext(c);
    EXPECT_TRUE(a.HasObservers());
    EXPECT_FALSE(b.HasObservers());
    a.OnNext(1);
    b.OnNext(-1);  // b is not subscribed yet
    a.OnCompleted();
    EXPECT_TRUE(b.HasObservers());
    EXPECT_FALSE(c.HasObservers());
    b.OnNext(2);
    // The outer stream ends while b is active and c is still queued. The result may complete only
    // when both have finished, so "C" appears after c.OnCompleted.
    outer.OnCompleted();
    b.OnCompleted();
    c.OnNext(3);
    EXPECT_EQ(r.events(), (Events{"1", "2", "3"}));
    c.OnCompleted();
    EXPECT_EQ(r.events(), (Events{"1", "2", "3", "C"}));
}

TEST(Merge, WithoutLimitSubscribesAllAndAnErrorEndsEverything) {
    Subject<int> a, b;
    Recorder<int> r;
    r.SubscribeTo(Rx::Merge(std::vector<Observable<int>>{a, b}));
    a.OnNext(1);
    b.OnNext(2);
    // The error must end the whole result and also unsubscribe a, which has not failed itself; the
    // 3 pushed next goes nowhere.
    b.OnError(Err("b failed"));
    a.OnNext(3);
    EXPECT_EQ(r.events(), (Events{"1", "2", "E:b failed"}));
    EXPECT_FALSE(a.HasObservers());
}

TEST(SelectMany, MergesTheStreamOfEachValue) {
    Subject<int> source;
    Recorder<int> r;
    r.SubscribeTo(source.SelectMany([](int x) {
        // Both inner values are emitted inside source.OnNext, so 1 and 10 are recorded before 2 is
        // even pushed. With inner streams that answer later the order could differ.
        return Rx::Concat(std::vector<Observable<int>>{Return(x), Return(x * 10)});
    }));
    source.OnNext(1);
    source.OnNext(2);
    source.OnCompleted();
    EXPECT_EQ(r.events(), (Events{"1", "10", "2", "20", "C"}));
}

TEST(Concat, OfManyInstantStreamsRunsWithoutDeepRecursion) {
    // Each part completes while it is being subscribed. If the next part were started from inside
    // that completion, the calls would nest 100000 deep and could exhaust the stack.
    std::vector<Observable<int>> parts(100000, Return(1));
    int sum = 0;
    bool done = false;
    Rx::Concat(parts).Subscribe([&](int v) { sum += v; }, [&] { done = true; });
    EXPECT_EQ(sum, 100000);
    EXPECT_TRUE(done);
}

TEST(Zip, PairsNthValuesAndEndsWhenAFinishedSideHasNothingWaiting) {
    Subject<int> a, b;
    Recorder<std::pair<int, int>> r;
    r.SubscribeTo(a.Zip(b));
    a.OnNext(1);
    a.OnNext(2);
    // Pairs with the oldest waiting value, 1, not with the latest, 2.
    b.OnNext(10);
    EXPECT_EQ(r.events(), (Events{"1,10"}));
    a.OnCompleted();  // 2 still waits for its partner
    EXPECT_EQ(r.events().size(), 1u);
    // Uses up the 2, the last value waiting on the finished side. No further pair is possible, so
    // the result completes and leaves b, which has not ended.
    b.OnNext(20);
    EXPECT_EQ(r.events(), (Events{"1,10", "2,20", "C"}));
    EXPECT_FALSE(b.HasObservers());
}

// The second unit from a finds no partner, so one value comes out. There is no "C", since neither
// side has completed.
TEST(Zip, OfUnitStreamsWhereOneEmitsTwiceAndTheOtherOnceGivesOneValue) {
    Subject<Unit> a, b;
    Recorder<Unit> r;
    r.SubscribeTo(a.Zip(b, [](Unit, Unit) { return unit; }));
    a.OnNext(unit);
    a.OnNext(unit);
    b.OnNext(unit);
    EXPECT_EQ(r.events(), (Events{"()"}));
}

TEST(Zip, OfAListGivesRowsAndAnEmptyListCompletes) {
    Subject<int> a, b, c;
    Recorder<std::vector<int>> r;
    r.SubscribeTo(Rx::Zip(std::vector<Observable<int>>{a, b, c}));
    a.OnNext(1);
    b.OnNext(2);
    // Waits for a second row that never forms. When c completes with nothing of its own waiting,
    // the result ends even though this 4 is left over.
    a.OnNext(4);
    c.OnNext(3);
    c.OnCompleted();
    EXPECT_EQ(r.events(), (Events{"1,2,3", "C"}));
    EXPECT_EQ(Collect(Rx::Zip(std::vector<Observable<int>>{})), (Events{"C"}));
}

TEST(Zip, ErrorOfEitherSideEndsIt) {
    Subject<int> a, b;
    Recorder<std::pair<int, int>> r;
    r.SubscribeTo(a.Zip(b));
    b.OnError(Err("b"));
    EXPECT_EQ(r.events(), (Events{"E:b"}));
    EXPECT_FALSE(a.HasObservers());
}

// The first pair needs a value from both sides: 1 alone gives nothing, then 10 gives "1,10". After
// b completes its 10 stays in use, so 3 still gives "3,10", and "C" waits until a has completed
// too.
TEST(CombineLatest, CombinesLatestValuesOnceBothHaveOne) {
    Subject<int> a, b;
    Recorder<std::pair<int, int>> r;
    r.SubscribeTo(a.CombineLatest(b));
    a.OnNext(1);
    b.OnNext(10);
    a.OnNext(2);
    b.OnCompleted();
    a.OnNext(3);
    a.OnCompleted();
    EXPECT_EQ(r.events(), (Events{"1,10", "2,10", "3,10", "C"}));
}

TEST(CombineLatest, SideThatEndsWithoutAValueEndsIt) {
    Subject<int> a, b;
    Recorder<std::pair<int, int>> r;
    r.SubscribeTo(a.CombineLatest(b));
    a.OnNext(1);
    // b has ended without a value, so no pair can ever form; the result completes although a is
    // still running.
    b.OnCompleted();
    EXPECT_EQ(r.events(), (Events{"C"}));
}

// ---- taps

TEST(Do, TapsRunInOrderBeforeTheEventPasses) {
    Subject<int> source;
    std::vector<std::string> log;
    // Taps fire in the order they are chained, which is why "completed" comes before "terminate"
    // in the expected log, and both come before the subscriber's own "got completed".
    auto stream = source.Do([&](int v) { log.push_back("next " + std::to_string(v)); })
                      .DoOnSubscribe([&] { log.push_back("subscribe"); })
                      .DoOnCompleted([&] { log.push_back("completed"); })
                      .DoOnTerminate([&] { log.push_back("terminate"); })
                      .DoOnCancel([&] { log.push_back("cancel"); });
    auto d = stream.Subscribe([&](int v) { log.push_back("got " + std::to_string(v)); },
                              [&] { log.push_back("got completed"); });
    source.OnNext(1);
    source.OnCompleted();
    // The stream has already completed, so this must not add "cancel" to the log.
    d.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"subscribe", "next 1", "got 1", "completed",
                                             "terminate", "got completed"}));
}

TEST(Do, CancelRunsOnlyForDisposalBeforeTheEnd) {
    struct Case {
        bool endFirst;
        int cancels;
    };
    for (auto c : {Case{false, 1}, Case{true, 0}}) {
        Subject<int> source;
        int cancels = 0;
        auto d = source.DoOnCancel([&] { ++cancels; }).Subscribe();
        if (c.endFirst) source.OnError(Err("x"));
        d.Dispose();
        // A second Dispose on the same handle must have no effect; the count of 1 for endFirst =
        // false relies on it.
        d.Dispose();
        EXPECT_EQ(cancels, c.cancels) << "endFirst=" << c.endFirst;
    }
}

TEST(Do, TapThatThrowsFailsTheStream) {
    Subject<int> source;
    Recorder<int> r;
    r.SubscribeTo(source.Do([](int) { throw std::runtime_error("tap"); }));
    source.OnNext(1);
    EXPECT_EQ(r.events(), (Events{"E:tap"}));
    EXPECT_FALSE(source.HasObservers());

    Recorder<int> e;
    // Here the tap throws while it is handling an error. Its exception takes the place of the
    // original one, so "second" arrives and "first" doesn't.
    e.SubscribeTo(Throw<int>(Err("first")).DoOnError([](const Error&) {
        throw std::runtime_error("second");
    }));
    EXPECT_EQ(e.events(), (Events{"E:second"}));
}

// ---- retry and catch over a list

struct RetryCase {
    // A negative count makes the test call Retry() without an argument, which retries without end.
    // Otherwise it is the number of subscriptions allowed, the first one included.
    int count;
    int failuresBeforeSuccess;
    int expectedSubscriptions;
    Events expected;
};

class Retry : public ::testing::TestWithParam<RetryCase> {};

TEST_P(Retry, SubscribesTheSourceAtMostCountTimes) {
    const auto& c = GetParam();
    int subscriptions = 0;
    auto source = Defer([&] {
        ++subscriptions;
        // Fails the first failuresBeforeSuccess attempts and then succeeds. With count 3 and one
        // failure, attempt 1 throws "fail 1" and attempt 2 returns "ok", giving 2 subscriptions.
        // Both returns must have the same type for the lambda's to be deduced, hence
        // Throw<std::string> here and std::string("ok") below.
        if (subscriptions <= c.failuresBeforeSuccess)
            return Throw<std::string>(Err("fail " + std::to_string(subscriptions)));
        return Return(std::string("ok"));
    });
    auto stream = c.count < 0 ? source.Retry() : source.Retry(c.count);
    EXPECT_EQ(Collect(stream), c.expected);
    EXPECT_EQ(subscriptions, c.expectedSubscriptions);
}

INSTANTIATE_TEST_SUITE_P(Table, Retry,
                         ::testing::Values(RetryCase{3, 99, 3, {"E:fail 3"}},  // attempts used up
                                           RetryCase{
                                               3, 1, 2, {"ok", "C"}},  // second attempt succeeds
                                           RetryCase{1, 1, 1, {"E:fail 1"}},    // no retry
                                           RetryCase{0, 0, 0, {"C"}},           // nothing to run
                                           RetryCase{-1, 5, 6, {"ok", "C"}}));  // without end

// Retry(2) subscribes twice and each attempt sends 1 before it fails, so the value arrives twice.
// The first error is swallowed and only the second passes.
TEST(RetryValues, ValuesOfAFailedAttemptStayDelivered) {
    auto source = Create<int>([](const Observer<int>& o) {
        o.OnNext(1);
        o.OnError(Err("x"));
    });
    EXPECT_EQ(Collect(source.Retry(2)), (Events{"1", "1", "E:x"}));
}

// Each attempt fails while it is being subscribed, so retrying from inside the error call would
// nest 100000 deep. The counter shows that all the attempts were really made.
TEST(RetryValues, ManyInstantFailuresRunWithoutDeepRecursion) {
    int subscriptions = 0;
    auto source = Defer([&] {
        ++subscriptions;
        return Throw<int>(Err("x"));
    });
    EXPECT_EQ(Collect(source.Retry(100000)), (Events{"E:x"}));
    EXPECT_EQ(subscriptions, 100000);
}

TEST(CatchList, TriesEachStreamUntilOneDoesNotFail) {
    int thirdSubscribed = 0;
    // Counts subscriptions to prove that a stream after the first successful one is left
    // untouched.
    auto third = Defer([&] {
        ++thirdSubscribed;
        return Return(3);
    });
    EXPECT_EQ(
        Collect(Rx::Catch(std::vector<Observable<int>>{Throw<int>(Err("a")), Return(2), third})),
        (Events{"2", "C"}));
    EXPECT_EQ(thirdSubscribed, 0);
    // When the whole list fails, the error of the last stream is the one that passes. An empty
    // list has no error to give and completes.
    EXPECT_EQ(Collect(Rx::Catch(
                  std::vector<Observable<int>>{Throw<int>(Err("a")), Throw<int>(Err("b"))})),
              (Events{"E:b"}));
    EXPECT_EQ(Collect(Rx::Catch(std::vector<Observable<int>>{})), (Events{"C"}));
}

TEST(CatchList, LeavesTheFailedStreamBeforeSubscribingTheNext) {
    Subject<int> first;
    // Starts as true, so the final check fails unless the factory of the second stream ran and
    // found the first one already left.
    bool firstStillSubscribed = true;
    auto second = Defer([&] {
        firstStillSubscribed = first.HasObservers();
        return Return(2);
    });
    Recorder<int> r;
    r.SubscribeTo(Rx::Catch(std::vector<Observable<int>>{first, second}));
    first.OnError(Err("x"));
    EXPECT_FALSE(firstStillSubscribed);
    EXPECT_EQ(r.events(), (Events{"2", "C"}));
}

}  // namespace
}  // namespace Rx
