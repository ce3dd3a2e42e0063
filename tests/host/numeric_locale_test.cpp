/*
 * Checks that a ZUNOLocalNumericLocaleOverride gives the calling thread the numeric rules of the C
 * locale while it lives, and that the earlier locale handle returns when its scope ends, by normal
 * exit or by exception. ThreadLocale first puts a known locale on the thread, so the override has
 * something to replace and to restore. Tests that need an installed locale skip themselves when
 * newlocale finds none.
 */
#include <gtest/gtest.h>

#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "ZUNOLocalNumericLocaleOverride.h"

namespace {
// Copied into a string at once, because a later nl_langinfo call may overwrite the buffer it
// returned.
std::string Radix() { return nl_langinfo(RADIXCHAR); }
std::string Codeset() { return nl_langinfo(CODESET); }
std::string Format(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Makes loc the calling thread's locale for the test and undoes it after.
class ThreadLocale {
public:
  // uselocale installs loc and returns the handle it replaced, so one call both switches and
  // saves.
  explicit ThreadLocale(locale_t loc) : loc_(loc), before_(uselocale(loc)) {}
  // The order matters: a locale must not be freed while it is still the thread's current one.
  ~ThreadLocale() {
    uselocale(before_);
    freelocale(loc_);
  }

private:
  locale_t loc_;
  locale_t before_;
};
}  // namespace

TEST(NumericLocaleOverride, NumericIsCInsideAndThePreviousLocaleComesBack) {
  locale_t utf8 = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
  if (!utf8) GTEST_SKIP() << "locale C.UTF-8 not installed";
  ThreadLocale thread(utf8);
  ASSERT_EQ(Codeset(), "UTF-8");
  {
    ZUNOLocalNumericLocaleOverride scope;
    EXPECT_NE(uselocale(nullptr), utf8);
    EXPECT_EQ(Radix(), ".");
    EXPECT_EQ(Codeset(), "UTF-8");  // only the numeric category changes
  }
  EXPECT_EQ(uselocale(nullptr), utf8);

  try {
    ZUNOLocalNumericLocaleOverride scope;
    throw std::runtime_error("leaves the scope");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(uselocale(nullptr), utf8);

  // Nested scopes unwind in order.
  {
    ZUNOLocalNumericLocaleOverride outer;
    // Remembers the handle that outer installed, so the check after inner ends can tell a return
    // to outer from a jump back to utf8.
    locale_t inOuter = uselocale(nullptr);
    {
      ZUNOLocalNumericLocaleOverride inner;
      EXPECT_EQ(Radix(), ".");
    }
    EXPECT_EQ(uselocale(nullptr), inOuter);
  }
  EXPECT_EQ(uselocale(nullptr), utf8);
}

TEST(NumericLocaleOverride, GlobalLocaleOfTheThreadIsRestored) {
  locale_t before = uselocale(nullptr);
  {
    ZUNOLocalNumericLocaleOverride scope;
    EXPECT_EQ(Format(0.5), "0.5");
  }
  EXPECT_EQ(uselocale(nullptr), before);
}

TEST(NumericLocaleOverride, CommaLocaleFormatsWithAPointInside) {
  locale_t de = newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr);
  if (!de) GTEST_SKIP() << "locale de_DE.UTF-8 not installed";
  ThreadLocale thread(de);
  // Shows that snprintf really follows the thread's locale; otherwise the point seen inside the
  // scope would prove nothing.
  ASSERT_EQ(Format(0.5), "0,5");
  {
    ZUNOLocalNumericLocaleOverride scope;
    EXPECT_EQ(Format(0.5), "0.5");
  }
  EXPECT_EQ(Format(0.5), "0,5");
  try {
    ZUNOLocalNumericLocaleOverride scope;
    EXPECT_EQ(Format(1.25), "1.25");
    throw std::runtime_error("leaves the scope");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Format(1.25), "1,25");
}
