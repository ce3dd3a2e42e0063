/*
 * Checks that JT_CHECK lets a true condition pass and turns a false one into a Zk_Exception with
 * fixed text, while debug builds also record file, line and reason in shared state that each test
 * clears first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "JTCheck.h"

namespace {

TEST(Check, PassingCheckDoesNothing) {
  jt::ClearLastCheckFailure();
  EXPECT_NO_THROW(JT_CHECK(1 + 1 == 2, "never"));
  EXPECT_EQ(jt::LastCheckFailure().file, nullptr);
}

// The exception carries the fixed event text whatever the reason; debug
// builds also say which check failed and why.
TEST(Check, FailingCheckThrowsTheReadProblemText) {
  jt::ClearLastCheckFailure();
  int line = 0;
  try {
    // The check must stay on the very next line, or the recorded line number will not match.
    line = __LINE__ + 1;
    JT_CHECK(false, "count beyond the data");
    FAIL() << "no exception";
  } catch (const Zk_Exception& e) {
    EXPECT_STREQ(e.what(), "Encountered problem in reading input JT file.");
    EXPECT_EQ(e.GetResult().GetCode(), 0u);
  }
  const jt::CheckFailure where = jt::LastCheckFailure();
#ifdef NDEBUG
  EXPECT_EQ(where.file, nullptr);
  (void)line;
#else
  ASSERT_NE(where.file, nullptr);
  EXPECT_NE(std::string(where.file).find("check_test.cpp"), std::string::npos);
  EXPECT_EQ(where.line, line);
  EXPECT_STREQ(where.reason, "count beyond the data");
#endif
  EXPECT_THROW(JT_FAIL("released first"), Zk_Exception);
}

}  // namespace
