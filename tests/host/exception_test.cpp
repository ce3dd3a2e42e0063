/*
 * Checks that a caught Zk_Exception returns its text through both what() and GetMessage() and
 * keeps the result code as given, zero included.
 */
#include <gtest/gtest.h>

#include "ZUNOException.h"

TEST(ZkException, CarriesMessageAndResult) {
  try {
    throw Zk_Exception("Encountered problem in reading input JT file.", ZUNOResult(0));
  } catch (const Zk_Exception& e) {
    EXPECT_STREQ(e.what(), "Encountered problem in reading input JT file.");
    EXPECT_EQ(e.GetMessage(), "Encountered problem in reading input JT file.");
    EXPECT_EQ(e.GetResult().GetCode(), 0u);
  }
  EXPECT_EQ(Zk_Exception("x", ZUNOResult(0x1000001)).GetResult().GetCode(), 0x1000001u);
}
