/*
 * Pins down how argument lists and JNI signature text map to each other. One group of tests builds
 * signatures from typed values and parses them back into parameter and result descriptors. Another
 * checks which values and results are accepted for a given descriptor, and the rest cover
 * class-name spelling and the refusal of null primitives.
 */
#include "platform/java/signature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/java/value.h"

namespace Java {
namespace {

TEST(Signature, IsWrittenFromEachValueTypeInOrder) {
    const std::vector<Value> args{
        true,
        int8_t{1},
        char16_t{u'x'},
        int16_t{2},
        int32_t{3},
        int64_t{4},
        1.5f,
        2.5,
        "text",
        std::vector<std::string>{"a"},
        nullptr,
        Value::Null(Type::String),
        Value::Null(Type::Object, "com.tavrinex.orvalapp.feature.game.velo.bridge.api.VeloApi")};
    // A bare nullptr is written as java.lang.Object, while a null declared as String or as a class
    // keeps that type in the text. The result descriptor is passed separately because the
    // arguments say nothing about it.
    EXPECT_EQ(MakeSignature(args, "V"),
              "(ZBCSIJFDLjava/lang/String;[Ljava/lang/String;Ljava/lang/Object;Ljava/lang/"
              "String;Lcom/tavrinex/orvalapp/feature/game/velo/bridge/api/VeloApi;)V");
}

TEST(Signature, ParsesWellFormedTexts) {
    auto sig = ParseSignature("(IJLjava/lang/String;[[ZLcom/a/B;)[Ljava/lang/String;");
    ASSERT_TRUE(sig);
    EXPECT_EQ(sig->parameters,
              (std::vector<std::string>{"I", "J", "Ljava/lang/String;", "[[Z", "Lcom/a/B;"}));
    EXPECT_EQ(sig->result, "[Ljava/lang/String;");
    EXPECT_EQ(sig->ParameterText(), "(IJLjava/lang/String;[[ZLcom/a/B;)");
    ASSERT_TRUE(ParseSignature("()V"));
    EXPECT_TRUE(ParseSignature("()V")->parameters.empty());
}

TEST(Signature, RejectsMalformedTexts) {
    // Besides missing parentheses and results, the list covers void as a parameter, an array
    // without an element type, dotted class names and empty path segments such as the one in com
    // "a//b".
    for (const char* text :
         {"", "V", "()", "(V)V", "(I", "I)V", "()VV", "(Ljava/lang/String)V", "(L;)V",
          "(Ljava.lang.String;)V", "(X)V", "([)V", "()[V", "(L/a;)V", "(La//b;)V"}) {
        EXPECT_FALSE(ParseSignature(text)) << text;
    }
}

TEST(Signature, ValuesFitTheirDescriptorsOnly) {
    struct Case {
        Value value;
        const char* descriptor;
        bool fits;
    };
    // Null references fit a reference descriptor even when the declared classes differ, but not a
    // primitive one. Numbers are neither widened nor boxed: an int fits I, not J or
    // java.lang.Object.
    const std::vector<Case> cases{
        {int32_t{1}, "I", true},
        {int32_t{1}, "J", false},
        {int64_t{1}, "I", false},
        {true, "Z", true},
        {"s", "Ljava/lang/String;", true},
        {"s", "Ljava/lang/Object;", true},
        {"s", "Lcom/a/B;", false},
        {Value::Null(Type::String), "Lcom/a/B;", true},
        {nullptr, "Ljava/lang/String;", true},
        {nullptr, "I", false},
        {std::vector<std::string>{}, "[Ljava/lang/String;", true},
        {std::vector<std::string>{}, "Ljava/lang/String;", false},
        {Value::Null(Type::Object, "com.a.B"), "Lcom/x/Y;", true},
        {int32_t{1}, "Ljava/lang/Object;", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fits(c.value, c.descriptor), c.fits) << c.value.ToString() << " " << c.descriptor;
}

TEST(Signature, AnyObjectResultMatchesAMethodReturningAReference) {
    EXPECT_TRUE(ResultMatches("Ljava/lang/Object;", "Lcom/a/Host;"));
    EXPECT_TRUE(ResultMatches("Ljava/lang/Object;", "[Ljava/lang/String;"));
    EXPECT_TRUE(ResultMatches("I", "I"));
    EXPECT_FALSE(ResultMatches("Ljava/lang/Object;", "I"));
    // The match works in one direction: java.lang.Object as the wanted result accepts a reference,
    // but a specific class does not accept java.lang.Object.
    EXPECT_FALSE(ResultMatches("Lcom/a/Host;", "Ljava/lang/Object;"));
    EXPECT_FALSE(ResultMatches("J", "I"));
}

TEST(Signature, ClassNamesConvertBetweenDottedAndDescriptorForms) {
    EXPECT_EQ(ClassDescriptor("com.a.B"), "Lcom/a/B;");
    EXPECT_EQ(ClassDescriptor("com/a/B"), "Lcom/a/B;");
    EXPECT_EQ(DottedName("com/a/B"), "com.a.B");
}

TEST(Value, NullOfAPrimitiveIsRefused) {
    EXPECT_THROW(Value::Null(Type::Int), std::invalid_argument);
}

}  // namespace
}  // namespace Java
