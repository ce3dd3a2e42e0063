// Feature control frame layout: the frame text and the four kinds of free
// text placed in the display plane, against vectors worked out by hand from
// the layout rules. Plane: origin 0, x (1,0,0), y (0,1,0), so the normal is
// (0,0,1) and, with text direction (1,0,0), rows run along (0,-1,0).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GDTAccess.h"
#include "ZUNOJTAnnotationDisplay.h"
#include "ZUNOJTAnnotationGDT.h"
#include "ZUNOJTAnnotationToleranceCompartment.h"
#include "ZUNOJTVisualPMI.h"

namespace {
using GDT = ZUNOJTAnnotationGDT;
using Access = ZUNOJTAnnotationGDTTestAccess;

constexpr float kH = 2.0f;           // graphical text height h
// Times 1000 this is 2.72, and divided by 1.36 in the layout it gives a free-text line height of
// 2, the number behind the expected positions.
constexpr float kStoredHeight = 0.00272f;  // file text height, stored x 1000
const ZUNOPoint3D kOrigin(10, 20, 0);  // text origin

struct Note {
  std::vector<std::pair<std::string, float>> texts;
  std::vector<ZUNOPoint3D> points;
  float x[3] = {}, normal[3] = {};
  float value = 0;
  ZUNOString font;
  ZUNOString name;
  int anchor = 0;
};

// A position FCF with one compartment "0.1": frame text U+2316 U+25C6 "0.1"
// (5 units, row length 3).
ZUNOJTAnnotationGDTHandle MakeFCF(const ZUNOPoint3D& direction, int stubDirection = 0) {
  ZUNOJTAnnotationGDTHandle gdt(new GDT(5, ZUNOJTAnnotation::kFeatureControlFrame, ZUNOString("FCF 5")));
  // Three triples: origin, x direction, y direction.
  const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  ZUNOJTAnnotationDisplayHandle display(
      new ZUNOJTAnnotationDisplay(plane, ZUNOPoint2D(), 0.0, 0.0, ZUNODynamicArray<ZUNOJTAnnotationLeaderHandle>()));
  gdt->SetAnnotationDisplay(display);
  int position = 3, zero = 0;
  gdt->SetType(position);
  ZUNOJTAnnotationToleranceCompartmentHandle c(new ZUNOJTAnnotationToleranceCompartment());
  ZUNOString value("0.1");
  c->SetStringValue(value);
  gdt->AddTolCompartmentObject(zero, c);
  gdt->SetFCFTextHeight(kStoredHeight);
  RGBA colour{1, 2, 3, 4};
  ZUNOString font("Arial");
  double size = 0.75, line = 0.0;
  gdt->SetTextAttributes(kOrigin, direction, size, colour, font, line);
  // With 0 the plain layout reports anchor 4; 1 leads to anchor 6, which moves both the frame and
  // the line above it to the left.
  gdt->SetStubDirection(stubDirection);
  return gdt;
}

// Kinds are 0 prefix, 1 above, 2 below and 3 suffix. With a negative length none is stored.
void AddText(GDT& gdt, int index, int kind, const char* text, int length = -1) {
  gdt.AddFCFTextObject(index, ZUNOString("[0]"), ZUNOString(text));
  gdt.AddFCFTextPosition(index, kind);
  if (length >= 0) gdt.AddFCFTextLength(index, length);
}

Note Layout(GDT& gdt) {
  // The free texts have to be processed before the graphical pass places them. A layout changes
  // the object, because the stored height is divided on each pass, so a second call on the same
  // frame gives smaller free text.
  gdt.ProcessFCFText();
  ZUNOJTVisualPMIHandle visual(new ZUNOJTVisualPMI());
  ZUNOPoint2D unused;
  gdt.ProcessGraphicalPMI(kH, unused, false, 0.0, ZUNOPoint3D(), ZUNOPoint3D(), visual);
  Note n;
  ZUNODynamicArray<ZUNOJTVisualPMI::NoteText> texts;
  ZUNODynamicArray<ZUNOPoint3D> points;
  RGBA colour;
  visual->GetNoteData(texts, points, n.x, n.normal, n.value, colour, n.font);
  for (int i = 0; i < texts.GetSize(); ++i) n.texts.push_back({texts[i].first.toUTF8(), texts[i].second});
  for (int i = 0; i < points.GetSize(); ++i) n.points.push_back(points[i]);
  n.name = visual->GetDisplayName();
  n.anchor = visual->GetAnchorPosition();
  return n;
}

void ExpectPoint(const ZUNOPoint3D& got, double x, double y, double z) {
  EXPECT_NEAR(got.GetX(), x, 1e-9);
  EXPECT_NEAR(got.GetY(), y, 1e-9);
  EXPECT_NEAR(got.GetZ(), z, 1e-9);
}

const std::string kFrame = u8"\u2316\u25C60.1";
const double kW = kH / 2.2 * 1.5;                         // one character along x
// Worked out in float and widened last. Plain double arithmetic can differ by about 1e-7, which is
// more than the 1e-9 that ExpectPoint allows.
const double kLH = static_cast<double>(kStoredHeight * 1000.0f / 1.36f);  // one free-text line
}  // namespace

// In numbers: one character is 2 / 2.2 * 1.5 = 1.364 wide, so three of them shift the frame from x
// 10 to 5.909, and half a row of height 2 lifts it from y 20 to 21.
TEST(FCFLayout, WithoutFreeTextsTheFrameSitsBeforeTheOrigin) {
  ZUNOJTAnnotationGDTHandle gdt = MakeFCF(ZUNOPoint3D(1, 0, 0));
  Note n = Layout(*gdt);
  ASSERT_EQ(n.texts.size(), 1u);
  EXPECT_EQ(n.texts[0].first, kFrame);
  EXPECT_EQ(n.texts[0].second, kH);
  // C - Lh (n / 2) - W Lmax with Lh = (0,-2,0), n = 1, Lmax = 3.
  ExpectPoint(n.points[0], 10 - 3 * kW, 21, 0);
  EXPECT_EQ(n.x[0], 1.0f);
  EXPECT_EQ(n.normal[2], 1.0f);
  EXPECT_EQ(n.value, 0.75f);
  EXPECT_EQ(n.font.toUTF8(), "Arial");
  EXPECT_EQ(n.name.toUTF8(), "FCF 5");
  EXPECT_EQ(n.anchor, 4);
}

TEST(FCFLayout, OneFreeTextOfEachKind) {
  // With a line height of 2, free lines are 1.5 * 2 = 3 apart: the prefix lines lie at y 17 and
  // 14, and the frame follows at 20 - 6 - 1.5 = 12.5. The text above sits at 21.5 + 3 + 1.5 = 26,
  // the one below at 19 - 1.5 - 7 = 10.5. Suffix lines start at x 22, at y 20 and 17.
  struct Case {
    const char* name;
    int kind;
    const char* text;
    int stub;
    std::vector<std::string> texts;  // after the frame
    std::vector<ZUNOPoint3D> points;   // frame first
  } cases[] = {
      {"prefix of two lines", 0, "P1;P2", 0, {"P1", "P2"},
       {ZUNOPoint3D(10 + 2 * kW, 20 - 3 * kLH - 1.5, 0), ZUNOPoint3D(10, 20 - 1.5 * kLH, 0),
        ZUNOPoint3D(10, 20 - 3 * kLH, 0)}},
      {"above", 1, "A1", 0, {"A1"},
       {ZUNOPoint3D(10, 21.5, 0), ZUNOPoint3D(10, 21.5 + 1.5 * kLH + 1.5, 0)}},
      {"above with a stub: anchor 6 shifts frame and line", 1, "A1", 1, {"A1"},
       {ZUNOPoint3D(10 - 2, 21.5, 0), ZUNOPoint3D(10 - kW * 3 * kH / 5.75, 21.5 + 1.5 * kLH + 1.5, 0)}},
      {"below", 2, "B1", 0, {"B1"},
       {ZUNOPoint3D(10, 19, 0), ZUNOPoint3D(10, 19 - 1.5 - 3.5 * kLH, 0)}},
      {"suffix", 3, "S1;S2", 0, {"S1", "S2"},
       {ZUNOPoint3D(10, 20, 0), ZUNOPoint3D(22, 20, 0), ZUNOPoint3D(22, 20 - 1.5 * kLH, 0)}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ZUNOJTAnnotationGDTHandle gdt = MakeFCF(ZUNOPoint3D(1, 0, 0), k.stub);
    AddText(*gdt, 0, k.kind, k.text, 2);
    Note n = Layout(*gdt);
    ASSERT_EQ(n.texts.size(), k.texts.size() + 1);
    EXPECT_EQ(n.texts[0].first, kFrame);
    for (size_t i = 0; i < k.texts.size(); ++i) {
      EXPECT_EQ(n.texts[i + 1].first, k.texts[i]);
      EXPECT_EQ(n.texts[i + 1].second, static_cast<float>(kLH));
    }
    ASSERT_EQ(n.points.size(), k.points.size());
    for (size_t i = 0; i < k.points.size(); ++i) {
      SCOPED_TRACE(i);
      ExpectPoint(n.points[i], k.points[i].GetX(), k.points[i].GetY(), k.points[i].GetZ());
    }
  }
}

TEST(FCFLayout, ZeroTextDirectionUsesTheDisplayAxes) {
  // (0,0,1) is parallel to the plane normal and has no part in the plane, so no row direction can
  // come from it. The note then gets the display's x axis, (1,0,0).
  ZUNOJTAnnotationGDTHandle gdt = MakeFCF(ZUNOPoint3D(0, 0, 1));
  Note n = Layout(*gdt);
  ASSERT_EQ(n.points.size(), 1u);
  // X stays zero, Y is the display's y direction: A = C - Lh / 2.
  ExpectPoint(n.points[0], 10, 19, 0);
  EXPECT_EQ(n.x[0], 1.0f);
  EXPECT_EQ(n.x[1], 0.0f);
}

TEST(FCFLayout, EveryPassDividesTheStoredHeight) {
  ZUNOJTAnnotationGDTHandle gdt = MakeFCF(ZUNOPoint3D(1, 0, 0));
  // Read before the first Layout, which already changes it: 2.72 becomes 2 and then about 1.47.
  // The expected value divides twice in float, step by step, to reach the same rounding. The
  // graphical height stays at the value passed in.
  const float stored = Access::FCFTextHeight(*gdt);
  Layout(*gdt);
  Layout(*gdt);
  EXPECT_EQ(Access::FCFTextHeight(*gdt), stored / 1.36f / 1.36f);
  EXPECT_EQ(Access::GraphicalTextHeight(*gdt), kH);
}
