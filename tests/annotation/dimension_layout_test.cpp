// The dimension's graphical layout on a display plane with origin 0, x
// direction (1,0,0) and y direction (0,1,0): text height h = 2 gives the
// line step L = (0,-3,0) (y = x cross the normal (0,0,1)) and the character
// step C = (3/2.2, 0, 0); the text start (10, 20) is the anchor.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DimensionAccess.h"
#include "PMIReadBack.h"
#include "ZUNOJTAnnotationDimension.h"
#include "ZUNOJTAnnotationDisplay.h"
#include "ZUNOJTText.h"

namespace {
using Access = ZUNOJTAnnotationDimensionTestAccess;
using Dim = ZUNOJTAnnotationDimension;

const float kH = 2.0f;
const ZUNOPoint3D kAnchor(10, 20, 0);
const ZUNOPoint3D kL(0, -3, 0);
const ZUNOPoint3D kC(1.5 * 2.0 / 2.2, 0, 0);

struct Placed {
  std::string text;
  float height;
  ZUNOPoint3D at;
};

std::unique_ptr<Dim> PlanarDim(const char* dimensionText = "") {
  auto d = std::make_unique<Dim>(3, ZUNOJTAnnotation::kDimension, ZUNOString("D"));
  const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  ZUNOJTAnnotationDisplayHandle display(
      new ZUNOJTAnnotationDisplay(plane, ZUNOPoint2D(), 0.0, 0.0, ZUNODynamicArray<ZUNOJTAnnotationLeaderHandle>()));
  d->SetAnnotationDisplay(display);
  Access::SetTextDirection(*d, ZUNOPoint3D(1, 0, 0));
  d->SetDimType(Dim::kDimTypeOrdinary);
  Access::DimensionText(*d) = ZUNOString::FromUTF8(dimensionText);
  return d;
}

// A text object at index placed at position, with its height before the x 1000.
void PlaceText(Dim& d, int index, int position, const char* text, float height = 1.36f) {
  d.AddDimTextObject(index, ZUNOString("Text[0]"), ZUNOString::FromUTF8(text));
  d.SetDimTextPosition(index, ZUNOString(std::to_string(position)));
  d.SetDimTextHeight(index, height);
  d.GetDimTextObject(index)->SetStringValue();
}

std::vector<Placed> LayOut(Dim& d, float h = kH) {
  const auto layout = Access::LayOut(d, h, ZUNOPoint2D(10, 20));
  std::vector<Placed> out;
  EXPECT_EQ(layout.texts.GetSize(), layout.points.GetSize());
  for (int i = 0; i < layout.texts.GetSize() && i < layout.points.GetSize(); ++i)
    out.push_back({layout.texts[i].first.toUTF8(), layout.texts[i].second, layout.points[i]});
  return out;
}

void ExpectPlaced(const std::vector<Placed>& got, const std::vector<Placed>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("text " + std::to_string(i) + " " + want[i].text);
    EXPECT_EQ(got[i].text, want[i].text);
    EXPECT_NEAR(got[i].height, want[i].height, 1e-3);
    EXPECT_NEAR(got[i].at.GetX(), want[i].at.GetX(), 1e-9);
    EXPECT_NEAR(got[i].at.GetY(), want[i].at.GetY(), 1e-9);
    EXPECT_NEAR(got[i].at.GetZ(), want[i].at.GetZ(), 1e-9);
  }
}

ZUNOPoint3D At(double lines, double chars) { return kAnchor + kL * lines + kC * chars; }
}  // namespace

TEST(DimensionLayout, BareValueAndComponentAtTheAnchor) {
  auto d = PlanarDim("5");
  Access::ComponentName(*d) = ZUNOString("Bolt");
  ExpectPlaced(LayOut(*d), {{"5", kH, kAnchor}, {"Bolt", kH, kAnchor}});
  EXPECT_EQ(Access::GraphicalTextHeight(*d), kH);
  const auto layout = Access::LayOut(*d, kH, ZUNOPoint2D(10, 20));
  EXPECT_EQ(layout.x, ZUNOPoint3D(1, 0, 0));
  EXPECT_EQ(layout.normal, ZUNOPoint3D(0, 0, 1));
}

TEST(DimensionLayout, TwoAboveLines) {
  auto d = PlanarDim("5");
  PlaceText(*d, 4, 1, "A1;A2");
  // Above heights are the stored height (x 1000) over 1.36.
  ExpectPlaced(LayOut(*d), {{"A1", 1000, At(0, 0)}, {"A2", 1000, At(1, 0)}, {"5", kH, At(2.5, 0)}});
}

TEST(DimensionLayout, TwoLineBeforeText) {
  // w = 2.72 (stored) * 2 characters / (2 * 1.36) = 2: the value 4 character steps on.
  auto d = PlanarDim("5");
  PlaceText(*d, 0, 0, "B1;B2", 0.00272f);
  ExpectPlaced(LayOut(*d), {{"B1", 2, At(0, 0)}, {"B2", 2, At(1, 0)}, {"5", kH, At(0, 4)}});
}

TEST(DimensionLayout, ReferenceDimensionInParentheses) {
  auto d = PlanarDim("10");
  d->SetDimType(Dim::kDimTypeReference);
  ExpectPlaced(LayOut(*d), {{"(10)", kH, ZUNOPoint3D(8, 20, 0)}});
}

TEST(DimensionLayout, ValueDecorations) {
  struct Case {
    const char* name;
    const char* text;
    const char* prefix;
    const char* suffix;
    const char* alpha;
    int chamferDisplay;
    const char* shown;
  } cases[] = {
      {"prefix and suffix", "10", "⌀", "H", "g6", 0, "⌀10H g6"},
      {"prefix already there", "⌀10", "⌀", "", "", 0, "⌀10"},
      {"chamfer 1", "5", "", "", "", 1, "5 X 5"},
      {"chamfer 2", "5", "", "", "", 2, "5 X 45°"},
      {"chamfer 3", "2", "", "", "", 3, "45° X 2"},
      {"chamfer other", "2", "", "", "", 4, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = PlanarDim(c.text);
    Access::PrefixNote(*d) = ZUNOString::FromUTF8(c.prefix);
    Access::SuffixNote(*d) = ZUNOString::FromUTF8(c.suffix);
    d->SetUpperAplhaNumVal(ZUNOString(c.alpha));
    d->SetChamferData(0, c.chamferDisplay);
    ExpectPlaced(LayOut(*d), {{c.shown, kH, kAnchor}});
  }
  // No value text: the notes alone are shown, the alphanumeric value is not.
  auto d = PlanarDim("");
  d->SetUpperAplhaNumVal(ZUNOString("g6"));
  ExpectPlaced(LayOut(*d), {});
  d = PlanarDim("");
  Access::SuffixNote(*d) = ZUNOString("X");
  d->SetUpperAplhaNumVal(ZUNOString("g6"));
  ExpectPlaced(LayOut(*d), {{"X g6", kH, kAnchor}});
}

TEST(DimensionLayout, ChamferTexts) {
  auto d = PlanarDim("5");
  ZUNOString c0("C0"), c1("C1"), c5("C5");
  d->AddChemferText(0, c0);
  d->AddChemferText(1, c1);
  d->AddChemferText(5, c5);  // three texts: indexes 0..2 are shown, 2 has none
  d->SetChamferData(1, 0);
  ExpectPlaced(LayOut(*d), {{"C1", kH, At(1, 0)}, {"C05", kH, kAnchor}});
}

TEST(DimensionLayout, ToleranceTextsAndWidth) {
  struct Case {
    int type;
    std::vector<const char*> order;  // limit texts in placement order
    double lines;                    // cursor advance
    double w;
  } cases[] = {
      {1, {"10,05", "9,95"}, 1.5, 4}, {3, {"10,05", "9,95"}, 1.5, 3}, {6, {"10,05", "9,95"}, 1.5, 3},
      {7, {"10,05", "9,95"}, 1.5, 3}, {5, {"9,95", "10,05"}, 1.5, 4}, {0, {}, 1, 0},
      {2, {}, 1, 0},                  {4, {}, 1, 0},                  {-1, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto d = PlanarDim("10");
    d->SetDimToleranceType(c.type);
    Access::LowerLimitText(*d) = ZUNOString("9,95");
    Access::UpperLimitText(*d) = ZUNOString("10,05");
    PlaceText(*d, 1, 3, "AF");
    PlaceText(*d, 2, 2, "BL");
    Access::ComponentName(*d) = ZUNOString("N");
    std::vector<Placed> want = {{"10", kH, kAnchor}};
    for (const char* limit : c.order)
      want.push_back({limit, kH, At(std::string(limit) == "10,05" ? -0.5 : 0.5, 2)});
    // Below lines start one line further down when nothing came before them.
    const double below = c.lines + (c.type == -1 ? 1 : 0);
    want.push_back({"BL", 1000, At(below, 0)});
    want.push_back({"AF", 1000, At(0, 2 + c.w + 3)});
    want.push_back({"N", kH, At(below + 1, 0)});
    ExpectPlaced(LayOut(*d), want);
  }
}

TEST(DimensionLayout, DualTextsAfterTheValue) {
  // Dual placement 0, dual tolerance type 1: value, upper and lower.
  auto d = PlanarDim("25,4");
  int millimetres = 1;
  d->SetDimUnit(millimetres);
  d->SetDimValueAndTolLimits(1, 25.4, -0.1, 0.2);  // limit texts -0,1 and 0,2
  ZUNOString unit("millimetres");
  d->ProcessDualDim(25.4, 0, unit, 1, -0.1, 0.2, 1);  // "25.4", "0.2", "-0.1"
  // p = anchor - C (4 + 3 + 3); then p - L + C (4 + 1.5); then + 1.5 L.
  ExpectPlaced(LayOut(*d), {{"25,4", kH, kAnchor},
                            {"0,2", kH, At(-0.5, 4)},
                            {"-0,1", kH, At(0.5, 4)},
                            {"25.4", kH, At(0, -10)},
                            {"0.2", kH, At(-1, -4.5)},
                            {"-0.1", kH, At(0.5, -4.5)}});

  // Dual texts V, U, L of one character after the value "12" (w 0, width 3).
  struct Case {
    int placement, type;
    std::vector<Placed> want;
  } cases[] = {
      {1, 3, {{"U", kH, At(-3.5, 0)}, {"L", kH, At(-2, 0)}}},
      {2, 5, {{"L", kH, At(1.5, -0.5)}, {"U", kH, At(3, -0.5)}}},
      {3, -1, {{"V", kH, At(0, 3)}}},
      {1, 6, {{"V", kH, At(-2.5, 0)}, {"U", kH, At(-3.5, 2.5)}, {"L", kH, At(-2, 2.5)}}},
      {2, 7, {{"V", kH, At(2.5, -0.5)}, {"U", kH, At(1.5, 2)}, {"L", kH, At(3, 2)}}},
      {0, 2, {{"V", kH, At(0, -5)}}},
      {9, 4, {{"V", kH, kAnchor}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.placement) + " " + std::to_string(c.type));
    auto e = PlanarDim("12");
    Access::DualValue(*e) = ZUNOString("V");
    Access::DualUpper(*e) = ZUNOString("U");
    Access::DualLower(*e) = ZUNOString("L");
    Access::SetDual(*e, c.placement, c.type);
    std::vector<Placed> want = {{"12", kH, kAnchor}};
    want.insert(want.end(), c.want.begin(), c.want.end());
    ExpectPlaced(LayOut(*e), want);
  }
}

TEST(DimensionLayout, HoleCalloutShowsTheParameterLines) {
  auto d = PlanarDim("5");
  d->SetDimType(Dim::kDimTypeHoleCallout);
  Access::ParaDimText(*d) = ZUNOString("A;B;CC");
  PlaceText(*d, 1, 3, "AF");
  // Three lines from main - 1.5 L; then the first-before position moves by
  // the last line's 2 characters, and the after text by 1 + 0 + 3 more.
  ExpectPlaced(LayOut(*d), {{"A", kH, At(-1.5, 0)}, {"B", kH, At(-0.5, 0)}, {"CC", kH, At(0.5, 0)},
                            {"AF", 1000, At(0, 2 + 1 + 3)}});
}

TEST(DimensionLayout, ZeroTextDirectionStepsAlongTheDisplayY) {
  auto d = PlanarDim("5");
  Access::SetTextDirection(*d, ZUNOPoint3D(0, 0, 7));
  PlaceText(*d, 4, 1, "A1;A2");
  PlaceText(*d, 5, 3, "AF");
  const auto layout = Access::LayOut(*d, kH, ZUNOPoint2D(10, 20));
  EXPECT_EQ(layout.x, ZUNOPoint3D(1, 0, 0));  // the display's x direction
  // L = (0, 3, 0); C = 0: no text moves along the line.
  ExpectPlaced(LayOut(*d), {{"A1", 1000, ZUNOPoint3D(10, 20, 0)},
                            {"A2", 1000, ZUNOPoint3D(10, 23, 0)},
                            {"5", kH, ZUNOPoint3D(10, 27.5, 0)},
                            {"AF", 1000, ZUNOPoint3D(10, 20, 0)}});
}

TEST(DimensionLayout, LineFactorAndTextOrigin) {
  auto d = PlanarDim("5");
  Access::SetFactor(*d, 2.0);
  Access::SetTextOrigin(*d, ZUNOPoint3D(1, 1, 1));
  PlaceText(*d, 4, 1, "A1");
  ExpectPlaced(LayOut(*d), {{"A1", 1000, ZUNOPoint3D(11, 21, 1)}, {"5", kH, ZUNOPoint3D(11, 21 - 9, 1)}});
}

// A zero text height leaves every position finite (no division by it).
TEST(DimensionLayout, ZeroHeightStaysFinite) {
  auto d = PlanarDim("5");
  PlaceText(*d, 0, 0, "B1;B2");
  d->SetDimToleranceType(1);
  for (const Placed& p : LayOut(*d, 0.0f)) {
    SCOPED_TRACE(p.text);
    EXPECT_TRUE(std::isfinite(p.at.GetX()) && std::isfinite(p.at.GetY()) && std::isfinite(p.at.GetZ()));
    EXPECT_EQ(p.at, kAnchor);
  }
  // Without a display the plane is all zeros: still finite.
  Dim bare(1, ZUNOJTAnnotation::kDimension, ZUNOString());
  Access::DimensionText(bare) = ZUNOString("7");
  for (const Placed& p : LayOut(bare)) EXPECT_EQ(p.at, ZUNOPoint3D(0, 0, 0));
}

// The graphical pass hands the laid-out texts and the name to the visual PMI;
// a name starting with "Checked" (case-sensitive) trims its polylines to the
// leader: a segment with no end near the leader tail (0,0,0) is dropped.
TEST(DimensionLayout, GraphicalPassAndCheckedFilter) {
  for (const char* name : {"Checked 1", "checked 1"}) {
    SCOPED_TRACE(name);
    auto d = PlanarDim("5");
    d->SetAnnotationName(ZUNOString(name));
    ZUNOJTVisualPMIHandle visual(new ZUNOJTVisualPMI());
    ZUNODefaultVisualizationPointsArrayHandle far(new ZUNODefaultVisualizationPointsArray());
    far->AddPoint(100, 100, 0);
    far->AddPoint(200, 100, 0);
    ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines;
    lines.Add(far);
    visual->SetPolylines(lines);
    ZUNOPoint2D start(10, 20);
    d->ProcessGraphicalPMI(kH, start, false, 0.0, ZUNOPoint3D(), ZUNOPoint3D(), visual);
    EXPECT_EQ(visual->GetDisplayName().toUTF8(), name);
    const VisualNoteData note = NoteDataOf(visual);
    ASSERT_EQ(note.texts.GetSize(), 1);
    EXPECT_EQ(note.texts[0].first.toUTF8(), "5");
    EXPECT_EQ(note.points[0], kAnchor);
    EXPECT_EQ(note.x[0], 1.0f);
    EXPECT_EQ(note.normal[2], 1.0f);
    lines.Clear();
    visual->GetPolylines(lines);
    EXPECT_EQ(lines.GetSize(), name[0] == 'C' ? 0 : 1);
  }
  // Without a visual PMI nothing happens (and the text is not decorated).
  auto d = PlanarDim("5");
  ZUNOJTVisualPMIHandle none;
  ZUNOPoint2D start(10, 20);
  d->ProcessGraphicalPMI(kH, start, false, 0.0, ZUNOPoint3D(), ZUNOPoint3D(), none);
  EXPECT_EQ(Access::GraphicalTextHeight(*d), 0.0f);
}
