/*
 * Checks that a NativeDelegate<IScore> behaves like the object behind it. A call on the delegate
 * enters IScore::Proxy, which forwards it by name to the delegate's Invoke; that finds the name in
 * IScore::CallableMethods() and runs the virtual method on the held Score. The tests then read
 * Score's public fields to see what arrived.
 */
#include "host_link/generic/native_delegate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host_link/generic/generic_errors.h"

namespace Mirelo::Generic {
namespace {

class ScoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct IScore {
    virtual ~IScore() = default;
    virtual int32_t Add(int32_t points, const std::string& reason) = 0;
    virtual std::string Last() const = 0;
    virtual void Clear() = 0;

    static const MethodTable<IScore>& CallableMethods();
    class Proxy;
};

class IScore::Proxy : public IScore, public DispatchProxy {
  public:
    int32_t Add(int32_t points, const std::string& reason) override {
        // The name must match the table's entry, or the call ends in MissingMethodException. The
        // arguments travel as int32_t and std::string, the decayed types the table reads back.
        return Forward<int32_t>("Add", points, reason);
    }
    std::string Last() const override { return Forward<std::string>("Last"); }
    void Clear() override { Forward("Clear"); }
};

const MethodTable<IScore>& IScore::CallableMethods() {
    // Built once, on the first call. The pointers name pure virtual methods and dispatch
    // virtually, so one table serves a Score and a delegate alike.
    static const auto table = MethodTable<IScore>("IScore")
                                  .Add("Add", &IScore::Add)
                                  .Add("Last", &IScore::Last)
                                  .Add("Clear", &IScore::Clear);
    return table;
}

class Score : public IScore {
  public:
    int32_t Add(int32_t points, const std::string& reason) override {
        // Thrown before either field changes, so a refused call leaves total and reasons as they
        // were.
        if (points < 0) throw ScoreError("negative points: " + reason);
        total += points;
        reasons.push_back(reason);
        return total;
    }
    std::string Last() const override { return reasons.empty() ? "" : reasons.back(); }
    void Clear() override {
        total = 0;
        reasons.clear();
    }

    int32_t total = 0;
    std::vector<std::string> reasons;
};

TEST(NativeDelegate, CallsPassToTheInstanceWithTheirArgumentsAndResults) {
    auto score = std::make_shared<Score>();
    std::shared_ptr<IScore> delegate = NativeDelegate<IScore>::Create(score);
    ASSERT_NE(delegate.get(), score.get());

    EXPECT_EQ(delegate->Add(3, "task"), 3);
    EXPECT_EQ(delegate->Add(2, "great task"), 5);
    EXPECT_EQ(delegate->Last(), "great task");
    EXPECT_EQ(score->reasons, (std::vector<std::string>{"task", "great task"}));
    delegate->Clear();
    EXPECT_EQ(score->total, 0);
}

TEST(NativeDelegate, AnExceptionOfTheInstanceComesBackAsItWasThrown) {
    auto score = std::make_shared<Score>();
    std::shared_ptr<IScore> delegate = NativeDelegate<IScore>::Create(score);
    try {
        delegate->Add(-1, "cheat");
        ADD_FAILURE() << "no exception";
    } catch (const ScoreError& e) {
        EXPECT_STREQ(e.what(), "negative points: cheat");
    } catch (const TargetInvocationException&) {
        ADD_FAILURE() << "the wrapper reached the caller";
    }
    EXPECT_EQ(score->total, 0);
}

TEST(NativeDelegate, ADelegateOfADelegateStillReachesTheInstance) {
    auto score = std::make_shared<Score>();
    // Each level wraps the method's exception in its table and unwraps it in Invoke, so ScoreError
    // crosses both unchanged.
    auto outer = NativeDelegate<IScore>::Create(NativeDelegate<IScore>::Create(score));
    EXPECT_EQ(outer->Add(4, "nested"), 4);
    EXPECT_THROW(outer->Add(-4, "nested"), ScoreError);
}

TEST(NativeDelegate, KeepsItsInstanceAliveAndFailsWithoutOne) {
    std::weak_ptr<Score> watch;
    std::shared_ptr<IScore> delegate;
    {
        auto score = std::make_shared<Score>();
        watch = score;
        // Once the block ends, the delegate's shared_ptr is the only owner left.
        delegate = NativeDelegate<IScore>::Create(score);
    }
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(delegate->Add(1, "still here"), 1);

    // Create accepts null; the table refuses the call later, before any method runs, so
    // TargetException arrives unwrapped.
    auto empty = NativeDelegate<IScore>::Create(nullptr);
    EXPECT_THROW(empty->Clear(), TargetException);
}

}  // namespace
}  // namespace Mirelo::Generic
