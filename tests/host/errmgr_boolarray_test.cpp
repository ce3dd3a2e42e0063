/*
 * Checks the assertion recorder and the bool array. The recorder's reports are static and outlive
 * a test, so both of its tests clear them first and last.
 */
#include <gtest/gtest.h>

#include "ZUNODynamicArray.h"
#include "Zk_ErrMgr.h"

TEST(ErrMgr, LinesBySourceName) {
  Zk_ErrMgr::ClearReports();
  Zk_ErrMgr::doAssert("/src/meshdecoder/ZUNOJTMeshCodec.cpp", 194);
  Zk_ErrMgr::doAssert("C:\\src\\ZUNOJTMeshCoderDriver.cpp", 41);
  Zk_ErrMgr::doAssert("ZUNOJTMeshCodec.cpp", 217);
  ASSERT_EQ(Zk_ErrMgr::ReportCount(), 3u);
  EXPECT_EQ(Zk_ErrMgr::Reports()[1], "C:\\src\\ZUNOJTMeshCoderDriver.cpp:41");
  // Lines compares the file name without folders and extension, for either separator, so 194 and
  // 217 come from two spellings of one source.
  EXPECT_EQ(Zk_ErrMgr::Lines("ZUNOJTMeshCodec"), (std::vector<int>{194, 217}));
  EXPECT_EQ(Zk_ErrMgr::Lines("ZUNOJTMeshCoderDriver"), (std::vector<int>{41}));
  // A mere prefix of a recorded name does not match.
  EXPECT_TRUE(Zk_ErrMgr::Lines("ZUNOJTMesh").empty());
  Zk_ErrMgr::ClearReports();
  EXPECT_EQ(Zk_ErrMgr::ReportCount(), 0u);
}

TEST(ErrMgr, KeepsCountingPastTheRecordLimit) {
  Zk_ErrMgr::ClearReports();
  for (size_t i = 0; i < Zk_ErrMgr::kMaxReports + 5; ++i) Zk_ErrMgr::doAssert("a.cpp", 1);
  EXPECT_EQ(Zk_ErrMgr::ReportCount(), Zk_ErrMgr::kMaxReports + 5);
  EXPECT_EQ(Zk_ErrMgr::Reports().size(), Zk_ErrMgr::kMaxReports);
  Zk_ErrMgr::ClearReports();
}

TEST(BoolArray, HoldsRealBools) {
  ZUNODynamicArray<bool> a;
  EXPECT_EQ(a.GetData(), nullptr);
  a.Resize(3);
  EXPECT_EQ(a.GetSize(), 3);
  EXPECT_FALSE(a[0] || a[1] || a[2]);
  // Binding a bool& needs one addressable bool per element, which a packed std::vector<bool>
  // cannot give.
  bool& ref = a[1];
  ref = true;
  for (int i = 0; i < 20; ++i) a.Add(i % 2 == 0);  // grows past several capacities
  EXPECT_TRUE(a[1]);
  EXPECT_EQ(a.GetSize(), 23);
  // The added values start at index 3 with i = 0, which is true; index 4 holds i = 1, which is
  // false.
  EXPECT_TRUE(a.GetData()[3]);
  EXPECT_FALSE(a.GetData()[4]);

  ZUNODynamicArray<bool> copy(a);
  EXPECT_TRUE(copy == a);
  copy.Resize(2);
  copy.Resize(4);  // new entries come back false
  EXPECT_TRUE(copy[1]);
  EXPECT_FALSE(copy[2] || copy[3]);
  EXPECT_TRUE(copy.RemoveAt(1));
  EXPECT_FALSE(copy.RemoveAt(3));
  EXPECT_EQ(copy.GetSize(), 3);
  bool out = true;
  EXPECT_FALSE(copy.Get(3, out));
  EXPECT_TRUE(copy.Get(0, out));
  EXPECT_FALSE(out);
  copy.Clear();
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(a.GetSize(), 23);  // the copy was deep
}
