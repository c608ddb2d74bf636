/*
 * Calls a small Counter class by method name through VeloApplicationProxy and checks results, side
 * effects and errors. Counter declares its callable methods in a MethodTable; the proxy hands each
 * call to that table, with the instance for Call and a null one for StaticCall. The fixture shares
 * the counter with the proxy, so tests can look at the state a call left behind.
 */
#include "host_link/generic/velo_application_proxy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host_link/generic/generic_errors.h"
#include "host_link/generic/method_table.h"

namespace Mirelo::Generic {
namespace {

class Counter {
  public:
    int32_t Add(int32_t amount) { return value += amount; }
    std::string Describe(const std::string& prefix) const { return prefix + std::to_string(value); }
    void Reset() { value = 0; }
    void Fail() { throw std::out_of_range("counter broke"); }
    static int32_t Version() { return 3; }

    // Built once on first use and then shared. The table's name is the prefix in error texts such
    // as "Counter.Nope". Rename has no member function behind it: a lambda that takes the instance
    // first is accepted too.
    static const MethodTable<Counter>& CallableMethods() {
        static const auto table =
            MethodTable<Counter>("Counter")
                .Add("Add", &Counter::Add)
                .Add("Describe", &Counter::Describe)
                .Add("Reset", &Counter::Reset)
                .Add("Fail", &Counter::Fail)
                .Add("Rename", [](Counter& self, std::string name) { self.name = std::move(name); })
                .AddStatic("Version", &Counter::Version);
        return table;
    }

    int32_t value = 0;
    std::string name;
};

struct Proxy : ::testing::Test {
    std::shared_ptr<Counter> counter = std::make_shared<Counter>();
    VeloApplicationProxy<Counter> proxy{counter};
    ICallable& calls = proxy;

    // The what() of the exception a call throws as E; fails when it throws none.
    template <class E>
    std::string ErrorOf(const std::function<void()>& call) {
        // Only E is caught; an exception of another type leaves the helper and fails the test by
        // itself.
        try {
            call();
        } catch (const E& e) {
            return e.what();
        }
        ADD_FAILURE() << "no exception of the expected type";
        return {};
    }
};

TEST_F(Proxy, CallsRunTheNamedMethodOnTheInstanceWithItsParameters) {
    // The calls build on one another: 0 + 5 gives 5, 5 - 2 gives 3, and Describe then reads "value
    // 3". Its argument is given as a const char* and is still accepted for the std::string
    // parameter.
    EXPECT_EQ(calls.Call<int32_t>("Add", {int32_t{5}}), 5);
    EXPECT_EQ(calls.Call<int32_t>("Add", {int32_t{-2}}), 3);
    EXPECT_EQ(calls.Call<std::string>("Describe", {"value "}), "value 3");
    calls.Call("Rename", {std::string("keys")});
    EXPECT_EQ(counter->name, "keys");
    calls.Call("Reset", {});
    EXPECT_EQ(counter->value, 0);
    // A static method answers both forms.
    EXPECT_EQ(calls.StaticCall<int32_t>("Version", {}), 3);
    EXPECT_EQ(calls.Call<int32_t>("Version", {}), 3);
}

TEST_F(Proxy, ResultsReadAsTheAskedTypeOrFailAsAnInvalidCast) {
    // No result stays none where the asked type can be empty.
    EXPECT_EQ(calls.Call<std::optional<int32_t>>("Reset", {}), std::nullopt);
    EXPECT_EQ(calls.Call<std::optional<int32_t>>("Add", {int32_t{4}}), 4);
    EXPECT_FALSE(calls.Call<std::any>("Reset", {}).has_value());

    // Reset has just put the value back to 0, so the 1 checked below shows that Add took effect
    // although reading its int32_t as int64_t failed.
    EXPECT_EQ(ErrorOf<InvalidCastException>([&] { calls.Call<int64_t>("Add", {int32_t{1}}); }),
              "Unable to cast object of type 'int32_t' to type 'int64_t'.");
    // The method ran before its result was read.
    EXPECT_EQ(counter->value, 1);
    EXPECT_EQ(ErrorOf<InvalidCastException>([&] { calls.Call<std::string>("Reset", {}); }),
              "Unable to cast object of type 'void' to type 'std::string'.");
}

TEST_F(Proxy, CallErrorsNameWhatWentWrong) {
    EXPECT_EQ(ErrorOf<MissingMethodException>([&] { calls.Call("Nope", {}); }),
              "Method not found: Counter.Nope");
    EXPECT_EQ(ErrorOf<TargetException>([&] { calls.StaticCall("Reset", {}); }),
              "Non-static method requires a target: Counter.Reset");
    // Parameter count and types are checked before the method runs, so the value is still 0 at the
    // end; 2.5 is not rounded to fit int32_t.
    EXPECT_EQ(ErrorOf<std::invalid_argument>([&] { calls.Call("Add", {}); }),
              "Parameter count mismatch: Counter.Add takes 1, got 0");
    EXPECT_EQ(ErrorOf<std::invalid_argument>([&] { calls.Call("Add", {2.5}); }),
              "Object of type 'double' cannot be converted to type 'int32_t'.");
    EXPECT_EQ(counter->value, 0);
}

TEST_F(Proxy, AnExceptionOfTheMethodArrivesWrappedWithTheOriginalInside) {
    try {
        calls.Call("Fail", {});
        ADD_FAILURE() << "no exception";
    } catch (const TargetInvocationException& e) {
        // Fatal when empty, because std::rethrow_exception must not be given a null exception_ptr.
        ASSERT_TRUE(e.InnerException());
        EXPECT_THROW(std::rethrow_exception(e.InnerException()), std::out_of_range);
    }
}

TEST_F(Proxy, WithoutAnInstanceOnlyStaticMethodsAnswer) {
    VeloApplicationProxy<Counter> empty{nullptr};
    EXPECT_EQ(empty.StaticCall<int32_t>("Version", {}), 3);
    EXPECT_EQ(empty.Call<int32_t>("Version", {}), 3);
    EXPECT_THROW(empty.Call<int32_t>("Add", {int32_t{1}}), TargetException);
}

TEST(MethodTable, ANameDeclaredTwiceIsRefused) {
    MethodTable<Counter> table("Counter");
    table.Add("Add", &Counter::Add);
    // The name alone is the key: a different callable under "Add" is refused, not stored as an
    // overload.
    EXPECT_THROW(table.Add("Add", [](Counter& c, int32_t) { return c.value; }),
                 std::invalid_argument);
}

}  // namespace
}  // namespace Mirelo::Generic
