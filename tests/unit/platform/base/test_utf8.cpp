// Decoding UTF-8 from native libraries and files: well-formed text comes
// through whole, and every ill-formed part becomes one U+FFFD, never a
// character it was not (an overlong "/" is not a slash).
#include <gtest/gtest.h>

#include <string>

#include "platform/base/strings.h"

namespace {

// Runs one table of byte strings through two checks. The parameterised test decodes each entry
// with FromUtf8 and compares the result with the expected text; the last test encodes that result
// again and checks that it is stable. A new row is therefore covered by both.
struct TUtf8Case {
  const char* Name;
  std::string Bytes;
  String Expected;
};

// The number of U+FFFD counts ill-formed parts, not characters. A sequence that is merely cut
// short is one part: E7 BA gives one replacement. Where the second byte can't follow the lead, as
// in C0 AF, each byte is replaced by itself. A byte that breaks a sequence is read afresh, so E7
// BA x C3 gives a replacement, the x and another replacement. The NUL row passes its length of 3,
// since a plain literal would end at the NUL.
const TUtf8Case Utf8Cases[] = {
    {"Ascii", "a/b", u"a/b"},
    {"TwoThreeAndFourBytes", "\xC3\xA9\xE7\xBA\xA2\xF0\x9F\x98\x80", u"é红\U0001F600"},
    {"LargestValues", "\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\u07FF\uFFFF\U0010FFFF"},
    {"SmallestOfEachLength", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", u"\u0080\u0800\U00010000"},
    {"OverlongSlashTwoBytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
    {"OverlongSlashThreeBytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    {"OverlongSlashFourBytes", "\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"OverlongLargestTwoByteValue", "\xC1\xBF", u"\uFFFD\uFFFD"},
    {"OverlongInThreeBytes", "\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD"},
    {"OverlongInFourBytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"HighSurrogateEncoded", "\xED\xA0\x80x", u"\uFFFD\uFFFD\uFFFDx"},
    {"LowSurrogateEncoded", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
    {"SurrogatePairEncodedSeparately", "\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"LastBeforeSurrogates", "\xED\x9F\xBF", u"\uD7FF"},
    {"FirstAfterSurrogates", "\xEE\x80\x80", u"\uE000"},
    {"BeyondU10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"LeadBytesF5ToFF", "\xF5\xF8\xFC\xFE\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"LoneContinuationBytes", "a\x80\xBFz", u"a\uFFFD\uFFFDz"},
    {"TruncatedSequenceIsOneReplacement", "\xE7\xBA", u"\uFFFD"},
    {"TruncatedFourByteSequenceIsOneReplacement", "\xF0\x9F\x98", u"\uFFFD"},
    {"BrokenSequenceLetsTheNextCharacterThrough", "\xE7\xBAx\xC3", u"\uFFFDx\uFFFD"},
    {"BrokenSequenceBeforeAValidOne", "\xE7\xC3\xA9", u"\uFFFDé"},
    {"NulIsKept", std::string("a\0b", 3), String(u"a\0b", 3)},
};

class Utf8Decoding : public ::testing::TestWithParam<TUtf8Case> {};

TEST_P(Utf8Decoding, GivesTheTextOrOneReplacementPerIllFormedPart) {
  EXPECT_EQ(FromUtf8(GetParam().Bytes), GetParam().Expected);
}

// Name becomes part of the test's name, so it must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Strings, Utf8Decoding, ::testing::ValuesIn(Utf8Cases),
                         [](const ::testing::TestParamInfo<TUtf8Case>& Info) { return std::string(Info.param.Name); });

TEST(Strings, DecodedTextEncodesBackToWellFormedUtf8) {
  // Whatever came in, what goes back out to a native library is well-formed.
  for (const TUtf8Case& Case : Utf8Cases) {
    const std::string Encoded = ToUtf8(FromUtf8(Case.Bytes));
    // Compared with Expected rather than with the input bytes, because an ill-formed input doesn't
    // come back as it was: its replacements are now encoded as real U+FFFD characters.
    EXPECT_EQ(FromUtf8(Encoded), Case.Expected) << Case.Name;
    EXPECT_EQ(ToUtf8(FromUtf8(Encoded)), Encoded) << Case.Name;
  }
}

}  // namespace
