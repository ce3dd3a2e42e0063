// Text layouts of notes, datums and datum targets as note data of a visual PMI.
#include <gtest/gtest.h>

#include <cfloat>
#include <map>
#include <memory>

#include "AnnotationAccess.h"
#include "ZUNOJTAnnotationDatum.h"
#include "ZUNOJTAnnotationDatumTarget.h"
#include "ZUNOJTAnnotationDisplay.h"
#include "ZUNOJTAnnotationNote.h"
#include "ZUNOJTText.h"
#include "PMIReadBack.h"
#include "ZUNOJTVisualPMI.h"

namespace {
void ExpectPoint(const ZUNOPoint3D& p, double x, double y, double z, const char* what) {
  EXPECT_NEAR(p.GetX(), x, 1e-9) << what;
  EXPECT_NEAR(p.GetY(), y, 1e-9) << what;
  EXPECT_NEAR(p.GetZ(), z, 1e-9) << what;
}

// A display in the plane through origin with x direction (1,0,0) and y
// direction (0,1,0): normal (0,0,1).
ZUNOJTAnnotationDisplayHandle XYDisplay(double ox = 0, double oy = 0, double oz = 0) {
  const double plane[9] = {ox, oy, oz, 1, 0, 0, 0, 1, 0};
  return ZUNOJTAnnotationDisplayHandle(
      new ZUNOJTAnnotationDisplay(plane, ZUNOPoint2D(), 0.0, 0.0, ZUNODynamicArray<ZUNOJTAnnotationLeaderHandle>()));
}

struct TextAttributes {
  ZUNOPoint3D origin, direction;
  double value = 0.0, factor = 0.0;
  RGBA colour{10, 20, 30, 40};
  ZUNOString font{"Arial"};
};

template <typename Kind>
void SetAttributes(Kind& k, TextAttributes a) {
  k.SetTextAttributes(a.origin, a.direction, a.value, a.colour, a.font, a.factor);
}

ZUNOJTAnnotationNoteHandle MakeNote(std::map<int, ZUNOString> texts, const TextAttributes& a, float storedHeight) {
  ZUNOJTAnnotationNoteHandle note(new ZUNOJTAnnotationNote(4, ZUNOJTAnnotation::kNote, ZUNOString("Note 4")));
  note->SetTextArray(texts);
  SetAttributes(*note, a);
  note->SetTextHeight(storedHeight);
  ZUNOJTAnnotationDisplayHandle display = XYDisplay(1, 2, 3);
  note->SetAnnotationDisplay(display);
  return note;
}

ZUNOJTVisualPMIHandle LayOut(ZUNOJTAnnotationNote& note, float h, ZUNOPoint2D position) {
  ZUNOJTVisualPMIHandle v(new ZUNOJTVisualPMI());
  note.ProcessGraphicalPMI(h, position, false, 0.0, ZUNOPoint3D(), ZUNOPoint3D(), v);
  return v;
}

}  // namespace

TEST(NoteAnnotation, TextArrayAppendsInKeyOrder) {
  ZUNOJTAnnotationNote note(1, ZUNOJTAnnotation::kNote, ZUNOString());
  std::map<int, ZUNOString> texts{{2, ZUNOString("B")}, {0, ZUNOString("A")}, {1, ZUNOString("C")}};
  note.SetTextArray(texts);
  EXPECT_EQ(NoteTextStrings(note), (std::vector<std::string>{"A", "C", "B"}));
  std::map<int, ZUNOString> one{{-1, ZUNOString("D")}};
  note.SetTextArray(one);
  std::map<int, ZUNOString> none;
  note.SetTextArray(none);
  EXPECT_EQ(note.GetTextCount(), 4);
  EXPECT_EQ(NoteTextStrings(note), (std::vector<std::string>{"A", "C", "B", "D"}));
}

// Each note releases its own texts: copy, destroy the original, read the copy
// (ASan reports a double free or a stale read).
TEST(NoteAnnotation, CopiesOwnTheirTexts) {
  auto original = std::make_unique<ZUNOJTAnnotationNote>(1, ZUNOJTAnnotation::kNote, ZUNOString("N"));
  std::map<int, ZUNOString> texts{{0, ZUNOString("A")}, {1, ZUNOString("B")}};
  original->SetTextArray(texts);
  ZUNODynamicArray<ZUNOJTText*> before;
  original->GetTextArray(before);
  auto copy = std::make_unique<ZUNOJTAnnotationNote>(*original);
  original.reset();
  ZUNODynamicArray<ZUNOJTText*> after;
  copy->GetTextArray(after);
  ASSERT_EQ(after.GetSize(), 2);
  EXPECT_NE(after[0], before[0]);
  EXPECT_EQ(NoteTextStrings(*copy), (std::vector<std::string>{"A", "B"}));
}

// P = text origin (10,0,0) + plane point at (2,3) = (10,0,0) + (1,2,3) + (2,3,0);
// text direction (1,0,0): X = (1,0,0), Y = X x N = (0,-1,0); one line is 1.5 h lf.
TEST(NoteAnnotation, LinesStartOneAndAHalfHeightsApart) {
  struct Case {
    const char* name;
    double lineFactor;
    double step;
  } cases[] = {{"factor 0 counts as 1", 0.0, 3.0}, {"factor 2", 2.0, 6.0}, {"negative factor", -1.0, 3.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextAttributes a;
    a.origin = ZUNOPoint3D(10, 0, 0);
    a.direction = ZUNOPoint3D(1, 0, 0);
    a.value = 0.5;
    a.factor = c.lineFactor;
    ZUNOJTAnnotationNoteHandle note =
        MakeNote({{0, ZUNOString("A")}, {1, ZUNOString("B")}, {2, ZUNOString("C")}}, a, 0.0f);
    ZUNOJTVisualPMIHandle v = LayOut(*note, 2.0f, ZUNOPoint2D(2, 3));
    const VisualNoteData d = NoteDataOf(v);
    ASSERT_EQ(d.texts.GetSize(), 3);
    ASSERT_EQ(d.points.GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(d.texts[i].second, 2.0f);  // stored 0: every line takes h
      ExpectPoint(d.points[i], 13, 5 - i * c.step, 3, "line start");
    }
    EXPECT_EQ(d.texts[2].first.toUTF8(), "C");
    EXPECT_EQ(d.x[0], 1.0f);
    EXPECT_EQ(d.normal[2], 1.0f);
    EXPECT_EQ(d.value, 0.5f);
    EXPECT_EQ(d.colour.green, 20.0f);
    EXPECT_EQ(d.font.toUTF8(), "Arial");
    EXPECT_EQ(v->GetDisplayName().toUTF8(), "Note 4");
  }
}

// A direction without x and y parts keeps the display's x and y directions.
TEST(NoteAnnotation, DirectionOutOfThePlaneKeepsTheDisplayAxes) {
  TextAttributes a;
  a.direction = ZUNOPoint3D(0, 0, 1);
  ZUNOJTAnnotationNoteHandle note = MakeNote({{0, ZUNOString("A")}, {1, ZUNOString("B")}}, a, 0.0f);
  const VisualNoteData d = NoteDataOf(LayOut(*note, 2.0f, ZUNOPoint2D()));
  ExpectPoint(d.points[0], 1, 2, 3, "first");
  ExpectPoint(d.points[1], 1, 5, 3, "second");
  EXPECT_EQ(d.x[0], 1.0f);
}

// The stored height is divided by 1.36 on every layout and kept; h wins when larger.
TEST(NoteAnnotation, StoredHeightIsDividedEachTime) {
  TextAttributes a;
  ZUNOJTAnnotationNoteHandle note = MakeNote({{0, ZUNOString("A")}, {1, ZUNOString("B")}}, a, 13.6f);
  const float once = 13.6f / 1.36f;
  VisualNoteData d = NoteDataOf(LayOut(*note, 2.0f, ZUNOPoint2D()));
  EXPECT_EQ(d.texts[0].second, once);
  EXPECT_NEAR(d.texts[1].second, 10.0f, 1e-5);
  ExpectPoint(d.points[1], 1, 5, 3, "a line is 1.5 h, not 1.5 of the stored height");
  d = NoteDataOf(LayOut(*note, 2.0f, ZUNOPoint2D()));
  EXPECT_EQ(d.texts[0].second, once / 1.36f);
  d = NoteDataOf(LayOut(*note, 9.0f, ZUNOPoint2D()));
  EXPECT_EQ(d.texts[0].second, 9.0f);
}

TEST(DatumTargetAnnotation, TypeMapping) {
  const int expected[9] = {7, 2, 9, 3, 1, 6, 5, 4, 8};
  ZUNOJTAnnotationDatumTarget t(1, ZUNOJTAnnotation::kDatumTarget, ZUNOString());
  EXPECT_EQ(t.GetDatumTargetType(), 0);
  for (int file = 0; file < 9; ++file) {
    t.SetDatumTargetType(file);
    EXPECT_EQ(t.GetDatumTargetType(), expected[file]) << file;
  }
  for (int file : {9, -1, 1 << 30}) {
    t.SetDatumTargetType(file);
    EXPECT_EQ(t.GetDatumTargetType(), 0) << file;
  }
}

// With text value 0 and h = 2.2 one character is 1.5 along x; the note sits
// half a line down and half its length left of the origin, the label two
// lines above it, centred on it.
TEST(DatumTargetAnnotation, NoteBelowLabelAbove) {
  struct Case {
    const char* name;
    const char* note;
    const char* label;
    double value, factor;
    ZUNOPoint3D direction;
    double o1x, o1y, o2x, o2y;
  } cases[] = {
      // Display axes: x (1,0,0), y (0,1,0).
      {"equal lengths", "10", "A1", 0.0, 0.0, ZUNOPoint3D(0, 0, 1), -1.5, -1.1, -1.5, 3.3},
      {"longer label", "1", "A12", 0.0, 1.0, ZUNOPoint3D(0, 0, 1), -0.75, -1.1, -2.25, 3.3},
      {"empty note", "", "B2", 0.0, 1.0, ZUNOPoint3D(0, 0, 1), 0.0, -1.1, -1.5, 3.3},
      // Text value 1 doubles the character; factor 2 doubles the lines.
      {"value and factor", "10", "A1", 1.0, 2.0, ZUNOPoint3D(0, 0, 1), -3.0, -2.2, -3.0, 6.6},
      // In-plane direction (1,0,0): y = x x N = (0,-1,0).
      {"text direction", "10", "A1", 0.0, 0.0, ZUNOPoint3D(2, 0, 5), -1.5, 1.1, -1.5, -3.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOJTAnnotationDatumTargetHandle t(
        new ZUNOJTAnnotationDatumTarget(3, ZUNOJTAnnotation::kDatumTarget, ZUNOString("Target")));
    t->SetNote(ZUNOString(c.note));
    t->SetLabel(ZUNOString(c.label));
    TextAttributes a;
    a.direction = c.direction;
    a.value = c.value;
    a.factor = c.factor;
    SetAttributes(*t, a);
    ZUNOJTAnnotationDisplayHandle display = XYDisplay();
    t->SetAnnotationDisplay(display);

    ZUNOJTVisualPMIHandle v(new ZUNOJTVisualPMI());
    ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines;
    lines.Add(ZUNODefaultVisualizationPointsArrayHandle(new ZUNODefaultVisualizationPointsArray()));
    v->SetPolylines(lines);
    ZUNOPoint2D unused(7, 7);
    t->ProcessGraphicalPMI(2.2f, unused, true, 3.0, ZUNOPoint3D(1, 1, 1), ZUNOPoint3D(), v);

    const VisualNoteData d = NoteDataOf(v);
    ASSERT_EQ(d.texts.GetSize(), 2);
    EXPECT_EQ(d.texts[0].first.toUTF8(), c.note);
    EXPECT_EQ(d.texts[1].first.toUTF8(), c.label);
    EXPECT_EQ(d.texts[1].second, 2.2f);
    // h is the float 2.2 widened; allow for that in the expectations.
    const double h = 2.2f / 2.2;
    ExpectPoint(d.points[0], c.o1x * h, c.o1y * h, 0, "note");
    ExpectPoint(d.points[1], c.o2x * h, c.o2y * h, 0, "label");
    EXPECT_EQ(d.value, static_cast<float>(c.value));
    EXPECT_EQ(d.colour.blue, 30.0f);
    EXPECT_EQ(v->GetDisplayName().toUTF8(), "Target");
    EXPECT_EQ(v->GetAnchorPosition(), -1);
    ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> kept;
    EXPECT_EQ(v->GetPolylines(kept), 0u);
    EXPECT_EQ(kept.GetSize(), 1);
  }
}

namespace {
ZUNODefaultVisualizationPointsArrayHandle Segment(std::vector<float> xyz) {
  ZUNODefaultVisualizationPointsArrayHandle s(new ZUNODefaultVisualizationPointsArray());
  for (size_t i = 0; i + 2 < xyz.size(); i += 3) s->AddPoint(xyz[i], xyz[i + 1], xyz[i + 2]);
  return s;
}
}  // namespace

// Label "A" with h = 2 in the plane z = 0 along (1,0,0): one character is
// (2,0,0), so the label starts at the text origin (5,5,0) moved left by one,
// (3,5,0), and ends at B = (6,5,0). The leader ends at its tail (20,5,0).
TEST(DatumAnnotation, LabelLayoutAndLeaderTrimming) {
  struct Case {
    const char* name;
    int stubDirection, leaderValue, individually;
    double lineFactor;
    ZUNOPoint3D direction;
    float firstVertexX;  // of the segment that ends at the tail; 0: no segments
    double ox, oy;       // the label's point
    double ix, iy;       // the "1X INDIVIDUALLY " point
    int anchor;
    int segments;        // kept
  } cases[] = {
      // B within h of the segment's first vertex: the label stays, the later segment goes.
      {"segment from near B", 0, 0, 0, 0.0, ZUNOPoint3D(1, 0, 0), 7.5f, 3, 5, 0, 0, 4, 1},
      // No segment near O or B: O becomes the segment's first vertex.
      {"segment from beyond B", 0, 0, 0, 0.0, ZUNOPoint3D(1, 0, 0), 8.5f, 8.5, 5, 0, 0, 4, 1},
      // On a leader the search runs from the tail's segment on: the first
      // segment near B ends it with anchor 8 (stub direction 1 or less) or
      // 9; O first moves half a line along y = (0,-1,0).
      {"on a leader, segment from near B", 0, 1, 0, 0.0, ZUNOPoint3D(1, 0, 0), 7.5f, 3, 4, 0, 0, 8, 1},
      {"stub direction 2 on a leader", 2, 1, 0, 0.0, ZUNOPoint3D(1, 0, 0), 11.5f, 7, 4, 0, 0, 9, 1},
      // The stub points right: the label moves right by its length, the
      // individual text 11 characters further right.
      {"stub to the right", 1, 0, 1, 0.0, ZUNOPoint3D(1, 0, 0), 0.0f, 7, 5, 29, 5, 6, 0},
      // On a leader the label moves half a line along y = x x N = (0,-1,0).
      {"on a leader", 0, 1, 1, 0.0, ZUNOPoint3D(1, 0, 0), 0.0f, 3, 4, -19, 4, 4, 0},
      // Without an in-plane direction the display's y (0,1,0); factor 2.
      {"display axes", 0, 1, 0, 2.0, ZUNOPoint3D(0, 0, 1), 0.0f, 3, 7, 0, 0, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOJTAnnotationDatumHandle d(new ZUNOJTAnnotationDatum(6, ZUNOJTAnnotation::kDatum, ZUNOString("Datum A")));
    d->SetLabel(ZUNOString("A"));
    d->SetStubDirection(c.stubDirection);
    d->SetDatumLeaderVal(c.leaderValue);
    d->SetIndividualAppStatus(c.individually);
    d->SetDatumLeaderTail(ZUNOPoint3D(20, 5, 0));
    TextAttributes a;
    a.origin = ZUNOPoint3D(5, 5, 0);
    a.direction = c.direction;
    a.value = 0.75;
    a.factor = c.lineFactor;
    SetAttributes(*d, a);
    ZUNOJTAnnotationDisplayHandle display = XYDisplay();
    d->SetAnnotationDisplay(display);

    ZUNOJTVisualPMIHandle v(new ZUNOJTVisualPMI());
    ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines;
    if (c.firstVertexX != 0.0f) {
      lines.Add(Segment({c.firstVertexX, 5, 0, 20, 5, 0}));
      lines.Add(Segment({30, 0, 0, 40, 0, 0}));
    }
    v->SetPolylines(lines);
    ZUNOPoint2D unused(7, 7);
    d->ProcessGraphicalPMI(2.0f, unused, true, 1.0, ZUNOPoint3D(1, 1, 1), ZUNOPoint3D(2, 2, 2), v);

    EXPECT_EQ(v->GetAnchorPosition(), c.anchor);
    ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> kept;
    v->GetPolylines(kept);
    ASSERT_EQ(kept.GetSize(), c.segments);
    if (c.segments == 1) {
      EXPECT_EQ(kept[0], lines[0]);
    }
    const VisualNoteData n = NoteDataOf(v);
    ASSERT_EQ(n.texts.GetSize(), c.individually == 1 ? 2 : 1);
    EXPECT_EQ(n.texts[0].first.toUTF8(), "A");
    EXPECT_EQ(n.texts[0].second, 2.0f);
    ExpectPoint(n.points[0], c.ox, c.oy, 0, "label");
    if (c.individually == 1) {
      EXPECT_EQ(n.texts[1].first.toUTF8(), "1X INDIVIDUALLY ");
      ExpectPoint(n.points[1], c.ix, c.iy, 0, "individually");
    }
    EXPECT_EQ(n.x[0], 1.0f);
    EXPECT_EQ(n.normal[2], 1.0f);
    EXPECT_EQ(n.value, 0.75f);
    EXPECT_EQ(n.font.toUTF8(), "Arial");
    EXPECT_EQ(v->GetDisplayName().toUTF8(), "Datum A");
  }
}
