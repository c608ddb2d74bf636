// Subjects and reactive properties: what subscribers see, owner lifetime, and
// use from several threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "platform/rx/rx.h"
#include "platform/rx/test_recorder.h"

namespace Rx {
namespace {

using Testing::Collect;
using Testing::Events;
using Testing::Recorder;

// One member of the subject family behind a common face.
struct Hot {
    // Holds the subject with its type erased, so one Hot can carry any member of the family. The
    // subject lives at least as long as the Hot does.
    std::shared_ptr<void> owner;
    Observable<int> stream;
    std::function<void(int)> publish;
    // Empty for the property, which MakeProperty gives no way to end. Calling an empty
    // std::function throws std::bad_function_call, so a property row must leave endBefore false.
    std::function<void()> complete;
};

template <class S, class... A>
Hot MakeHot(A... args) {
    auto s = std::make_shared<S>(args...);
    // Converting *s to Observable<int> copies out a subscribe-only view. The two lambdas each
    // share ownership of s, so publishing stays valid even on a copied Hot.
    return Hot{s, *s, [s](int v) { s->OnNext(v); }, [s] { s->OnCompleted(); }};
}

// Starts at 0, a value the table never expects to see, so a property that failed to store a set
// would show up as "0".
Hot MakeProperty() {
    auto p = std::make_shared<ReactiveProperty<int>>(0);
    return Hot{p, *p, [p](int v) { p->SetValue(v); }, nullptr};
}

struct LateCase {
    const char* name;
    std::function<Hot()> make;
    std::vector<int> before;
    bool endBefore;
    Events late;  // what a subscriber arriving afterwards gets at once
};

class LateSubscriber : public ::testing::TestWithParam<LateCase> {};

// The order matters: values first, then the optional end, and only then the subscriber. Collect
// records what arrives during the Subscribe call itself, so the result is exactly what the subject
// had kept.
TEST_P(LateSubscriber, GetsWhatItsKindKeeps) {
    const auto& c = GetParam();
    Hot hot = c.make();
    for (int v : c.before)
        hot.publish(v);
    if (c.endBefore) hot.complete();
    EXPECT_EQ(Collect(hot.stream), c.late);
}

// The rows differ in what is kept. After 1, 2 and an end, a ReplaySubject still gives "2" before
// "C", while an ended BehaviorSubject gives "C" alone. The default replay size is one. With size
// 2, the values 1, 2, 3 leave "2", "3", oldest first.
INSTANTIATE_TEST_SUITE_P(
    Table, LateSubscriber,
    ::testing::Values(
        LateCase{"SubjectKeepsNothing", [] { return MakeHot<Subject<int>>(); }, {1, 2}, false, {}},
        LateCase{"SubjectGivesItsEnd", [] { return MakeHot<Subject<int>>(); }, {1}, true, {"C"}},
        LateCase{"BehaviorGivesInitialValue",
                 [] { return MakeHot<BehaviorSubject<int>>(7); },
                 {},
                 false,
                 {"7"}},
        LateCase{"BehaviorGivesLatest",
                 [] { return MakeHot<BehaviorSubject<int>>(7); },
                 {1, 2},
                 false,
                 {"2"}},
        LateCase{"BehaviorAfterEndGivesOnlyTheEnd",
                 [] { return MakeHot<BehaviorSubject<int>>(7); },
                 {1},
                 true,
                 {"C"}},
        LateCase{
            "ReplayOneStartsEmpty", [] { return MakeHot<ReplaySubject<int>>(); }, {}, false, {}},
        LateCase{"ReplayOneGivesLatest",
                 [] { return MakeHot<ReplaySubject<int>>(); },
                 {1, 2},
                 false,
                 {"2"}},
        LateCase{"ReplayAfterEndGivesValuesThenEnd",
                 [] { return MakeHot<ReplaySubject<int>>(); },
                 {1, 2},
                 true,
                 {"2", "C"}},
        LateCase{"ReplayTwo",
                 [] { return MakeHot<ReplaySubject<int>>(size_t(2)); },
                 {1, 2, 3},
                 false,
                 {"2", "3"}},
        LateCase{"PropertyGivesCurrentValue", MakeProperty, {1, 2}, false, {"2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The late recorder joins between 1 and 2, so it misses "1". The calls after OnCompleted must
// change nothing: neither the 3 nor the error may show up behind "C", and the end also releases
// both observers.
TEST(Subject, DeliversOnlyToCurrentSubscribersAndNothingAfterTheEnd) {
    Subject<int> s;
    Recorder<int> early, late;
    early.SubscribeTo(s);
    s.OnNext(1);
    late.SubscribeTo(s);
    s.OnNext(2);
    s.OnCompleted();
    s.OnNext(3);
    s.OnError(std::make_exception_ptr(std::runtime_error("late")));
    EXPECT_EQ(early.events(), (Events{"1", "2", "C"}));
    EXPECT_EQ(late.events(), (Events{"2", "C"}));
    EXPECT_FALSE(s.HasObservers());
}

// A value goes to the observers present when its dispatch began. The recorder joins while 1 is
// being delivered, so its first value is 2.
TEST(Subject, SubscriberAddedDuringDispatchHearsFromTheNextValue) {
    Subject<int> s;
    Recorder<int> added;
    bool once = false;
    // The returned Disposable is dropped, yet this handler goes on receiving: dropping one does
    // not unsubscribe. The flag keeps value 2 from subscribing the recorder a second time.
    s.Subscribe([&](int) {
        if (!once) {
            once = true;
            added.SubscribeTo(s);
        }
    });
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(added.events(), (Events{"2"}));
}

// The recorders sit on both sides of the two throwing observers, so "1" in both shows that
// dispatch ran to the end before the exception left OnNext.
TEST(Subject, ThrowingObserverDoesNotStopTheOthersAndTheFirstErrorReachesThePublisher) {
    Subject<int> s;
    Recorder<int> before, after;
    before.SubscribeTo(s);
    s.Subscribe([](int) { throw std::runtime_error("first"); });
    s.Subscribe([](int) { throw std::logic_error("second"); });
    after.SubscribeTo(s);
    try {
        s.OnNext(1);
        // Reached only if OnNext swallowed both exceptions. Had the second one come out instead,
        // the handler below would not match, since logic_error is not a runtime_error, and the
        // test would fail on the uncaught exception.
        ADD_FAILURE() << "expected the observer's exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    EXPECT_EQ(before.events(), (Events{"1"}));
    EXPECT_EQ(after.events(), (Events{"1"}));
}

// Two things are checked: the owner's end frees the observer chains, and it sends them no "C". The
// view is declared outside the inner block so that it survives the subject.
TEST(Subject, OwnerDestructionLetsObserversGoWithoutAnEnd) {
    Recorder<int> r;
    std::weak_ptr<int> watch;
    Observable<int> view;
    {
        BehaviorSubject<int> s(5);
        view = s;
        auto token = std::make_shared<int>(0);
        watch = token;
        // The lambda's copy of the token lives as long as this subscription. Once the block ends
        // and the local token is gone, an expired watch proves that the chain was destroyed,
        // although the view still holds the subject's state.
        s.Select([token](int x) { return x; }).Subscribe();
        r.SubscribeTo(s);
    }
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(r.events(), (Events{"5"}));
    // A view that outlives its owner still gives the stored value, then nothing.
    EXPECT_EQ(Collect(view), (Events{"5"}));
}

// Return gives its value and completes during Subscribe, so both the 4 and the end pass through
// the observer into s before the check.
TEST(Subject, AsObserverPublishesFromAnotherStream) {
    Subject<int> s;
    Recorder<int> r;
    r.SubscribeTo(s);
    Return(4).Subscribe(s.AsObserver());
    EXPECT_EQ(r.events(), (Events{"4", "C"}));
}

TEST(BehaviorSubject, ValueIsTheLatest) {
    BehaviorSubject<std::string> s("a");
    EXPECT_EQ(s.Value(), "a");
    s.OnNext("b");
    EXPECT_EQ(s.Value(), "b");
}

// ---- reactive properties

struct SetCase {
    const char* name;
    std::vector<std::pair<int, bool>> sets;  // value, forced
    Events seen;                             // by a subscriber from the start
};

class PropertySet : public ::testing::TestWithParam<SetCase> {};

// Both recorders join before any set and receive the initial 1 at once, so each expected list
// starts with "1". The read-only view must report the same events as the property itself, forced
// repeats included.
TEST_P(PropertySet, NotifiesChangesAndForcedSets) {
    ReactiveProperty<int> p(1);
    Recorder<int> direct, view;
    direct.SubscribeTo(p);
    view.SubscribeTo(p.AsReadOnly());
    for (auto [v, forced] : GetParam().sets) {
        if (forced)
            p.SetValueAndForceNotify(v);
        else
            p.SetValue(v);
    }
    EXPECT_EQ(direct.events(), GetParam().seen);
    EXPECT_EQ(view.events(), GetParam().seen);
}

// A set is compared with the current value, not with the initial one. In the first row, 1 equals
// the start and is skipped, 2 notifies, and the second 2 is skipped. In the last row, 2 and then 1
// are both changes, so 1 appears again.
INSTANTIATE_TEST_SUITE_P(
    Table, PropertySet,
    ::testing::Values(
        SetCase{"EqualValueIsNotRepeated", {{1, false}, {2, false}, {2, false}}, {"1", "2"}},
        SetCase{"ForcedSetRepeats", {{1, true}, {1, true}}, {"1", "1", "1"}},
        SetCase{"ChangeBackNotifies", {{2, false}, {1, false}}, {"1", "2", "1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReactiveProperty, ValueOfTheOwnerAndItsView) {
    ReactiveProperty<std::string> p;
    // The view reads through to the property's state: it shows "he" after the set below, though it
    // was made earlier.
    auto view = p.AsReadOnly();
    EXPECT_EQ(view.Value(), "");
    p.SetValue("he");
    EXPECT_EQ(p.Value(), "he");
    EXPECT_EQ(view.Value(), "he");

    // A default-made view is attached to no property. Reading it gives a default int rather than
    // failing, but subscribing to it ends at once with an error.
    ReadOnlyReactiveProperty<int> unset;
    EXPECT_FALSE(unset.HasValue());
    EXPECT_EQ(unset.Value(), 0);
    EXPECT_EQ(Collect(unset.AsObservable()), (Events{"E:Rx: subscribed to an empty Observable"}));
}

// Record has no operator==, so the property cannot tell a repeat from a change and has to notify.
// The two calls are the initial value at subscription and the set with equal contents.
TEST(ReactiveProperty, TypeWithoutEqualityAlwaysNotifies) {
    struct Record {
        int id;
    };
    ReactiveProperty<Record> p(Record{1});
    int calls = 0;
    p.Subscribe([&](const Record&) { ++calls; });
    p.SetValue(Record{1});
    EXPECT_EQ(calls, 2);
}

// The BehaviorSubject gives its false while the property is being made, which is why HasValue is
// true straight away.
TEST(ReadOnlyReactiveProperty, FedByAStreamHoldsReplaysAndSkipsRepeats) {
    BehaviorSubject<bool> flag(false);
    auto prop = flag.AsObservable().ToReadOnlyReactiveProperty();
    EXPECT_TRUE(prop.HasValue());
    EXPECT_FALSE(prop.Value());
    Recorder<bool> r;
    r.SubscribeTo(prop);
    flag.OnNext(false);
    flag.OnNext(true);
    flag.OnNext(true);
    // Of the values false, false, true, true, the property passes one of each. Booleans are
    // recorded as "0" and "1".
    EXPECT_EQ(r.events(), (Events{"0", "1"}));
    EXPECT_EQ(Collect(prop.AsObservable()), (Events{"1"}));
}

// The property's subscription to its source is shared by what is built from it. The local prop
// dies with the block, but derived still needs the feed.
TEST(ReadOnlyReactiveProperty, FeedLastsAsLongAsAnyCopyOrStreamMadeFromIt) {
    Subject<int> source;
    Observable<int> derived;
    {
        auto prop = source.ToReadOnlyReactiveProperty(0);
        derived = prop.Select([](int x) { return x; });
        EXPECT_TRUE(source.HasObservers());
    }
    EXPECT_TRUE(source.HasObservers());
    // Drops the last stream that held the feed, which must unsubscribe from source at once.
    derived = Observable<int>();
    EXPECT_FALSE(source.HasObservers());
}

// With no initial value given, Value() falls back to a default int while HasValue() is false, and
// that 0 must not be sent to subscribers: the first event is the real 3.
TEST(ReadOnlyReactiveProperty, WithoutAValueYetGivesNothingToSubscribers) {
    Subject<int> source;
    auto prop = source.ToReadOnlyReactiveProperty();
    EXPECT_FALSE(prop.HasValue());
    EXPECT_EQ(prop.Value(), 0);
    Recorder<int> r;
    r.SubscribeTo(prop);
    source.OnNext(3);
    EXPECT_EQ(r.events(), (Events{"3"}));
}

// ---- several threads at once

// Two halves that a torn copy would tell apart.
struct Stamp {
    int thread = -1;
    int64_t seq = -1;
    // A default Stamp is not whole: its check is 1, while thread -1 and seq -1 would call for
    // 1000000. A stamp delivered without ever being filled in therefore counts as torn.
    int64_t check = 1;  // always -(thread * 1'000'000 + seq) - 1 when whole
    // For example, thread 2 and seq 5 give check -2000006. Keeping seq below 1'000'000 makes the
    // sum different for each pair, so a mix of two stamps fails Whole().
    static Stamp Make(int t, int64_t s) { return Stamp{t, s, -(t * 1'000'000 + s) - 1}; }
    bool Whole() const { return check == -(thread * 1'000'000 + seq) - 1; }
    // ReactiveProperty needs this equality to compare stamps. Without it, each set would notify
    // unconditionally and the comparison would go untested.
    bool operator==(const Stamp&) const = default;
};

// Checks what one subscriber saw: every value whole, the first one at once,
// and each publisher's values in the order it published them.
class StampChecker {
  public:
    // The first stamp from a thread just sets its mark. Each later one must have a higher seq, so
    // a repeated stamp counts as out of order too. Gaps are not noticed here; the exact count in
    // RunPublishersAndSubscribers covers those.
    void See(const Stamp& s) {
        std::lock_guard lock(_mutex);
        ++_count;
        if (!s.Whole()) ++_torn;
        if (s.thread >= 0) {
            auto [it, first] = _last.try_emplace(s.thread, s.seq);
            if (!first) {
                if (s.seq <= it->second) ++_outOfOrder;
                it->second = s.seq;
            }
        }
    }
    int count() const {
        std::lock_guard lock(_mutex);
        return _count;
    }
    int torn() const { return _torn; }
    int outOfOrder() const { return _outOfOrder; }

  private:
    // See runs on whichever thread is publishing, so the counters and the map change only under
    // this lock.
    mutable std::mutex _mutex;
    int _count = 0, _torn = 0, _outOfOrder = 0;
    std::map<int, int64_t> _last;
};

// The owner must already hold a value, because each new subscriber is expected to get one inside
// Subscribe. The steady subscription refers to a local and is not disposed, so nothing may be
// published on the owner after this returns.
template <class Owner, class Publish>
void RunPublishersAndSubscribers(Owner& owner, Publish publish, bool countsExactly) {
    constexpr int kPublishers = 8;
    constexpr int kPerPublisher = 2000;
    constexpr int kSubscribers = 3;
    StampChecker steady;
    owner.Subscribe([&](const Stamp& s) { steady.See(s); });

    std::atomic<bool> stop{false};
    std::atomic<int> subscriptions{0}, badFirst{0}, problems{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kSubscribers; ++t) {
        threads.emplace_back([&] {
            while (!stop.load()) {
                // The handler shares ownership of its checker, so what it writes to lives as long
                // as the handler itself.
                auto checker = std::make_shared<StampChecker>();
                auto d = owner.Subscribe([checker](const Stamp& s) { checker->See(s); });
                // Checked before Dispose and with no waiting: the stored value has to arrive
                // during Subscribe, even while eight publishers are busy.
                if (checker->count() < 1) badFirst.fetch_add(1);
                d.Dispose();
                if (checker->torn() || checker->outOfOrder()) problems.fetch_add(1);
                subscriptions.fetch_add(1);
            }
        });
    }
    std::vector<std::thread> publishers;
    for (int t = 0; t < kPublishers; ++t) {
        publishers.emplace_back([&, t] {
            for (int64_t i = 0; i < kPerPublisher; ++i)
                publish(Stamp::Make(t, i));
        });
    }
    // Publishers are joined first, so that subscribing and disposing go on through the whole
    // publishing phase. The flag must then be set before the other join, since those threads loop
    // until they see it.
    for (auto& p : publishers)
        p.join();
    stop.store(true);
    for (auto& t : threads)
        t.join();

    // Guards the zero checks below, which would pass without meaning if no subscriber had ever
    // run.
    EXPECT_GT(subscriptions.load(), 0);
    EXPECT_EQ(badFirst.load(), 0) << "a new subscriber did not get the stored value first";
    EXPECT_EQ(problems.load(), 0) << "a subscriber saw a torn or reordered value";
    EXPECT_EQ(steady.torn(), 0);
    EXPECT_EQ(steady.outOfOrder(), 0);
    if (countsExactly) {
        // The stored stamp plus 8 * 2000 published ones makes 16001; a lost or doubled delivery
        // changes the count.
        EXPECT_EQ(steady.count(), 1 + kPublishers * kPerPublisher);
    }
}

TEST(SubjectThreads, BehaviorSubjectTakesConcurrentPublishesAndSubscribes) {
    // Thread 99 lies outside the publishers' 0 to 7. With thread 0 and seq 0 here, publisher 0's
    // first stamp would look like a repeat and count as out of order.
    BehaviorSubject<Stamp> s(Stamp::Make(99, 0));
    RunPublishersAndSubscribers(
        s, [&](const Stamp& v) { s.OnNext(v); }, true);
    EXPECT_TRUE(s.Value().Whole());
}

TEST(SubjectThreads, ReactivePropertyTakesConcurrentSetsAndSubscribes) {
    ReactiveProperty<Stamp> p(Stamp::Make(99, 0));
    // Every stamp differs from the one before, so every set notifies.
    RunPublishersAndSubscribers(
        p, [&](const Stamp& v) { p.SetValue(v); }, true);
}

TEST(SubjectThreads, ReplaySubjectTakesConcurrentPublishesAndSubscribes) {
    ReplaySubject<Stamp> s;
    // A ReplaySubject starts empty, so it needs this value before the helper's check of first
    // values can hold. It keeps one value by default, which gives the steady subscriber the single
    // extra delivery it counts.
    s.OnNext(Stamp::Make(99, 0));
    RunPublishersAndSubscribers(
        s, [&](const Stamp& v) { s.OnNext(v); }, true);
}

// Each value is 1, so the sum counts deliveries: 4 subscribers * 8 threads * 5000 values = 160000.
// The total must hold while another thread keeps changing the list of observers.
TEST(SubjectThreads, SubjectDeliversEachValueOnceToEachSubscriber) {
    Subject<int> s;
    constexpr int kThreads = 8, kEach = 5000;
    std::atomic<int> sum{0};
    std::vector<Disposable> subs;
    for (int i = 0; i < 4; ++i)
        subs.push_back(s.Subscribe([&](int v) { sum.fetch_add(v); }));
    std::atomic<bool> stop{false};
    // These short-lived observers add nothing to the sum. They are there to make subscribing and
    // disposing overlap with dispatch.
    std::thread churn([&] {
        while (!stop.load())
            s.Subscribe([](int) {}).Dispose();
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i)
                s.OnNext(1);
        });
    for (auto& t : threads)
        t.join();
    stop.store(true);
    churn.join();
    EXPECT_EQ(sum.load(), 4 * kThreads * kEach);
}

}  // namespace
}  // namespace Rx
