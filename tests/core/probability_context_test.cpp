#include <gtest/gtest.h>

#include <vector>

#include "ZUNOJTProbabilityContext.h"
#include "ZUNOJTProbabilityContext2.h"

namespace {
ZUNOJTProbabilityContext contextOf(std::initializer_list<std::pair<int, uint32_t>> symbolCounts) {
  ZUNOJTProbabilityContext c;
  for (auto [symbol, count] : symbolCounts) {
    CntxEntry e;
    e.symbol = symbol;
    e.occurrenceCount = count;
    c.AddEntry(e);
  }
  c.ComputeCumulativeCounts();
  return c;
}

// Entries of these occurrence counts, all of symbol 0.
ZUNOJTProbabilityContext contextOfCounts(const std::vector<uint32_t>& counts) {
  ZUNOJTProbabilityContext c;
  for (uint32_t n : counts) {
    CntxEntry e;
    e.occurrenceCount = n;
    c.AddEntry(e);
  }
  c.ComputeCumulativeCounts();
  return c;
}

// The scan of the layout: the first entry with cum <= k < cum + occ (32-bit
// signed running sums), or -1.
int scanFor(const std::vector<uint32_t>& counts, int k) {
  uint32_t cum = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    const int lo = static_cast<int>(cum), hi = static_cast<int>(cum + counts[i]);
    if (lo <= k && k < hi) return static_cast<int>(i);
    cum += counts[i];
  }
  return -1;
}
}  // namespace

TEST(ProbabilityContext, FindEntryByCount) {
  ZUNOJTProbabilityContext c = contextOf({{10, 3}, {11, 0}, {12, 2}});
  EXPECT_EQ(c.GetTotal(), 5);
  struct Case { int count; bool found; int index; } cases[] = {
      {0, true, 0}, {1, true, 0}, {2, true, 0}, {3, true, 2}, {4, true, 2}, {5, false, -1}, {-1, false, -1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.count);
    int index = 99;
    EXPECT_EQ(c.FindEntryByCount(k.count, index), k.found);
    EXPECT_EQ(index, k.index);
  }
  EXPECT_EQ(ZUNOJTProbabilityContext().GetTotal(), 0);
  ZUNOJTProbabilityContext empty;
  empty.ComputeCumulativeCounts();
  EXPECT_EQ(empty.GetTotal(), 0);
}

TEST(ProbabilityContext, SymbolLookupAndEntryAccess) {
  ZUNOJTProbabilityContext c = contextOf({{4, 1}, {7, 1}, {7, 2}});
  int index = 42;
  EXPECT_TRUE(c.FindEntryBySymbol(7, index));
  EXPECT_EQ(index, 1);
  index = 42;
  EXPECT_FALSE(c.FindEntryBySymbol(5, index));
  EXPECT_EQ(index, 42);

  CntxEntry marker;
  CntxEntry* e = &marker;
  EXPECT_FALSE(c.GetEntry(-1, e));
  EXPECT_EQ(e, &marker);
  EXPECT_TRUE(c.GetEntry(3, e));
  EXPECT_EQ(e, nullptr);
  EXPECT_TRUE(c.GetEntry(2, e));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->cumulativeCount, 2);

  ZUNOJTProbabilityContext copy(c);
  EXPECT_EQ(copy.GetEntryCount(), 3);
  EXPECT_EQ(copy.GetTotal(), 4);
}

TEST(ProbabilityContext2, FindEntryByCountSearch) {
  ZUNOJTProbabilityContext2<int> ten;
  for (int i = 0; i < 10; ++i) ten.AddEntry({0, 1, 0, i * 100});
  EXPECT_EQ(ten.GetTotal(), 10u);
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    const ZUNOJTCntxEntry2<int>* e = ten.FindEntryByCountSearch(k);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->value, k * 100);
  }
  EXPECT_EQ(ten.FindEntryByCountSearch(10), nullptr);

  ZUNOJTProbabilityContext2<int64_t> three;
  three.AddEntry({0, 5, 0, 1});
  three.AddEntry({0, 1, 0, 2});
  three.AddEntry({-2, 1, 0, 3});
  EXPECT_EQ(three.GetEntry(2).cumulativeCount, 6u);
  EXPECT_EQ(three.GetTotal(), 7u);
  EXPECT_EQ(three.FindEntryByCountSearch(5)->value, 2);
  EXPECT_EQ(three.FindEntryByCountSearch(7), nullptr);

  // Bisection over a long table with uneven and zero counts.
  ZUNOJTProbabilityContext2<int> uneven;
  std::vector<uint32_t> counts = {3, 0, 1, 4, 0, 2, 7, 1, 0, 5, 1, 9, 2};
  for (size_t i = 0; i < counts.size(); ++i) uneven.AddEntry({0, counts[i], 0, static_cast<int>(i)});
  int k = 0;
  for (size_t i = 0; i < counts.size(); ++i)
    for (uint32_t j = 0; j < counts[i]; ++j, ++k) {
      SCOPED_TRACE(k);
      ASSERT_NE(uneven.FindEntryByCountSearch(k), nullptr);
      EXPECT_EQ(uneven.FindEntryByCountSearch(k)->value, static_cast<int>(i));
    }
  EXPECT_EQ(uneven.FindEntryByCountSearch(k), nullptr);
}

// Long tables: every count finds what the first-match scan finds,
// including zero counts and sums past INT32_MAX (where ranges overlap).
TEST(ProbabilityContext, FindEntryByCountOverLongTables) {
  std::vector<std::vector<uint32_t>> tables = {
      {3, 0, 1, 4, 0, 0, 2, 7, 1, 0, 5, 1, 9, 2, 0},
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      {0x7FFFFFF0u, 0x20, 5, 1, 1, 1, 1, 1, 1, 3},  // wraps into negative cumulative counts
  };
  for (const auto& counts : tables) {
    ZUNOJTProbabilityContext c = contextOfCounts(counts);
    for (int k = -2; k < 60; ++k) {
      const int expected = scanFor(counts, k);
      int index = 99;
      EXPECT_EQ(c.FindEntryByCount(k, index), expected >= 0) << k;
      EXPECT_EQ(index, expected) << k;
    }
  }
}

// Once the running sums pass INT32_MAX the ranges are out of order; every
// count the range decoder can ask (0..65535) still finds what the first-match
// scan finds, zero-width entries and overlaps included. A hostile packet
// once scanned a long context like this once per declared value.
TEST(ProbabilityContext, WrappedSumsAnswerEveryCountAsTheScan) {
  std::vector<std::vector<uint32_t>> tables;
  tables.push_back({0x7FFFFFF0u, 0x20, 5, 1, 0, 1, 1, 1, 1, 3, 40000, 30000});
  std::vector<uint32_t> wide(1200, 0);  // mostly zero-width entries around two wrapping ones
  wide[10] = 0xFFFFFFF0u;
  wide[11] = 100;
  for (size_t i = 12; i < wide.size(); i += 7) wide[i] = 1 + static_cast<uint32_t>(i % 50);
  tables.push_back(wide);
  for (const auto& counts : tables) {
    ZUNOJTProbabilityContext c = contextOfCounts(counts);
    int mismatches = 0;
    for (int k = -3; k < 65536 + 3; ++k) {
      const int expected = scanFor(counts, k);
      int index = 99;
      const bool found = c.FindEntryByCount(k, index);
      if (found != (expected >= 0) || index != expected) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
  }
}

// The count index answers what the search answers for every count a
// decoder can ask (0 .. 65535), whatever the bucket width the number of
// lookups gives, and leaves tables whose sums pass INT32_MAX to the search.
TEST(ProbabilityContext2, CountIndexAgreesWithTheSearch) {
  std::vector<std::vector<uint32_t>> tables = {
      {5},
      {3, 0, 1, 4, 0, 2, 7, 1, 0, 5, 1, 9, 2},
      {0, 0, 60000, 1, 1, 0, 1, 2, 3, 0},
      {70000, 3, 4},                          // counts beyond 16 bits
      {0x7FFFFFF0u, 0x20, 5, 1, 1, 1, 1, 1, 1, 3},  // sums past INT32_MAX
      {0, 0, 0},
  };
  std::vector<uint32_t> ramp;
  for (uint32_t i = 0; i < 300; ++i) ramp.push_back(1 + (i * 7) % 50);
  tables.push_back(ramp);
  for (const auto& counts : tables) {
    for (int lookups : {0, 10, 1 << 20}) {
      SCOPED_TRACE(testing::Message() << counts.size() << " entries, " << lookups << " lookups");
      ZUNOJTProbabilityContext2<int> c;
      for (size_t i = 0; i < counts.size(); ++i) c.AddEntry({0, counts[i], 0, static_cast<int>(i)});
      c.IndexCounts(lookups);
      for (int k = 0; k < 65536; ++k)
        if (c.FindEntryByCount(k) != c.FindEntryByCountSearch(k)) {
          ADD_FAILURE() << "count " << k;
          break;
        }
    }
  }
}
