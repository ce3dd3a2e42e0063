/*
 * Fixes the exact behaviour of the text and comparison helpers through tables of inputs and
 * expected results. Two ways of cutting text are set side by side: the tokenizer skips empty
 * pieces, while ZUNOSplitString keeps them. The remaining tests cover UTF-8 decoding, tolerant
 * comparison of doubles, combining of result codes and string hashing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "ZUNONumFormatter.h"
#include "ZUNOResult.h"
#include "ZUNOString.h"
#include "Zk_Func.h"

TEST(StringTokenizer, RunsOfDelimitersGiveNoEmptyTokens) {
  struct Case { const char* text; std::vector<std::string> tokens; } cases[] = {
      {"Version 9.5 JT", {"Version", "9.5", "JT"}},
      {"Version  10.0   JT ", {"Version", "10.0", "JT"}},
      {"  lead", {"lead"}},
      {"", {}},
      {"   ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ZUNOStringTokenizer t(ZUNOString(c.text), ZUNOString(" "));
    ASSERT_EQ(t.CountTokens(), static_cast<int>(c.tokens.size()));
    for (size_t i = 0; i < c.tokens.size(); ++i) {
      ZUNOString tok("unchanged");
      EXPECT_EQ(t.GetToken(static_cast<int>(i), tok), 0u);
      EXPECT_EQ(tok.toUTF8(), c.tokens[i]);
    }
    ZUNOString out("unchanged");
    // Valid indexes run from 0 to the count less one. One past the end and -1 both give
    // kNoSuchToken and leave the output as it was.
    EXPECT_EQ(t.GetToken(static_cast<int>(c.tokens.size()), out), ZUNOStringTokenizer::kNoSuchToken);
    EXPECT_EQ(t.GetToken(-1, out), ZUNOStringTokenizer::kNoSuchToken);
    EXPECT_EQ(out.toUTF8(), "unchanged");
  }
}

TEST(StringTokenizer, GetTokenDoesNotMoveNextToken) {
  ZUNOStringTokenizer t(ZUNOString("a b"), ZUNOString(" "));
  ZUNOString tok;
  // Reading by index takes "b" without moving the cursor, so NextToken still starts at "a".
  t.GetToken(1, tok);
  EXPECT_EQ(t.NextToken().toUTF8(), "a");
}

TEST(StringSplit, EveryPieceBetweenDelimiterTextsEmptyOnesIncluded) {
  // A two-character delimiter is matched whole: the 'n' of "Min" and a lone
  // backslash cut nothing, unlike the tokenizer's any-character split.
  struct Case { const char* text; const char* delimiter; std::vector<std::string> pieces; } cases[] = {
      {R"(a\nb)", R"(\n)", {"a", "b"}},
      {R"(Min\n\nMAX)", R"(\n)", {"Min", "", "MAX"}},
      {R"(\na\n)", R"(\n)", {"", "a", ""}},
      {R"(a\b n)", R"(\n)", {R"(a\b n)"}},
      {R"(\w\w)", R"(\w)", {"", "", ""}},
      {"", R"(\n)", {""}},
      {"abc", "", {"abc"}},
      {"aaa", "aa", {"", "a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Matches are taken from the left and do not overlap: in "aaa" cut by "aa" the first match
    // leaves an empty piece before it and "a" after it. The result holds at least one piece, even
    // for empty text, and an empty delimiter cuts nothing.
    std::vector<ZUNOString> pieces = ZUNOSplitString(ZUNOString(c.text), ZUNOString(c.delimiter));
    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(pieces[i].toUTF8(), c.pieces[i]) << i;
  }
}

TEST(StringFromUTF8, InvalidBytesBecomeReplacementCharacters) {
  // Some literals are split in two, as in "\xFF" "b", because the letter is also a hex digit and
  // would otherwise be read as part of the escape. A broken sequence gives one replacement
  // character for the bytes consumed together, such as the four bytes beyond U+10FFFF.
  struct Case { const char* bytes; std::u16string units; } cases[] = {
      {"a\xC3\xA9z", u"a\u00E9z"},        // valid two-byte sequence
      {"\xFF" "b", u"\uFFFDb"},           // impossible lead byte
      {"\x80" "c", u"\uFFFDc"},           // lone continuation byte
      {"\xE2\x82" "d", u"\uFFFDd"},       // sequence cut short: the next byte is kept
      {"\xF4\x90\x80\x80", u"\uFFFD"},    // beyond U+10FFFF
      {"\xE2", u"\uFFFD"},                // cut short by the end of the text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(ZUNOString::FromUTF8(c.bytes).units(), c.units);
  }
}

TEST(FuzzyCompare, ToleranceBoundsBothComparisons) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // lesseq holds when a is smaller or when equal holds, so 1.05 against 1.0 with tolerance 0.1
  // passes both although a is larger. NaN fails both, as it compares false with everything.
  struct Case { double a, b, tol; bool equal, lesseq; } cases[] = {
      {8.0, 8.0, Zk_Def::FuzzReal, true, true},
      {7.9, 8.0, Zk_Def::FuzzReal, false, true},
      {10.8, 10.7, Zk_Def::FuzzReal, false, false},
      {8.0 + 1e-13, 8.0, Zk_Def::FuzzReal, true, true},   // inside the fuzzy zero
      {8.0 + 1e-9, 8.0, Zk_Def::FuzzReal, false, false},  // outside it
      {1.05, 1.0, 0.1, true, true},
      {0.0, 0.0, 0.0, true, true},                         // zero tolerance is exact
      {1e-300, 0.0, 0.0, false, false},
      {nan, 1.0, Zk_Def::FuzzReal, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b << " tol " << c.tol);
    EXPECT_EQ(Zk_Func::equal(c.a, c.b, c.tol), c.equal);
    EXPECT_EQ(Zk_Func::lesseq(c.a, c.b, c.tol), c.lesseq);
  }
}

TEST(Result, CompleteSuccessOnlyForZero) {
  EXPECT_TRUE(ZUNOResult(0).IsCompleteSuccess());
  EXPECT_FALSE(ZUNOResult(0x1000014).IsCompleteSuccess());
  ZUNOResult r = 0;
  // This operator is not a bitwise AND: success combined with a failure takes the failure's code,
  // and the second failure then leaves 0x1000014 in place.
  r &= ZUNOResult(0x1000014);
  r &= ZUNOResult(0x1000001);
  EXPECT_EQ(r.GetCode(), 0x1000014u);
  EXPECT_FALSE(r.IsCompleteSuccess());
}

TEST(HostString, HashCodeOfBytesEqualsTheStringsHash) {
  // The two hashes must agree so that a lookup by raw bytes finds what was stored under a string;
  // the last entry tests bytes outside ASCII.
  const char* texts[] = {"", "a", "JT_Face12", "10DD10AB-2AC8-11D1-9B6B-0080C7BB5997", "\xE9t\xE9"};
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    EXPECT_EQ(ZUNOString::HashCodeOf(t, std::strlen(t)), ZUNOString(t).hashCode());
  }
}
