/*
 * Pins down the exact behaviour of the host's basic types: string search, array room, two kinds of
 * map, length units, material and colour values, and assertion records. Each test builds its own
 * objects and can run alone; only the assertion reports are shared by the process, so their test
 * clears them before and after. Where a rule has many cases they stand in a table that a loop runs
 * through, naming the case when it fails. The hash map is held to its inner layout as well,
 * because its slot count and growth decide the order in which entries are visited.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ZUNODynamicArray.h"
#include "ZUNOHashMap.h"
#include "ZUNOInsertionOrderedMap.h"
#include "ZUNOMaterialAttribute.h"
#include "ZUNORGBColor.h"
#include "ZUNOString.h"
#include "ZUNOUnitValue.h"
#include "Zk_ErrMgr.h"

// start is the lowest index at which a match may begin, not where a backward search sets out:
// ".part" at index 1 of "x.part" is found from 1 but not from 2. Of several matches the last one
// counts, so "a.asm.asm" gives 5, not 1.
TEST(HostString, LastIndexOfFromStart) {
  struct Case { const char* text; const char* what; int start; int expected; } cases[] = {
      {"a.part.asm", ".asm", 0, 6},   {"a.asm.asm", ".asm", 0, 5}, {"bolt", ".asm", 0, -1},
      {"x.part", ".part", 2, -1},     {"x.part", ".part", 1, 1},   {"", ".asm", 0, -1},
      {".asm", ".asm", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ZUNOString(c.text).lastIndexOf(ZUNOString(c.what), c.start), c.expected);
  }
}

TEST(HostString, Contains) {
  // The doubled backslashes put real backslash characters into the text, so "\\n" below looks for
  // a backslash and an n, not a line break. The search minds case, and an empty string is found in
  // any text, even an empty one.
  const ZUNOString text("2.5\\u+0.1\\n-0.1");
  struct Case { const char* what; bool found; } cases[] = {
      {"u+", true}, {"2.5", true}, {"n-0.1", true}, {"\\n", true}, {"", true},
      {"U+", false}, {"0.1x", false}, {"2.5\\u+0.1\\n-0.1 ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(text.contains(ZUNOString(c.what)), c.found) << c.what;
  EXPECT_FALSE(ZUNOString().contains(ZUNOString("a")));
  EXPECT_TRUE(ZUNOString().contains(ZUNOString()));
}

TEST(HostDynamicArray, StartsWithRoomForFour) {
  ZUNODynamicArray<int> a;
  EXPECT_EQ(a.GetSize(), 0);
  EXPECT_GE(a.GetCapacity(), 4);
  ZUNODynamicArray<int*> p;
  EXPECT_GE(p.GetCapacity(), 4);
}

TEST(HostHashMap, SizingRehashRefusalAndClear) {
  ZUNOHashMap<int, int> m(12, 0.75f);
  // 12 / 0.75 is 16, plus one makes 17 slots.
  EXPECT_EQ(m.GetSlotCount(), 17);
  for (int i = 1; i <= 12; ++i) EXPECT_TRUE(m.Insert(i, i * 10));
  EXPECT_EQ(m.GetSlotCount(), 17);  // 12 <= 17 * 0.75
  EXPECT_TRUE(m.Insert(13, 130));   // 13 > 12.75: doubles first
  EXPECT_EQ(m.GetSlotCount(), 34);
  // A key already present is refused and its first value, 50, stays.
  EXPECT_FALSE(m.Insert(5, 999));
  int v = 0;
  EXPECT_TRUE(m.Find(5, v));
  EXPECT_EQ(v, 50);
  EXPECT_EQ(m.GetSize(), 13);
  m.Clear();
  EXPECT_EQ(m.GetSize(), 0);
  // Clear also gives up the growth: the map goes back from 34 slots to the 17 it was made with.
  EXPECT_EQ(m.GetSlotCount(), 17);
  EXPECT_FALSE(m.Contains(5));
  EXPECT_TRUE(m.Insert(5, 1));

  // Other requested sizes follow trunc(n / 0.75) + 1.
  struct { int expected, slots; } sizes[] = {{1, 2}, {3, 5}, {24, 33}, {100, 134}};
  // Only the size is passed, so this also holds the default load factor to 0.75: 100 / 0.75 is
  // 133.3, cut to 133, plus one gives 134.
  for (const auto& c : sizes) EXPECT_EQ((ZUNOHashMap<int, int>(c.expected).GetSlotCount()), c.slots) << c.expected;
}

// A map that owns its values: they move in, survive rehashing, and a refused
// insert leaves the value with the caller.
TEST(HostHashMap, OwnsMoveOnlyValues) {
  // A requested size of 1 gives two slots, so ten inserts double the table three times, at the
  // second, fourth and seventh entry, and the pointers have to be moved each time.
  ZUNOHashMap<int, std::unique_ptr<int>> m(1, 0.75f);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(m.Insert(i, std::make_unique<int>(i * 10)));
  auto refused = std::make_unique<int>(-1);
  // std::move by itself moves nothing; the pointer leaves refused only if the map takes it, so a
  // duplicate key must be found before the value is touched.
  EXPECT_FALSE(m.Insert(3, std::move(refused)));
  ASSERT_TRUE(refused);
  EXPECT_EQ(*refused, -1);
  for (int i = 0; i < 10; ++i) {
    const std::unique_ptr<int>* held = m.Lookup(i);
    ASSERT_TRUE(held && *held);
    EXPECT_EQ(**held, i * 10);
  }
}

TEST(HostInsertionOrderedMap, FirstWinsInInsertionOrder) {
  ZUNOInsertionOrderedMap<int, ZUNOString> m;
  EXPECT_TRUE(m.IsEmpty());
  // The keys are out of numeric order and include 0 and negatives, so a map that sorted them would
  // fail the comparison at the end.
  const int keys[] = {5, -1, 3, -3, 0};
  for (int k : keys) EXPECT_TRUE(m.Insert(k, ZUNOString(std::to_string(k))));
  EXPECT_FALSE(m.Insert(3, ZUNOString("later")));
  EXPECT_EQ(m.GetSize(), 5);
  ASSERT_NE(m.Lookup(3), nullptr);
  EXPECT_EQ(m.Lookup(3)->toUTF8(), "3");
  EXPECT_EQ(m.Lookup(4), nullptr);
  EXPECT_TRUE(m.Contains(-3));
  std::vector<int> order;
  for (const auto& e : m) order.push_back(e.first);
  EXPECT_EQ(order, std::vector<int>(std::begin(keys), std::end(keys)));
}

// Visits go slot by slot, each slot's entries in insertion order, through
// rehashes, removals and reuse of removed entries (the model below is the
// chained layout: slot = hash % slots, new entries at the end of the chain).
TEST(HostHashMap, VisitOrderIsSlotThenInsertion) {
  // Starts with 5 slots; the fourth insert doubles them to 10 and the eighth to 20, so the twelve
  // keys below cross two rehashes.
  ZUNOHashMap<int, int> m(3, 0.75f);
  std::vector<int> keys;
  // Rebuilds the order from keys, which the test keeps in insertion order, and asks for the slot
  // count anew because it grows. Where std::hash of an int is the int itself, 1 and 21 share slot
  // 1 of 20, and 1 comes first because it went in first.
  auto expected = [&] {
    std::vector<std::pair<int, int>> order;
    const int slots = m.GetSlotCount();
    for (int s = 0; s < slots; ++s)
      for (int k : keys)
        if (static_cast<int>(static_cast<uint32_t>(std::hash<int>()(k)) % static_cast<uint32_t>(slots)) == s)
          order.emplace_back(k, k * 7);
    return order;
  };
  auto visited = [&] {
    std::vector<std::pair<int, int>> order;
    m.ForEach([&](const int& k, const int& v) { order.emplace_back(k, v); });
    return order;
  };
  for (int k : {5, 9, 1, 13, 2, 17, 40, 21, 6, 3, 100, 29}) {
    ASSERT_TRUE(m.Insert(k, k * 7));
    keys.push_back(k);
    EXPECT_EQ(visited(), expected()) << "after inserting " << k;
  }
  for (int k : {13, 5, 100}) {
    ASSERT_TRUE(m.Remove(k));
    keys.erase(std::find(keys.begin(), keys.end(), k));
  }
  EXPECT_FALSE(m.Remove(13));
  EXPECT_EQ(visited(), expected());
  // 5 was removed above and now returns as a new entry at the end of keys. With 20 slots and a
  // hash equal to the number, 45 and 5 share slot 5, so 45 must be visited first even if 5 lands
  // in a freed place.
  for (int k : {61, 45, 5}) {
    ASSERT_TRUE(m.Insert(k, k * 7));
    keys.push_back(k);
  }
  EXPECT_EQ(visited(), expected());
  EXPECT_EQ(m.GetSize(), static_cast<int>(keys.size()));
}

// Names are matched without regard to case, in singular or plural, and a name that is not known,
// or empty, gives ZUNOUnitUnknown.
TEST(HostUnitValue, NamesAndChildUnits) {
  EXPECT_EQ(ZUNOUnitValue::GetUnitFromString(ZUNOString("Millimeters")), ZUNOUnitMillimeter);
  EXPECT_EQ(ZUNOUnitValue::GetUnitFromString(ZUNOString("inch")), ZUNOUnitInch);
  EXPECT_EQ(ZUNOUnitValue::GetUnitFromString(ZUNOString("METERS")), ZUNOUnitMeter);
  EXPECT_EQ(ZUNOUnitValue::GetUnitFromString(ZUNOString("unknown")), ZUNOUnitUnknown);
  EXPECT_EQ(ZUNOUnitValue::GetUnitFromString(ZUNOString("Yards")), ZUNOUnitYard);
  EXPECT_EQ(ZUNOUnitValue::GetUnitFromString(ZUNOString("")), ZUNOUnitUnknown);
  EXPECT_EQ(ZUNOUnitValue::GetUnitAsString(ZUNOUnitFoot), ZUNOString("Feet"));

  // The scale is the child unit's length measured in the parent unit: 25.4 millimeters make an
  // inch, 12 inches a foot. 25.4f widened to double is not exactly 25.4, so the lookup has to
  // allow a small difference.
  struct Case { ZUNOUnit parent; double scale; const char* child; } cases[] = {
      {ZUNOUnitMillimeter, 25.4, "Inches"},
      {ZUNOUnitMillimeter, static_cast<double>(25.4f), "Inches"},  // scale stored as F32
      {ZUNOUnitMeter, 0.001, "Millimeters"},
      {ZUNOUnitInch, 12.0, "Feet"},
      {ZUNOUnitMillimeter, 1.0, "Millimeters"},
      {ZUNOUnitMillimeter, 3.7, "Millimeters"},  // no unit of that length: the parent's
      {ZUNOUnitUnknown, 25.4, "unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.child);
    EXPECT_EQ(ZUNOUnitValue::GetChildUnitFromParentUnitAndScaleFactor(c.parent, c.scale), ZUNOString(c.child));
  }
}

// The factor is the length of from divided by the length of to, as in 25.4 / 1 for inch to
// millimeter. If either side has no length the factor is 1, which leaves values unscaled.
TEST(HostUnitValue, ScalingFactorFromOneUnitToAnother) {
  struct Case { int from, to; double factor; } cases[] = {
      {ZUNOUnitMillimeter, ZUNOUnitMeter, 0.001},
      {ZUNOUnitMeter, ZUNOUnitMillimeter, 1000.0},
      {ZUNOUnitInch, ZUNOUnitMillimeter, 25.4},
      {ZUNOUnitFoot, ZUNOUnitInch, 12.0},
      {ZUNOUnitCentimeter, ZUNOUnitCentimeter, 1.0},
      {ZUNOUnitUnknown, ZUNOUnitMeter, 1.0},  // no length of its own
      {ZUNOUnitMeter, ZUNOUnitUnknown, 1.0},
      {10, ZUNOUnitMeter, 1.0},               // a code without a unit
      {ZUNOUnitMillimeter, -3, 1.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ZUNOUnitValue::GetScalingFactor(c.from, c.to), c.factor) << c.from << " to " << c.to;
}

TEST(HostMaterialAttribute, RecordKeepsWhatItReceives) {
  ZUNOMaterialAttribute m;
  float c[4];
  m.GetDiffuseColor(c);
  EXPECT_EQ(c[3], 1.0f);
  m.SetDiffuseColor(0.1f, 0.2f, 0.3f, 0.4f);
  m.GetDiffuseColor(c);
  EXPECT_EQ(c[0], 0.1f);
  EXPECT_EQ(c[1], 0.2f);
  EXPECT_EQ(c[2], 0.3f);
  EXPECT_EQ(c[3], 0.4f);
  // The identifier is held as a string and read as a number: -1 while none is set, 42 once it is
  // "42".
  EXPECT_EQ(m.GetIdentifier(), -1);
  m.identifier = ZUNOString("42");
  EXPECT_EQ(m.GetIdentifier(), 42);
  m.SetMaterialName(ZUNOString("steel"));
  EXPECT_EQ(m.GetMaterialName(), ZUNOString("steel"));
}

TEST(HostErrMgr, RecordsFileAndLine) {
  // Reports left by earlier tests in the same process would upset the count of one below.
  Zk_ErrMgr::ClearReports();
  Zk_ErrMgr::doAssert("Thing", 89);
  ASSERT_EQ(Zk_ErrMgr::Reports().size(), 1u);
  EXPECT_EQ(Zk_ErrMgr::Reports()[0], "Thing:89");
  EXPECT_FALSE(Zk_ErrMgr::checkAbort());
  Zk_ErrMgr::ClearReports();
}

TEST(HostRGBColor, ComponentsAndDefault) {
  // -1 is not a value expected below, so a component that GetRGBA failed to write would show.
  float r = -1, g = -1, b = -1, a = -1;
  ZUNORGBColor().GetRGBA(r, g, b, a);
  EXPECT_EQ(r, 0.0f);
  EXPECT_EQ(g, 0.0f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(a, 1.0f);
  ZUNORGBColor c(0.1f, 0.2f, 0.3f, 0.4f);
  c.GetRGBA(r, g, b, a);
  EXPECT_EQ(r, 0.1f);
  EXPECT_EQ(g, 0.2f);
  EXPECT_EQ(b, 0.3f);
  EXPECT_EQ(a, 0.4f);
  EXPECT_EQ(ZUNORGBColor(0.5f, 0.5f, 0.5f).GetAlpha(), 1.0f);
  EXPECT_TRUE(c != ZUNORGBColor());
}
