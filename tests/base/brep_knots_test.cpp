// Knot-vector rebuild of the NURBS getters: the documented examples, the
// cases the format leaves without a consistent rule, and hostile entities.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BrepTestAccess.h"
#include "JTMemory.h"

namespace {

// Being negative, this value fails the category >= 0 test in Install, so the entity gets no
// category record at all.
constexpr int kTrivial = -1;

// One entity of degree p with n control points, optionally in a knot category,
// installed as entity 0 of one of the four NURBS getters.
struct Entity {
  int p, n, category;
  std::vector<double> stored;
};

// Replaces whatever an earlier call left. ctpValues counts doubles, not points, and is separate
// from e.n so that a case can store fewer values than its points need.
void Install(BrepTestAccess::Nurbs a, const Entity& e, int ctpValues) {
  *a.count = 1;
  a.degrees->Clear();
  a.degrees->Add(e.p);
  a.ctpCounts->Clear();
  a.ctpCounts->Add(e.n);
  a.dimensions->Clear();
  a.dimensions->Add(3);
  a.knots->Clear();
  for (double k : e.stored) a.knots->Add(k);
  a.controlPoints->Resize(ctpValues);
  a.categories->reset();
  if (e.category >= 0) {
    auto* rec = new nonTrivialKnotVector();
    rec->flags = {0, 0, 0, 0};
    // A category takes effect when its flag is set and the entity's index is in the matching set,
    // so both are written.
    rec->flags[e.category] = 1;
    rec->sets[e.category].Add(0);
    a.categories->reset(rec);
  }
}

struct KnotOut {
  int cursor, count;
  double* knots;
  int* mults;
};
using Getter = std::function<void(int, KnotOut&)>;

// Runs f once for each of the four knot getters with the entity installed.
void ForEachGetter(const Entity& e, const std::function<void(const char*, const Getter&)>& f) {
  const int safeN = e.n > 0 ? e.n : 0;
  {
    ZUNOJT3DCurveData c;
    Install(BrepTestAccess::Of(c), e, 3 * safeN);
    f("GetCu3DKnot", [&](int i, KnotOut& o) { c.GetCu3DKnot(i, o.cursor, o.count, o.knots, o.mults); });
  }
  {
    ZUNOJT2DCurveData c;
    Install(BrepTestAccess::Of(c), e, 2 * safeN);
    f("GetCu2DKnot", [&](int i, KnotOut& o) { c.GetCu2DKnot(i, o.cursor, o.count, o.knots, o.mults); });
  }
  for (bool u : {true, false}) {
    ZUNOJTSurfaceData s(10);
    // The other direction: one control point, so the surface holds n points.
    Install(BrepTestAccess::Of(s, !u), Entity{1, 1, kTrivial, {}}, 0);
    // This call must come second: the control-point array serves both directions, and the Install
    // above sized it to 0.
    Install(BrepTestAccess::Of(s, u), e, 3 * safeN);
    f(u ? "GetKnot_u" : "GetKnot_v", [&](int i, KnotOut& o) {
      if (u)
        s.GetKnot_u(i, o.cursor, o.count, o.knots, o.mults);
      else
        s.GetKnot_v(i, o.cursor, o.count, o.knots, o.mults);
    });
  }
}

// The getter hands its arrays over to the caller, and they go back through JTMemoryFree rather
// than delete.
void Release(KnotOut& o) {
  JTMemoryFree(o.knots);
  JTMemoryFree(o.mults);
}

// cursor is the start position in the stored knots, and advance is how many of them the getter
// must consume.
struct KnotCase {
  std::string name;
  Entity entity;
  int cursor;
  std::vector<double> knots;
  std::vector<int> mults;
  int advance;
};

// The values rise strictly and lie between 0 and 1, so an implied end of 0 or 1 can't be confused
// with a stored knot.
const std::vector<double> kStored = {0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8};

TEST(BrepKnots, RebuildTable) {
  const KnotCase cases[] = {
      {"cubic_bezier", {3, 4, kTrivial, kStored}, 0, {0.0, 1.0}, {3, 3}, 0},
      {"trivial_quadratic_n7", {2, 7, kTrivial, kStored}, 0, {0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0}, {2, 2, 2, 2}, 0},
      {"category2_p3_n6", {3, 6, 2, kStored}, 1, {0.0, 0.1, 0.2, 1.0}, {3, 1, 1, 3}, 2},
      {"category3_p3_n6", {3, 6, 3, kStored}, 1, {0.1, 0.2, 0.3, 0.4}, {3, 1, 1, 3}, 4},
      // I = 4: multiplicity 2, two distinct interior knots, ends stored too.
      {"category1_p3_I4", {3, 8, 1, kStored}, 2, {0.2, 0.3, 0.4, 0.5}, {3, 2, 2, 3}, 4},
      // I = 3: multiplicity 3, one interior knot.
      {"category0_p3_I3", {3, 7, 0, kStored}, 0, {0.0, 0.05, 1.0}, {3, 3, 3}, 1},
      {"category0_I0", {3, 4, 0, kStored}, 0, {0.0, 1.0}, {3, 3}, 0},
      {"category0_I1", {2, 4, 0, kStored}, 3, {0.0, 0.3, 1.0}, {2, 1, 2}, 1},
      // No multiplicity in 2..p divides I = 5: simple interior knots.
      {"category0_p3_I5_no_divisor", {3, 9, 0, kStored}, 0, {0.0, 0.05, 0.1, 0.2, 0.3, 0.4, 1.0},
       {3, 1, 1, 1, 1, 1, 3}, 5},
      {"category1_p3_I5_no_divisor", {3, 9, 1, kStored}, 0, {0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6},
       {3, 1, 1, 1, 1, 1, 3}, 7},
      // Trivial vectors no format rule covers: evenly spaced simple knots.
      {"trivial_cubic_two_spans", {3, 6, kTrivial, kStored}, 4, {0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0}, {3, 1, 1, 3}, 0},
      {"trivial_quadratic_odd", {2, 6, kTrivial, {}}, 0, {0.0, 0.25, 0.5, 0.75, 1.0}, {2, 1, 1, 1, 2}, 0},
      {"trivial_linear", {1, 3, kTrivial, {}}, 0, {0.0, 0.5, 1.0}, {1, 1, 1}, 0},
  };
  for (const KnotCase& c : cases) {
    ForEachGetter(c.entity, [&](const char* getter, const Getter& get) {
      SCOPED_TRACE(c.name + " / " + getter);
      KnotOut o{c.cursor, -7, nullptr, nullptr};
      get(0, o);
      ASSERT_EQ(o.count, static_cast<int>(c.knots.size()));
      ASSERT_NE(o.knots, nullptr);
      ASSERT_NE(o.mults, nullptr);
      for (int k = 0; k < o.count; ++k) {
        EXPECT_DOUBLE_EQ(o.knots[k], c.knots[k]) << "knot " << k;
        EXPECT_EQ(o.mults[k], c.mults[k]) << "multiplicity " << k;
      }
      EXPECT_EQ(o.cursor, c.cursor + c.advance);
      Release(o);
    });
  }
}

// Every degree 1..5, every control-point count up to 12, every category: the
// vector is consistent and only stored knots move the cursor.
TEST(BrepKnots, ConsistentForEveryDegreeAndCategory) {
  std::vector<double> stored;
  // Forty values are ample: the largest demand is p = 1, n = 12 with stored ends, which takes 12
  // from position 3.
  for (int k = 0; k < 40; ++k) stored.push_back((k + 1) / 41.0);
  const int start = 3;
  for (int p = 1; p <= 5; ++p)
    for (int n = p + 1; n <= 12; ++n)
      for (int category : {kTrivial, 0, 1, 2, 3}) {
        ZUNOJT3DCurveData c;
        Install(BrepTestAccess::Of(c), Entity{p, n, category, stored}, 3 * n);
        SCOPED_TRACE("p=" + std::to_string(p) + " n=" + std::to_string(n) + " category=" +
                     std::to_string(category));
        KnotOut o{start, 0, nullptr, nullptr};
        c.GetCu3DKnot(0, o.cursor, o.count, o.knots, o.mults);
        ASSERT_GE(o.count, 2);
        const int fullCount = p + n + 1;
        int sum = 0;
        for (int k = 0; k < o.count; ++k) sum += o.mults[k];
        // The two outermost knots of the full vector are left out. For p = 3, n = 6 the full count
        // is 10, and 3 + 1 + 1 + 3 = 8.
        EXPECT_EQ(sum, fullCount - 2);
        EXPECT_EQ(o.mults[0], p);
        EXPECT_EQ(o.mults[o.count - 1], p);
        for (int k = 1; k < o.count; ++k) EXPECT_LT(o.knots[k - 1], o.knots[k]);
        // Simple interior knots give n - p + 1 distinct values: 4 for p = 3, n = 6.
        if (category == 2 || category == 3) {
          EXPECT_EQ(o.count, fullCount - 2 * p);
        }
        const bool endsStored = category == 1 || category == 3;
        const int fromStore = category == kTrivial ? 0 : endsStored ? o.count : o.count - 2;
        EXPECT_EQ(o.cursor - start, fromStore);
        if (!endsStored) {
          EXPECT_EQ(o.knots[0], 0.0);
          EXPECT_EQ(o.knots[o.count - 1], 1.0);
        }
        // With implied ends, output 0 is the added 0.0, so stored values begin at output 1.
        for (int k = 0; k < fromStore; ++k) EXPECT_EQ(o.knots[k + (endsStored ? 0 : 1)], stored[start + k]);
        Release(o);
      }
}

TEST(BrepKnots, ImpossibleEntitiesGiveNothing) {
  // The storage cases miss by little: four points need 12 doubles and get 9; category 2 with p =
  // 3, n = 6 needs two knots and finds one; category 3 needs four, but a cursor of 1 leaves three.
  // In the huge case, three doubles per point no longer fit a 32-bit int.
  struct Case {
    const char* name;
    Entity entity;
    int ctpValues;  // control-point doubles stored (3 per point)
    int index, cursor;
  } cases[] = {
      {"negative_degree", {-1, 4, kTrivial, {}}, 12, 0, 0},
      {"negative_count", {3, -1, kTrivial, {}}, 12, 0, 0},
      {"fewer_points_than_order", {3, 2, kTrivial, {}}, 6, 0, 0},
      {"points_not_stored", {3, 4, kTrivial, {}}, 9, 0, 0},
      {"huge_count", {3, 0x7ffffff0, kTrivial, {}}, 12, 0, 0},
      {"stored_knots_short", {3, 6, 2, {0.5}}, 18, 0, 0},
      {"cursor_past_end", {3, 6, 3, {0.1, 0.2, 0.3, 0.4}}, 18, 0, 1},
      {"negative_cursor", {3, 6, 2, {0.1, 0.2, 0.3, 0.4}}, 18, 0, -1},
      {"index_equal_to_count", {3, 4, kTrivial, {}}, 12, 1, 0},
      {"negative_index", {3, 4, kTrivial, {}}, 12, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOJT3DCurveData curve;
    Install(BrepTestAccess::Of(curve), c.entity, c.ctpValues);
    int junk = 0;
    // Non-null pointers and a count of 99 expose a getter that returns early without resetting its
    // outputs. They point at a local int, so they must not be freed.
    KnotOut o{c.cursor, 99, reinterpret_cast<double*>(&junk), &junk};
    curve.GetCu3DKnot(c.index, o.cursor, o.count, o.knots, o.mults);
    EXPECT_EQ(o.count, 0);
    EXPECT_EQ(o.knots, nullptr);
    EXPECT_EQ(o.mults, nullptr);
    EXPECT_EQ(o.cursor, c.cursor);
  }
}

TEST(BrepKnots, KnotCountsAndCategoryTests) {
  ZUNOJT3DCurveData c;
  Install(BrepTestAccess::Of(c), Entity{3, 6, 2, {}}, 18);
  // The count is p + n + 1 = 10, worked out from degree and points even though no knot values are
  // stored.
  EXPECT_EQ(c.GetCu3DKnotCnt(0), 10);
  EXPECT_EQ(c.GetCu3DKnotCnt(1), -1);
  EXPECT_EQ(c.GetCu3DKnotCnt(-1), -1);
  int category = -1;
  EXPECT_TRUE(c.IsCu3DNonTriKnots(0, category));
  EXPECT_EQ(category, 2);
  EXPECT_FALSE(c.IsCu3DNonTriKnots(1, category));

  // The first listed category wins; missing flags count as 0.
  nonTrivialKnotVector rec;
  rec.flags = {0, 1, 1};
  rec.sets[0].Add(4);
  rec.sets[1].Add(4);
  rec.sets[2].Add(4);
  rec.sets[3].Add(5);
  // Entity 4 is in sets 0, 1 and 2, but flag 0 is off, so category 1 is the first match. Entity 5
  // is in set 3 alone, whose flag is absent.
  EXPECT_TRUE(ZUNOJTSurfaceData::IsNonTrivialKnots(&rec, 4, category));
  EXPECT_EQ(category, 1);
  EXPECT_FALSE(ZUNOJTSurfaceData::IsNonTrivialKnots(&rec, 5, category));
  EXPECT_FALSE(ZUNOJTSurfaceData::IsNonTrivialKnots(nullptr, 4, category));
}

}  // namespace
