// Host number texts (C form whatever the process locale), string prefix and
// suffix tests, and the 2D point value.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "ZUNONumFormatter.h"
#include "ZUNOPoint2D.h"
#include "ZUNOString.h"

namespace {

// A number and the exact text expected for it; the tables for six and for fifteen digits share
// this type.
struct FormatCase {
  double value;
  const char* text;
};
// The C "%g" form: six significant digits, no trailing zeros.
const FormatCase kFormatCases[] = {
    {0.25, "0.25"},      {1.5, "1.5"},       {9.9, "9.9"},           {0.5, "0.5"},
    {-2.0, "-2"},        {0.0, "0"},         {100000.0, "100000"},   {1000000.0, "1e+06"},
    {1.234567, "1.23457"}, {7.83064e-6, "7.83064e-06"}, {3.75871, "3.75871"}, {-0.125, "-0.125"},
};

// When parses is false, value is not used: the check then expects the caller's variable unchanged.
struct ParseCase {
  const char* text;
  bool parses;
  double value;
};
// Spaces around a number are accepted, but other leftover characters make the whole text fail, so
// 2.5x does not give 2.5. A comma is not a decimal point.
const ParseCase kParseCases[] = {
    {"1.5", true, 1.5}, {"-2", true, -2.0}, {"3e1", true, 30.0}, {" 0.25 ", true, 0.25},
    {"1,5", false, 0.0}, {"abc", false, 0.0}, {"", false, 0.0},  {"2.5x", false, 0.0},
};

// Kept apart from the tests so that the same tables can run in the default locale and again under
// one with a decimal comma.
void ExpectCForms() {
  const ZUNONumFormatter format("C");
  for (const FormatCase& c : kFormatCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format.FormatDouble(c.value).toUTF8(), c.text);
  }
  const ZUNOStrToNumFormatter parse("C");
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.text);
    // 42 appears nowhere in the table, so a variable that was written to cannot pass for an
    // untouched one.
    double v = 42.0;
    EXPECT_EQ(parse.FormatStrToDouble(ZUNOString(c.text), v), c.parses);
    EXPECT_EQ(v, c.parses ? c.value : 42.0);  // untouched when it does not parse
  }
}

// Switches LC_NUMERIC (and LC_ALL for good measure) to the first locale that
// exists and restores the previous one; empty when none is installed.
class ScopedLocale {
public:
  explicit ScopedLocale(std::initializer_list<const char*> names) {
    // The name is copied into a string at once, because a later setlocale call may overwrite the
    // text behind the returned pointer.
    if (const char* current = std::setlocale(LC_ALL, nullptr)) previous_ = current;
    // A setlocale call that fails changes nothing, so when no name is installed the locale stays
    // as it was and active_ stays empty.
    for (const char* name : names)
      if (std::setlocale(LC_ALL, name)) {
        active_ = name;
        break;
      }
  }
  // Restoring in the destructor also covers a test that leaves early through a skip or a failed
  // ASSERT; the locale belongs to the whole process.
  ~ScopedLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  const std::string& active() const { return active_; }

private:
  std::string previous_ = "C";
  std::string active_;
};

}  // namespace

TEST(NumberText, DoublesInTheCForm) { ExpectCForms(); }

TEST(NumberText, SpecialValues) {
  const ZUNONumFormatter format("C");
  EXPECT_EQ(format.FormatDouble(std::numeric_limits<double>::infinity()).toUTF8(), "inf");
  EXPECT_EQ(format.FormatInt(-5).toUTF8(), "-5");
  // The smallest 64-bit value has no positive counterpart, so code that negates first and then
  // prints the digits would overflow.
  EXPECT_EQ(format.FormatInt(INT64_MIN).toUTF8(), "-9223372036854775808");
}

// Significant digits (9) up to 15: what the dimension value texts use.
TEST(NumberText, FifteenSignificantDigits) {
  ZUNONumFormatter format("C");
  format.SetPrecision(ZUNONumFormatter::kSignificantDigits, 1, 15);
  // Fifteen digits hide the rounding noise of double: 0.1 + 0.2 is 0.30000000000000004 and prints
  // as 0.3. A NaN prints without a sign, though C libraries may write -nan for a negative one.
  const FormatCase cases[] = {
      {12.0, "12"},
      {12.000000000000002, "12"},  // 120 * 0.1
      {28.650000000000002, "28.65"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3.0, "0.333333333333333"},
      {123456789012.5, "123456789012.5"},
      {1e70, "1e+70"},
      {-1.7976931348623157e308, "-1.79769313486232e+308"},
      {4.9406564584124654e-324, "4.94065645841247e-324"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      {-std::numeric_limits<double>::quiet_NaN(), "nan"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format.FormatDouble(c.value).toUTF8(), c.text);
  }
  // A fresh formatter keeps the six-digit default.
  EXPECT_EQ(ZUNONumFormatter("C").FormatDouble(1.0 / 3.0).toUTF8(), "0.333333");
  // A large value also shows the exponent form, which stays the same with six digits.
  EXPECT_EQ(ZUNONumFormatter("C").FormatDouble(1e70).toUTF8(), "1e+70");
}

// Types and ranges the formatter does not know leave it as it was.
TEST(NumberText, PrecisionOutsideItsRangeChangesNothing) {
  // The accepted rows show 1 and 17 as usable limits and equal limits as valid. Refused are 0, 18,
  // a minimum above the maximum, and type 8; those rows fall back to six digits.
  struct Case {
    int type, minimum, maximum;
    const char* third;  // 1/3 afterwards
  } cases[] = {
      {9, 1, 17, "0.33333333333333331"}, {9, 3, 3, "0.333"}, {9, 1, 18, "0.333333"}, {9, 0, 15, "0.333333"},
      {9, 5, 4, "0.333333"},             {8, 1, 15, "0.333333"}, {9, 1, 0, "0.333333"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.minimum) + " " + std::to_string(c.maximum));
    // A new formatter for each row matters: a refused call keeps the previous setting, so a shared
    // one would show the digits of an earlier row.
    ZUNONumFormatter format("C");
    format.SetPrecision(c.type, c.minimum, c.maximum);
    EXPECT_EQ(format.FormatDouble(1.0 / 3.0).toUTF8(), c.third);
  }
}

// A process locale with a decimal comma changes neither direction.
TEST(NumberText, IndependentOfTheProcessLocale) {
  // The object must live to the end of the test, since its destructor switches the locale back.
  // The names are spellings of one locale on different systems.
  ScopedLocale german({"de_DE.UTF-8", "de_DE.utf8", "de_DE"});
  if (german.active().empty()) GTEST_SKIP() << "no de_DE locale installed";
  // Makes sure that the comma is really in force; without it the checks below would pass and prove
  // nothing.
  ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
  // Under this locale strtod and printf would use the comma, yet 1,5 must still be refused and 1.5
  // still be written with a point.
  ExpectCForms();
  int32_t n = 0;
  EXPECT_TRUE(ZUNOStrToNumFormatter("C").FormatStrToInt32_t(ZUNOString("-5"), n));
  EXPECT_EQ(n, -5);
}

TEST(HostString, StartsAndEndsWith) {
  // The comparison is by exact case, an empty part matches any text, even an empty one, and a part
  // longer than the text does not match.
  struct Case {
    const char* text;
    const char* part;
    bool starts, ends;
  } cases[] = {
      {"Bracket.jt", ".jt", false, true},  {"Bracket.JT", ".jt", false, false}, {"Leader[2", "Leader[", true, false},
      {"abc", "", true, true},             {"", "", true, true},                {"jt", ".jt", false, false},
      {"abc", "abc", true, true},          {"abcabc", "abc", true, true},       {"ab", "abc", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.part);
    EXPECT_EQ(ZUNOString(c.text).startsWith(ZUNOString(c.part)), c.starts);
    EXPECT_EQ(ZUNOString(c.text).endsWith(ZUNOString(c.part)), c.ends);
  }
}

TEST(HostPoint2D, DefaultAndSet) {
  ZUNOPoint2D p;
  EXPECT_EQ(p.GetX(), 0.0);
  EXPECT_EQ(p.GetY(), 0.0);
  p.Set(1.5, -2.0);
  EXPECT_EQ(p, ZUNOPoint2D(1.5, -2.0));
  // Differs only in the sign of y, so a comparison that looks at x alone fails here.
  EXPECT_NE(p, ZUNOPoint2D(1.5, 2.0));
}
