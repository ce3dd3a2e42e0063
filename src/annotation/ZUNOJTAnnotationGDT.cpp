/*
 * Builds the text of a geometric tolerance frame and lays it out, with its surrounding note texts,
 * for display. The Add methods fill two index-keyed stores, note texts and tolerance compartments,
 * and the PMI string then adds common-zone and MAX data to compartments already stored.
 * BuildFrameText joins the characteristic symbol with one row per compartment. ProcessGraphicalPMI
 * measures that string, places leader and frame from the first usable note text, sets the other
 * texts relative to it and passes everything to the visual object. Compartments, texts and text
 * attributes therefore have to be in place before the graphical pass.
 */
#include "ZUNOJTAnnotationGDT.h"

#include <cfloat>
#include <cstdint>
#include <vector>

#include "JTGDTSymbols.h"
#include "PMITextPlane.h"
#include "ZUNOJTAnnotationDatumRef.h"
#include "ZUNOJTAnnotationDatumRefBox.h"
#include "ZUNOJTAnnotationToleranceCompartment.h"
#include "ZUNOJTText.h"
#include "ZUNOJTVisualPMI.h"
#include "ZUNONumFormatter.h"
#include "Zk_Def.h"

namespace {
using Compartment = ZUNOJTAnnotationToleranceCompartment;

constexpr char16_t kCellSeparator = 0x25C6;
constexpr char16_t kRowSeparator = 0x000A;
// Takes the place of the cell separator after the characteristic symbol when the frame has two or
// more rows.
constexpr char16_t kSpanningSymbolMark = 0x000D;
constexpr char16_t kAfterIdentifierFrame = 0x25C7;
constexpr char16_t kCircledU = 0x24CA;
// Every graphical pass divides the stored frame text height by it.
constexpr float kGraphicalHeightDivisor = 1.36f;

ZUNOString Unit(char16_t unit) { return ZUNOString(std::u16string(1, unit)); }

// (GDTType, GDTSuperType) of the file's characteristic codes 0..13.
struct TypePair {
  ZUNOJTAnnotationGDT::GDTType type;
  ZUNOJTAnnotationGDT::GDTSuperType super;
};
// The row position is the file code, so reordering rows changes what SetType stores: code 3
// selects kPosition with kSuperLocation.
constexpr TypePair kFileTypes[] = {
    {ZUNOJTAnnotationGDT::kLineProfile, ZUNOJTAnnotationGDT::kSuperProfile},
    {ZUNOJTAnnotationGDT::kCircularRunout, ZUNOJTAnnotationGDT::kSuperRunout},
    {ZUNOJTAnnotationGDT::kPerpendicularity, ZUNOJTAnnotationGDT::kSuperOrientation},
    {ZUNOJTAnnotationGDT::kPosition, ZUNOJTAnnotationGDT::kSuperLocation},
    {ZUNOJTAnnotationGDT::kTotalRunout, ZUNOJTAnnotationGDT::kSuperRunout},
    {ZUNOJTAnnotationGDT::kSurfaceProfile, ZUNOJTAnnotationGDT::kSuperProfile},
    {ZUNOJTAnnotationGDT::kCylindricity, ZUNOJTAnnotationGDT::kSuperForm},
    {ZUNOJTAnnotationGDT::kSymmetry, ZUNOJTAnnotationGDT::kSuperLocation},
    {ZUNOJTAnnotationGDT::kAngularity, ZUNOJTAnnotationGDT::kSuperOrientation},
    {ZUNOJTAnnotationGDT::kParallelism, ZUNOJTAnnotationGDT::kSuperOrientation},
    {ZUNOJTAnnotationGDT::kConcentricity, ZUNOJTAnnotationGDT::kSuperLocation},
    {ZUNOJTAnnotationGDT::kFlatness, ZUNOJTAnnotationGDT::kSuperForm},
    {ZUNOJTAnnotationGDT::kCircularity, ZUNOJTAnnotationGDT::kSuperForm},
    {ZUNOJTAnnotationGDT::kStraightness, ZUNOJTAnnotationGDT::kSuperForm},
};

// Symbol-table row (column 0) of each GDTType 0..15; -1 for a blank.
constexpr int kTypeSymbolRows[] = {15, 18, 19, 20, 21, 22, 25, 24, 23, 16, 82, 67, 56, -1, 72, 2};

// The text of place kind k: prefix 0, above 1, below 2, suffix 3.
constexpr int kPlaceOfGDTText[] = {1, 2, 0, 3};
}  // namespace

ZUNOJTAnnotationGDT::ZUNOJTAnnotationGDT(int id, AnnotationType type, const ZUNOString& name)
    : ZUNOJTAnnotation(id, type, name), colour_{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX} {}

ZUNOJTAnnotationGDT::ZUNOJTAnnotationGDT(const ZUNOJTAnnotationGDT& other) = default;

ZUNOJTAnnotationGDT::~ZUNOJTAnnotationGDT() = default;

// Codes outside the table, negative ones included, reset both fields to their none values, so a
// type from an earlier call does not linger.
void ZUNOJTAnnotationGDT::SetType(int& fileType) {
  if (fileType >= 0 && fileType < static_cast<int>(sizeof kFileTypes / sizeof kFileTypes[0])) {
    tolType_ = kFileTypes[fileType].type;
    superType_ = kFileTypes[fileType].super;
  } else {
    tolType_ = kTolNone;
    superType_ = kSuperNone;
  }
}

// emplace does not overwrite, so a text already stored at this index stays. For a new index the
// value may be added after storing, because both handles refer to the same object.
void ZUNOJTAnnotationGDT::AddFCFTextObject(int& index, const ZUNOString& itemKey, const ZUNOString& value) {
  ZUNOJTTextHandle text(new ZUNOJTText());
  if (!text.IsValid()) return;
  texts_.emplace(index, text);
  text->AddItemIndexVsString(itemKey, value, ZUNOJTFontInfo());
}

void ZUNOJTAnnotationGDT::AddTolCompartmentObject(int& index, ZUNOJTAnnotationToleranceCompartmentHandle& compartment) {
  if (compartment.IsValid()) compartments_.emplace(index, compartment);
}

// Only flag 1 has an effect. The value is scaled before formatting, so 0.0005 reaches the
// formatter as 0.5. ProcessPMIString and ProcessGTolData read the result, so this has to run
// before them.
void ZUNOJTAnnotationGDT::ProcessSemanticMaxVal(int flag, double value) {
  if (flag != 1) return;
  semanticMax_ = true;
  semanticMaxText_ = ZUNONumFormatter("C").FormatDouble(value * 1000.0);
}

void ZUNOJTAnnotationGDT::SetTextAttributes(const ZUNOPoint3D& origin, const ZUNOPoint3D& direction,
                                            const double& sizeFactor, RGBA& colour, ZUNOString& font,
                                            double& lineFactor) {
  textOrigin_ = origin;
  textDirection_ = direction;
  sizeFactor_ = sizeFactor;
  colour_ = colour;
  font_ = font;
  lineFactor_ = lineFactor;
}

void ZUNOJTAnnotationGDT::ProcessFCFText() {
  for (auto& entry : texts_)
    if (entry.second.IsValid()) entry.second->SetStringValue();
}

// Line i of the string belongs to the compartment with index i, and lines without a compartment
// are skipped. An empty string falls back to the semantic maximum, which goes to compartment 0
// only.
void ZUNOJTAnnotationGDT::ProcessPMIString(ZUNOString& pmiString) {
  if (pmiString.isEmpty()) {
    if (semanticMaxText_.isEmpty()) return;
    ZUNOJTAnnotationToleranceCompartmentHandle first;
    GetTolCompartmentObject(0, first);
    ZUNOString bonus = ZUNOString("MAX") + semanticMaxText_;
    if (first.IsValid()) first->SetMaxBonusVal(bonus);
    return;
  }
  // The separator is a literal backslash followed by n, not a newline character.
  const std::vector<ZUNOString> lines = ZUNOSplitString(pmiString, ZUNOString("\\n"));
  for (size_t i = 0; i < lines.size(); ++i) {
    ZUNOJTAnnotationToleranceCompartmentHandle compartment;
    if (i <= static_cast<size_t>(INT32_MAX)) GetTolCompartmentObject(static_cast<int>(i), compartment);
    if (!compartment.IsValid()) continue;
    const ZUNOString& line = lines[i];
    for (const ZUNOString& token : ZUNOSplitString(line, ZUNOString("\\w")))
      if (token.endsWith(ZUNOString("CZ"))) compartment->SetCommonZoneState(true);
    const int max = line.indexOf(ZUNOString("MAX"));
    if (max < 0) continue;
    ZUNOString bonus = line.substring(max);
    const int backslash = bonus.indexOf(ZUNOString("\\"));
    if (backslash > 0) bonus = bonus.substring(0, backslash);
    compartment->SetMaxBonusVal(bonus);
  }
}

// A missing index clears out to an empty handle, so callers can test IsValid without resetting the
// handle between lookups.
void ZUNOJTAnnotationGDT::GetTolCompartmentObject(int index, ZUNOJTAnnotationToleranceCompartmentHandle& out) const {
  auto it = compartments_.find(index);
  out = it == compartments_.end() ? ZUNOJTAnnotationToleranceCompartmentHandle() : it->second;
}

// Unlike the compartment lookup, a missing index leaves out as the caller passed it.
void ZUNOJTAnnotationGDT::GetFCFTextObject(const int& index, ZUNOJTTextHandle& out) const {
  auto it = texts_.find(index);
  if (it != texts_.end()) out = it->second;
}

bool ZUNOJTAnnotationGDT::GetFCFText(int index, ZUNOString& out) const {
  auto it = texts_.find(index);
  if (it == texts_.end() || !it->second.IsValid()) return false;
  it->second->GetStringValue(out);
  return true;
}

double ZUNOJTAnnotationGDT::GetFCFTextLength(int& index) const {
  auto it = textLengths_.find(index);
  return it == textLengths_.end() ? -1.0 : it->second;
}

// The -1 for a missing index lies outside the place kinds 0 to 3, so ProcessGraphicalPMI skips
// such a text.
int ZUNOJTAnnotationGDT::GetFCFTextPosition(int& index) const {
  auto it = textPositions_.find(index);
  return it == textPositions_.end() ? -1 : it->second;
}

// The lowest index with the wanted place wins. The search ends there even if that index has no
// usable text, and out then stays unchanged.
void ZUNOJTAnnotationGDT::GetPlaceText(int kind, ZUNOString& out) const {
  for (int index = 0; index <= 3; ++index) {
    auto it = textPositions_.find(index);
    if (it == textPositions_.end() || it->second != kind) continue;
    GetFCFText(index, out);
    return;
  }
}

void ZUNOJTAnnotationGDT::GetGDTNoteString(const JTGDTText& which, ZUNOString& out) const {
  // The range test has to come before the table read, which has no bounds check of its own; other
  // values leave out unchanged.
  if (which >= kAbove && which <= kSuffix) GetPlaceText(kPlaceOfGDTText[which], out);
}

// Joins the note texts in the order prefix, suffix, above, below, with a separator only between
// non-empty ones. A prefix replaces what out held; without one, the others are appended to any
// text already in it.
void ZUNOJTAnnotationGDT::GetFCFText(ZUNOString& out) const {
  if (texts_.empty()) return;
  const ZUNOString separator = Unit(kCellSeparator);
  ZUNOString prefix, suffix, above, below;
  GetPrefixNoteString(prefix);
  GetSuffixNoteString(suffix);
  GetAboveNoteString(above);
  GetBelowNoteString(below);
  if (!prefix.isEmpty()) out = prefix;
  for (const ZUNOString* text : {&suffix, &above, &below}) {
    if (text->isEmpty()) continue;
    if (out.isEmpty())
      out = *text;
    else
      out += separator + *text;
  }
}

void ZUNOJTAnnotationGDT::GetTolTypeStr(ZUNOString& out) const {
  const int type = tolType_;
  const int row = type >= 0 && type < static_cast<int>(sizeof kTypeSymbolRows / sizeof kTypeSymbolRows[0])
                      ? kTypeSymbolRows[type]
                      : -1;
  // Types without a symbol row give a space, not an empty string, so the characteristic cell is
  // kept. Type 0 uses row 15, while type 13 has -1 and gives the space.
  out = row < 0 ? ZUNOString(" ") : jtgdt::Symbol(row, 0);
}

// Builds one frame row in a local string and appends it to text. Without a valid compartment both
// text and length stay untouched, so the caller has to set length beforehand.
void ZUNOJTAnnotationGDT::ProcessGTolData(int compartmentIndex, ZUNOString& text, double& length) {
  auto found = compartments_.find(compartmentIndex);
  if (found == compartments_.end() || !found->second.IsValid()) return;
  const Compartment& c = *found->second;
  const ZUNONumFormatter format("C");
  const ZUNOString separator = Unit(kCellSeparator);
  ZUNOString row;

  switch (c.GetValueType()) {
    case Compartment::kValueDiameter: row += jtgdt::Symbol(jtgdt::kDiameterRow, 0); break;
    case Compartment::kValueRunout: row += jtgdt::Symbol(72, 0); break;
    case Compartment::kValueSphericalDiameter: row += ZUNOString("S") + jtgdt::Symbol(jtgdt::kDiameterRow, 0); break;
    case Compartment::kValueSquare: row += jtgdt::Symbol(jtgdt::kSquareRow, 0); break;
    default: break;
  }
  ZUNOString value;
  c.GetStringValue(value);
  row += value;
  switch (c.GetMaterialConditionType()) {
    case kJTMaximumMaterialCondition: row += jtgdt::Symbol(77, 0); break;
    case kJTLeastMaterialCondition: row += jtgdt::Symbol(76, 1); break;
    case kJTRegardlessOfFeatureSize: row += jtgdt::Symbol(51, 0); break;
    default: break;
  }
  // Unit bases run from index 0 to the first index without both parts, so
  // at most as many as the compartment holds.
  ZUNOString basis;
  for (int i = 0; c.GetUnitBasisText(i, basis); ++i) row += ZUNOString("/") + basis;

  ZUNOString name;
  GetAnnotationName(name);
  // Names starting with "Checked" get a reduced row: most modifiers are left out, and the maximum
  // comes from ProcessSemanticMaxVal instead of the compartment's bonus text.
  const bool checked = name.startsWith(ZUNOString("Checked"));
  if (!checked) {
    if (c.GetFreeStateType() == kJTFreeState) row += jtgdt::Symbol(38, 0);
    if (c.GetTangentPlaneType() == kJTTangentPlane) row += jtgdt::Symbol(52, 0);
  }
  if (c.GetProjectedConditionType()) row += jtgdt::Symbol(80, 0) + format.FormatDouble(c.GetProjTolLength());
  if (!checked) {
    double unequal = 0.0;
    if (c.GetTolUneqVal(unequal)) row += Unit(kCircledU) + format.FormatDouble(unequal);
    if (c.GetStatisticalType()) row += jtgdt::Symbol(88, 1);
    if (c.GetCommonZoneState()) row += ZUNOString("CZ");
    ZUNOString bonus;
    if (c.GetMaxBonusVal(bonus)) row += separator + bonus;
  } else if (semanticMax_) {
    row += separator + jtgdt::Symbol(jtgdt::kDiameterRow, 0) + semanticMaxText_ + ZUNOString("MAX");
  }
  // Runs before the datum cells are added, so 0.5 becomes 0,5 while points in datum labels and
  // after-identifier labels stay.
  if (commaAsDecimal_) row.replace(u'.', u',');

  // Datum boxes. The fetched reference and the extension text carry over
  // from one index and one box to the next, as the frame is drawn.
  ZUNOJTAnnotationDatumRefHandle ref;
  ZUNOString extension;
  for (int slot = 0; slot < 3; ++slot) {
    ZUNOJTAnnotationDatumRefBoxHandle box;
    c.GetDRFBox(slot, box);
    if (!box.IsValid()) continue;
    // A valid box opens its cell even if it yields no label; an invalid slot adds no cell at all.
    row += separator;
    bool labelled = false;
    const int count = box->GetDatumRefCount();
    for (int j = 0; j < count; ++j) {
      box->GetDatumRefObject(j, ref);
      if (!ref.IsValid()) break;
      const ZUNOString& label = ref->GetDatumRefLabel();
      if (!label.isEmpty()) {
        // The dash goes only between non-empty labels, so A, an empty label and B give A-B.
        if (labelled) row += ZUNOString("-");
        row += label;
        labelled = true;
      }
      if (!ref->GetDatumExtText().isEmpty()) extension = ref->GetDatumExtText();
    }
    // Example of the carry-over: if the first box has label A with extension M and the second has
    // label B without one, the cells read AM and BM.
    row += extension;
  }

  // After-identifiers; an absent index repeats the previous entry and an
  // unknown type the previous symbol.
  ZUNOJTAfterIndicator indicator;
  ZUNOString symbol;
  const int indicators = c.GetAfterIdentifierCount();
  for (int i = 0; i < indicators; ++i) {
    c.GetAfterIdentifier(i, indicator);
    switch (indicator.type) {
      case 1: symbol = jtgdt::Symbol(25, 0); break;
      case 2: symbol = jtgdt::Symbol(24, 0); break;
      case 3: symbol = jtgdt::Symbol(23, 0); break;
      case 4: symbol = jtgdt::Symbol(67, 0); break;
      default: break;
    }
    row += Unit(kAfterIdentifierFrame) + symbol + ZUNOString("  ") + separator + indicator.label;
  }

  text += row;
  // Counts this row alone, without what text already held, so that BuildFrameText can compare
  // rows.
  length = static_cast<double>(row.length());
}

// Returns the whole frame string and reports the length of its longest row: rows of 5 and 8 give
// 8. Compartments are fetched by index from 0 to rows - 1, so one stored under a higher index does
// not appear.
ZUNOString ZUNOJTAnnotationGDT::BuildFrameText(double& maxRow) {
  ZUNOString frame;
  GetTolTypeStr(frame);
  const int rows = GetTolCompartmentSize();
  frame += Unit(rows < 2 ? kCellSeparator : kSpanningSymbolMark);
  maxRow = 0.0;
  for (int i = 0; i < rows; ++i) {
    if (i > 0) frame += Unit(kRowSeparator);
    double length = 0.0;
    // A missing compartment leaves length at 0.0 and adds no text, but its row separator is
    // already written, so later rows keep their position.
    ProcessGTolData(i, frame, length);
    if (length > maxRow) maxRow = length;
  }
  return frame;
}

namespace {
// One text of the note data with its start point.
struct PlacedText {
  ZUNOString text;
  ZUNOPoint3D at;
};

}  // namespace

// Walks the note texts by index while A, C and T carry positions from one pass to the next. The
// first usable text fixes leader and frame, and C then remembers the frame reference for the texts
// that follow.
void ZUNOJTAnnotationGDT::ProcessGraphicalPMI(float h, ZUNOPoint2D&, bool leaderAtOrigin, double offset, ZUNOPoint3D,
                                              ZUNOPoint3D leaderPoint, ZUNOJTVisualPMIHandle& visual) {
  if (!visual.IsValid()) return;
  const PMITextPlane display = MakePMITextPlane(*this);
  const ZUNOPoint3D& N = display.normal;

  graphicalTextHeight_ = h;
  // The result goes back into the member, so a repeated call divides again: 3.4 becomes 2.5, then
  // about 1.84.
  fcfTextHeight_ = fcfTextHeight_ / kGraphicalHeightDivisor;
  const double H = fcfTextHeight_;

  // Text axes in the plane; a text direction without in-plane part keeps X
  // zero and runs the rows along the display's y direction.
  ZUNOPoint3D X, Y = display.yAxis, noteX = display.xAxis;
  if (InPlaneTextDirection(display.plane, textDirection_, X)) {
    // With X along x and N along z, this product points along minus y, so adding Y moves down to
    // the next row.
    Y = X.VectorProduct(N);
    noteX = X;
  }
  // Estimated advance per character: a height of 2.2 gives 1.5 times X, so ten characters take 15.
  const ZUNOPoint3D W = X * (h / 2.2 * 1.5);
  const double lf = lineFactor_ > 0.0 ? lineFactor_ : 1.0;
  // Lh steps by the frame height h and LH by the reduced note height H. A line factor of zero or
  // less counts as 1, which keeps rows from collapsing or running backwards.
  const ZUNOPoint3D Lh = Y * (h * lf);
  const ZUNOPoint3D LH = Y * (H * lf);

  double Lmax = 0.0;
  const ZUNOString frame = BuildFrameText(Lmax);
  const double n = GetTolCompartmentSize();
  const double lenF = static_cast<double>(frame.length());
  double L = lenF;

  int leaderValue = leaderValue_;
  double d = 0.0;
  // A leader that starts exactly at the text origin switches to value -1, which makes place derive
  // A from the leader point and the offset.
  if (leaderAtOrigin && leaderPoint == textOrigin_) {
    leaderValue = -1;
    d = offset;
  }

  ZUNOPoint3D A = textOrigin_, B = textOrigin_, C = textOrigin_, T = textOrigin_;
  bool placed = false;
  int anchor = -1;
  ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines;
  visual->GetPolylines(lines);
  // Runs once per call, since each case sets both placed and frameAdded and the fallback is
  // reached only if no case ran. B has to be computed first, and A and anchor may be read only
  // afterwards.
  auto place = [&]() {
    FilterPolyline(leaderTail_, leaderValue, stubDirection_, h, B, A, lines, anchor);
    visual->SetPolylines(lines);
    visual->SetAnchorPosition(anchor);
    if (leaderValue == -1) A = leaderPoint + Lh * n + Y * d;
    placed = true;
  };

  bool frameAdded = false;
  ZUNOPoint3D frameAt;
  auto addFrame = [&](const ZUNOPoint3D& at) {
    if (frameAdded) return;
    frameAdded = true;
    frameAt = at;
  };
  std::vector<PlacedText> freeLines;
  // Multiplier for the sideways shift of the above and below lines: 1 shifts them back along X, 0
  // leaves them in line with the frame.
  const double s = stubDirection_ >= 1 ? 1.0 : 0.0;

  for (int k = 0; k <= 3; ++k) {
    ZUNOString text;
    int index = k;
    const int kind = GetFCFTextPosition(index);
    // A text without content or without a known place is skipped and does not count as the first
    // one, so it cannot fix the frame position.
    if (!GetFCFText(k, text) || kind < 0 || kind > 3) continue;
    ZUNOStringTokenizer split(text, ZUNOString(";"));
    std::vector<ZUNOString> parts;
    while (split.HasMoreTokens()) parts.push_back(split.NextToken());
    const double m = static_cast<double>(parts.size());
    const double len1 = parts.empty() ? 0.0 : static_cast<double>(parts[0].length());
    switch (kind) {
      case 0:  // prefix
        if (!placed) {
          // Room for the first prefix line plus half a character: height 2 and 3 characters give 7
          // times X.
          B = A + X * (h * len1 + 0.5 * h);
          place();
        }
        T = A;
        for (const ZUNOString& part : parts) {
          T = T + LH * 1.5;
          freeLines.push_back({part, T});
        }
        // The frame starts after the prefix, shifted by the estimated width of its first line and
        // by 0.75 row steps per compartment.
        T = T + Lh * (1.5 * 0.5 * n) + W * len1;
        if (!frameAdded) {
          C = T;
          addFrame(T);
        }
        break;
      case 1:  // above
        A = C - Lh * (0.75 * n);
        if (!placed) {
          B = A + X * len1;
          place();
        }
        // Starts high enough for m lines to end above the frame. After the loop has added 1.5 LH
        // per line and the frame branch 0.75 n Lh, T is back at A, where the frame belongs.
        T = A - LH * (1.5 * m) - Lh * (0.75 * n);
        for (const ZUNOString& part : parts) {
          // With Lmax 23 and h 2.5 the shift is 23 * 2.5 / 5.75 = 10 character advances.
          freeLines.push_back({part, T - W * (s * Lmax * h / 5.75)});
          T = T + LH * 1.5;
        }
        if (!frameAdded) {
          T = T + Lh * (0.75 * n);
          C = T;
          // Reads the anchor that place has just set; for position 6 the frame moves back by the
          // first line's length.
          addFrame(anchor == 6 ? T - X * len1 : T);
        }
        break;
      case 2:  // below
        A = C;
        if (!placed) {
          B = A + X * ((L + 0.5) * h);
          place();
          T = A + Lh * (0.5 * n);
        }
        if (!frameAdded) {
          C = T;
          addFrame(T);
        }
        // Measured from C, not from T, so the lines land below the frame even if an earlier text
        // placed it. The loop steps before storing, so the first line sits 3.5 LH beyond the frame
        // part.
        T = C + Lh * (0.75 * n) + LH * 2.0;
        for (const ZUNOString& part : parts) {
          T = T + LH * 1.5;
          freeLines.push_back({part, T - W * (s * Lmax * h / 5.75)});
        }
        break;
      default: {  // suffix
        A = C;
        // L covers frame and suffix together, so B reaches past both. Lmax becomes the full frame
        // length, which changes the shift of above or below texts handled in later passes.
        L = lenF + GetFCFTextLength(index);
        Lmax = lenF;
        if (!placed) {
          B = A + X * ((L + 0.5) * h);
          place();
        }
        T = A;
        if (!frameAdded) {
          C = T;
          addFrame(A);
        }
        // Leaves one character of space after the frame: 10 characters at height 2 put the suffix
        // 22 times X from A.
        T = A + X * ((lenF + 1.0) * h);
        for (const ZUNOString& part : parts) {
          freeLines.push_back({part, T});
          T = T + LH * 1.5;
        }
        break;
      }
    }
  }
  if (!frameAdded) {
    // No note text was usable, so the frame is placed alone. B has to be taken from the old A
    // before A moves, and addFrame uses A as place leaves it.
    B = A + W * L;
    A = C - Lh * (0.5 * n) - W * Lmax;
    place();
    addFrame(A);
  }

  ZUNODynamicArray<ZUNOJTVisualPMI::NoteText> texts;
  ZUNODynamicArray<ZUNOPoint3D> points;
  // Texts and points are parallel arrays, so both need an entry for each item in the same order.
  // The frame comes first at height h, followed by the note lines at H.
  texts.Add(std::make_pair(frame, h));
  points.Add(frameAt);
  for (const PlacedText& line : freeLines) {
    texts.Add(std::make_pair(line.text, static_cast<float>(H)));
    points.Add(line.at);
  }
  SetLaidOutTexts(*visual, *this, texts, points, noteX, N, static_cast<float>(sizeFactor_), colour_, font_);
}
