/*
 * Checks the UTF-8 and UTF-16 helpers with two tables, one of valid text converted both ways and
 * one of malformed bytes decoded to U+FFFD, followed by direct tests of surrogate handling.
 * Malformed input is tested in one direction, since replacement loses the original bytes.
 */
#include "platform/text/utf16.h"

#include <gtest/gtest.h>

namespace Text {
namespace {

struct RoundTrip {
    std::string utf8;
    std::u16string utf16;
};

class Utf16RoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(Utf16RoundTrip, ConvertsBothWays) {
    EXPECT_EQ(ToUtf16(GetParam().utf8), GetParam().utf16);
    EXPECT_EQ(ToUtf8(GetParam().utf16), GetParam().utf8);
}

// The samples cover UTF-8 lengths of one to four bytes, plus empty text.
INSTANTIATE_TEST_SUITE_P(
    Encodings, Utf16RoundTrip,
    ::testing::Values(RoundTrip{"", u""}, RoundTrip{"abc", u"abc"},
                      RoundTrip{"\xC3\xA9", u"\u00E9"},                        // two bytes
                      RoundTrip{"\xE0\xB8\x81\xE0\xB9\x88", u"\u0E01\u0E48"},  // three bytes
                      RoundTrip{"\xF0\x9F\x98\x80", u"\xD83D\xDE00"}));        // a surrogate pair

struct BadUtf8 {
    std::string utf8;
    std::u16string expected;
};

class Utf16BadInput : public ::testing::TestWithParam<BadUtf8> {};

TEST_P(Utf16BadInput, BecomesReplacementCharacters) {
    EXPECT_EQ(ToUtf16(GetParam().utf8), GetParam().expected);
}

// Expected strings hold one U+FFFD per bad byte: in E0 B8 the lead fails for lack of a third byte,
// then B8 fails as a stray continuation. The first literal is split because "\x80b" would be read
// as one hex escape.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf16BadInput,
    ::testing::Values(BadUtf8{"a\x80"
                              "b",
                              u"a\uFFFDb"},                            // stray continuation
                      BadUtf8{"a\xE0\xB8", u"a\uFFFD\uFFFD"},          // truncated at the end
                      BadUtf8{"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong slash
                      BadUtf8{"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
                      BadUtf8{"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}));  // > U+10FFFF

TEST(Utf16, LoneSurrogatesDecodeAsReplacement) {
    // The high surrogate is followed by a letter and the low one follows a letter, so neither can
    // pair up.
    const std::u16string s = {u'a', char16_t(0xD83D), u'b', char16_t(0xDE00)};
    EXPECT_EQ(ToUtf8(s),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    size_t length = 0;
    EXPECT_EQ(CodePointAt(s, 1, &length), U'\uFFFD');
    EXPECT_EQ(length, 1u);
}

TEST(Utf16, CodePointAtJoinsSurrogatePairs) {
    const std::u16string s = u"x\xD83D\xDE00";
    size_t length = 0;
    EXPECT_EQ(CodePointAt(s, 1, &length), U'\U0001F600');
    EXPECT_EQ(length, 2u);
    std::u16string out;
    AppendCodePoint(out, U'\U0001F600');
    // 0x110000 is the first value past the Unicode range.
    AppendCodePoint(out, 0x110000);
    EXPECT_EQ(out, u"\xD83D\xDE00\uFFFD");
}

}  // namespace
}  // namespace Text
