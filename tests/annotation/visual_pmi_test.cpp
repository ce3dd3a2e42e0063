// Arrow heads and the visual PMI record.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "AnnotationAccess.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTVisualArrow.h"
#include "ZUNOJTVisualPMI.h"
#include "Zk_Def.h"

namespace {
using Access = ZUNOJTVisualArrowTestAccess;

// Origin, first direction (1,0,0), second direction (0,1,0).
const float kXYPlane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};

// The start values 9 and 99 differ from what the tests expect to be written, so an output that a
// getter leaves alone can be recognised.
struct Frame {
  float point[3] = {9, 9, 9}, direction[3] = {9, 9, 9}, y[3] = {9, 9, 9};
  float length = 9, half = 9;
  int type = 99;
};

Frame HeadOf(const ZUNOJTVisualArrow& a) {
  Frame f;
  a.GetArrowHeadData(f.point, f.direction, f.y, f.length, &f.half, f.type);
  return f;
}

void ExpectVec(const float v[3], double x, double y, double z, const char* what) {
  EXPECT_NEAR(v[0], x, 1e-6) << what;
  EXPECT_NEAR(v[1], y, 1e-6) << what;
  EXPECT_NEAR(v[2], z, 1e-6) << what;
}
}  // namespace

TEST(VisualArrow, SolidTypes) {
  // The type alone decides; direction, length and placement are filler here.
  for (int type : {2, 7, 15, 18, 20}) EXPECT_TRUE(ZUNOJTVisualArrow(type, 0, {}, 1, 1).IsSolidArrowType()) << type;
  for (int type : {-1, 0, 1, 3, 19, 21}) EXPECT_FALSE(ZUNOJTVisualArrow(type, 0, {}, 1, 1).IsSolidArrowType()) << type;
}

TEST(VisualArrow, ConstructionKeepsHalfTheAngle) {
  const ZUNOJTVisualArrow a(7, 30.0f, ZUNOPoint3D(0, 1, 0), 2.5, 3);
  EXPECT_EQ(a.GetArrowType(), 7);
  // The constructor takes the full opening angle and stores half of it: 30 becomes 15.
  EXPECT_EQ(Access::HalfAngle(a), 15.0f);
  EXPECT_EQ(Access::Placement(a), 3);
  // -1 stands for an angle not yet calculated; CreateArrow replaces it.
  EXPECT_EQ(Access::InPlaneAngle(a), -1.0);
  EXPECT_EQ(Access::PrimeDir(a), ZUNOPoint3D(0, 1, 0));
  const Frame f = HeadOf(a);
  // Point and direction of the head stay zero until CreateArrow runs, even though the primary
  // direction is already stored. Length, half angle and type are available at once.
  ExpectVec(f.point, 0, 0, 0, "point");
  ExpectVec(f.direction, 0, 0, 0, "direction");
  EXPECT_EQ(f.length, 2.5f);
  EXPECT_EQ(f.half, 15.0f);
  EXPECT_EQ(f.type, 7);

  const ZUNOJTVisualArrow d;
  EXPECT_EQ(d.GetArrowType(), -1);
  EXPECT_EQ(Access::Length(d), -1.0);
  EXPECT_EQ(Access::InPlaneAngle(d), -1.0);
  EXPECT_EQ(Access::HalfAngle(d), 0.0f);
}

TEST(VisualArrow, NoLengthBuildsNoHead) {
  // With a length of -1 CreateArrow leaves the head alone: the end point (4,5,6) does not reach
  // the head point, and the stored angle stays at -1.
  ZUNOJTVisualArrow a(2, 20.0f, ZUNOPoint3D(0, 1, 0), -1.0, 1);
  a.SetLeaderEndPt(ZUNOPoint3D(4, 5, 6));
  a.CreateArrow(kXYPlane);
  EXPECT_EQ(Access::InPlaneAngle(a), -1.0);
  const Frame f = HeadOf(a);
  ExpectVec(f.point, 0, 0, 0, "point");
  ExpectVec(f.direction, 0, 0, 0, "direction");
  ExpectVec(f.y, 0, 0, 0, "y");
}

// u = (1,0,0), v = (0,1,0), d = (0,1,0): angle pi/2, y = (u x d) x d = (-1,0,0);
// the direction handed out is negated for every type but 20.
TEST(VisualArrow, FirstFrameFromThePrimaryDirection) {
  ZUNOJTVisualArrow a(2, 20.0f, ZUNOPoint3D(0, 1, 0), 3.0, 1);
  a.SetLeaderEndPt(ZUNOPoint3D(4, 5, 6));
  a.CreateArrow(kXYPlane);
  // The angle passes through a float before it is stored as a double, so the expected value needs
  // the same casts; the plain constant would not compare equal.
  EXPECT_EQ(Access::InPlaneAngle(a), static_cast<double>(static_cast<float>(Zk_Def::ZUNOPIBYTWO)));
  const Frame f = HeadOf(a);
  ExpectVec(f.point, 4, 5, 6, "point");
  ExpectVec(f.direction, 0, -1, 0, "direction");
  ExpectVec(f.y, -1, 0, 0, "y");
  EXPECT_EQ(f.length, 3.0f);
  EXPECT_EQ(f.half, 10.0f);
}

TEST(VisualArrow, AnglesZeroAndPiTakeTheSecondDirection) {
  struct Case {
    ZUNOPoint3D dir;
    // Here d is parallel to u, so u x d is zero and the usual formula would give no y direction.
    // The second plane direction is used instead: +v for angle 0 and -v for angle pi.
    double y1;  // y = (0, y1, 0)
  } cases[] = {{ZUNOPoint3D(1, 0, 0), 1.0}, {ZUNOPoint3D(-1, 0, 0), -1.0}};
  for (const Case& c : cases) {
    ZUNOJTVisualArrow a(7, 0.0f, c.dir, 1.0, 1);
    a.CreateArrow(kXYPlane);
    const Frame f = HeadOf(a);
    ExpectVec(f.y, 0, c.y1, 0, "y");
    ExpectVec(f.direction, -c.dir.GetX(), 0, 0, "direction");
  }
}

// Type 20 moves its head point along the primary direction by the length and
// hands the direction out as it is.
TEST(VisualArrow, Type20MovesItsEndPoint) {
  // The head point becomes (1,1,0) + 2 * (0,1,0) = (1,3,0).
  ZUNOJTVisualArrow a(20, 0.0f, ZUNOPoint3D(0, 1, 0), 2.0, 1);
  a.SetLeaderEndPt(ZUNOPoint3D(1, 1, 0));
  a.CreateArrow(kXYPlane);
  const Frame f = HeadOf(a);
  ExpectVec(f.point, 1, 3, 0, "point");
  ExpectVec(f.direction, 0, 1, 0, "direction");
  EXPECT_EQ(f.type, 20);
}

// A second CreateArrow starts from the stored angle (pi/2) in the new plane:
// d = sin(a) v + cos(a) u and y = sin(a - pi/2) v + cos(a - pi/2) u.
TEST(VisualArrow, SecondCreateWorksFromTheStoredAngle) {
  ZUNOJTVisualArrow a(18, 0.0f, ZUNOPoint3D(0, 1, 0), 1.0, 1);
  a.CreateArrow(kXYPlane);
  const float turned[9] = {0, 0, 0, 0, 0, 1, 1, 0, 0};  // u = (0,0,1), v = (1,0,0)
  // With a = pi/2 this gives d = v = (1,0,0) and y = u = (0,0,1). The result replaces the primary
  // direction, so the one passed to the constructor is gone after this call.
  a.CreateArrow(turned);
  EXPECT_NEAR(Access::PrimeDir(a).GetX(), 1.0, 1e-7);
  // The stored angle is pi/2 rounded to float, which leaves a cosine of about -4e-8 here, so an
  // exact comparison with 0 would fail.
  EXPECT_NEAR(Access::PrimeDir(a).GetZ(), 0.0, 1e-7);
  const Frame f = HeadOf(a);
  ExpectVec(f.direction, -1, 0, 0, "direction");
  ExpectVec(f.y, 0, 0, 1, "y");
}

TEST(VisualPMI, Defaults) {
  ZUNOJTVisualPMIHandle v(new ZUNOJTVisualPMI());
  EXPECT_EQ(v->GetMechanicalID(), -1);
  EXPECT_EQ(v->GetAnchorPosition(), -1);
  EXPECT_EQ(v->GetArrowCount(), 0);
  EXPECT_TRUE(v->GetDisplayName().isEmpty());

  // With no colour set, GetColor leaves the caller's array as it was, so callers have to fill it
  // with their own default first.
  unsigned short rgb[3] = {1, 2, 3};
  v->GetColor(rgb);
  EXPECT_EQ(rgb[0], 1);
  EXPECT_EQ(rgb[2], 3);

  ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines;
  lines.Add(ZUNODefaultVisualizationPointsArrayHandle(new ZUNODefaultVisualizationPointsArray()));
  // Without polylines the call reports failure and does not clear the caller's list.
  EXPECT_EQ(v->GetPolylines(lines), jt::kFailure);
  EXPECT_EQ(lines.GetSize(), 1);

  ZUNODynamicArray<ZUNOJTVisualPMI::NoteText> texts;
  ZUNODynamicArray<ZUNOPoint3D> points;
  float x[3] = {5, 5, 5}, n[3] = {5, 5, 5}, value = 5;
  RGBA colour{1, 1, 1, 1};
  ZUNOString font("x");
  // Unlike GetPolylines, this succeeds on an empty record and overwrites the outputs: the 5s
  // become 0, the colour channels FLT_MAX and the font name empty.
  EXPECT_EQ(v->GetNoteData(texts, points, x, n, value, colour, font), jt::kOk);
  EXPECT_EQ(texts.GetSize(), 0);
  EXPECT_EQ(x[0], 0.0f);
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(colour.red, FLT_MAX);
  EXPECT_EQ(colour.alpha, FLT_MAX);
  EXPECT_TRUE(font.isEmpty());
}

TEST(VisualPMI, StoresAndCopies) {
  ZUNOJTVisualPMI v;
  v.SetMechanicalID(12);
  v.SetPMIType(2);
  v.SetAnchorPosition(8);
  v.SetDisplayName(ZUNOString("Datum A"));
  // Channels are cut to whole numbers without rounding or scaling: 12.9 reads back as 12 and 0.5
  // as 0.
  v.SetColor(RGBA{12.9f, 255.0f, 0.5f, 1.0f});
  ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines;
  lines.Add(ZUNODefaultVisualizationPointsArrayHandle(new ZUNODefaultVisualizationPointsArray()));
  v.SetPolylines(lines);
  ZUNODynamicArray<ZUNOJTVisualPMI::NoteText> texts{{ZUNOString("A"), 2.0f}};
  ZUNODynamicArray<ZUNOPoint3D> points{ZUNOPoint3D(1, 2, 3)};
  const float x[3] = {1, 0, 0}, n[3] = {0, 0, 1};
  v.SetNoteData(texts, points, x, n, 0.25f, RGBA{1, 2, 3, 4}, ZUNOString("Arial"));

  // Copying duplicates the handles in the polyline list, not the point arrays behind them, so a
  // change to such an array is visible through both records.
  const ZUNOJTVisualPMI copy(v);
  EXPECT_EQ(copy.GetMechanicalID(), 12);
  EXPECT_EQ(copy.GetPMIType(), 2);
  EXPECT_EQ(copy.GetAnchorPosition(), 8);
  EXPECT_EQ(copy.GetDisplayName().toUTF8(), "Datum A");
  unsigned short rgb[3] = {0, 0, 0};
  copy.GetColor(rgb);
  EXPECT_EQ(rgb[0], 12);
  EXPECT_EQ(rgb[1], 255);
  EXPECT_EQ(rgb[2], 0);
  ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> out;
  EXPECT_EQ(copy.GetPolylines(out), jt::kOk);
  ASSERT_EQ(out.GetSize(), 1);
  EXPECT_EQ(out[0], lines[0]);  // shared

  ZUNODynamicArray<ZUNOJTVisualPMI::NoteText> t;
  ZUNODynamicArray<ZUNOPoint3D> p;
  float xo[3], no[3], value = 0;
  RGBA colour{};
  ZUNOString font;
  copy.GetNoteData(t, p, xo, no, value, colour, font);
  ASSERT_EQ(t.GetSize(), 1);
  EXPECT_EQ(t[0].first.toUTF8(), "A");
  EXPECT_EQ(t[0].second, 2.0f);
  EXPECT_EQ(p[0], ZUNOPoint3D(1, 2, 3));
  EXPECT_EQ(xo[0], 1.0f);
  EXPECT_EQ(no[2], 1.0f);
  EXPECT_EQ(value, 0.25f);
  EXPECT_EQ(colour.alpha, 4.0f);
  EXPECT_EQ(font.toUTF8(), "Arial");
}

TEST(VisualPMI, ArrowHeadInfoOnlyInsideTheList) {
  ZUNOJTVisualPMI v;
  ZUNOJTVisualArrowHandle arrow(new ZUNOJTVisualArrow(20, 8.0f, ZUNOPoint3D(1, 0, 0), 2.0, 1));
  // Type 20 moves its head by the length along the direction: (1,2,3) + 2 * (1,0,0) = (3,2,3), the
  // point expected at the end of this test.
  arrow->SetLeaderEndPt(ZUNOPoint3D(1, 2, 3));
  arrow->CreateArrow(kXYPlane);
  ZUNODynamicArray<ZUNOJTVisualArrowHandle> arrows{arrow};
  v.SetArrowHead(arrows);
  EXPECT_EQ(v.GetArrowCount(), 1);

  // With one arrow in the list, index 1 is the first one past the end. Both indexes leave the
  // outputs untouched, and since the test looks at no return value, the preset values are its only
  // sign of that.
  for (int index : {-1, 1}) {
    Frame f;
    v.GetArrowHeadInfo(index, f.point, f.direction, f.y, f.length, &f.half, f.type);
    ExpectVec(f.point, 9, 9, 9, "untouched point");
    EXPECT_EQ(f.length, 9.0f);
    EXPECT_EQ(f.half, 9.0f);
    EXPECT_EQ(f.type, 99);
  }
  Frame f;
  v.GetArrowHeadInfo(0, f.point, f.direction, f.y, f.length, &f.half, f.type);
  ExpectVec(f.point, 3, 2, 3, "point");
  // Type 20 hands its direction out without the negation used for other types, so (1,0,0) comes
  // back as it was given.
  ExpectVec(f.direction, 1, 0, 0, "direction");
  EXPECT_EQ(f.half, 4.0f);
  EXPECT_EQ(f.type, 20);
}
