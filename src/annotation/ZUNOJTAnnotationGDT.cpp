#include "ZUNOJTAnnotationGDT.h"

#include <cfloat>
#include <cstdint>
#include <vector>

#include "JTGDTSymbols.h"
#include "ZUNOJTAnnotationDatumRef.h"
#include "ZUNOJTAnnotationDatumRefBox.h"
#include "ZUNOJTAnnotationToleranceCompartment.h"
#include "ZUNOJTText.h"
#include "ZUNONumFormatter.h"

namespace {
using Compartment = ZUNOJTAnnotationToleranceCompartment;

constexpr char16_t kCellSeparator = 0x25C6;
constexpr char16_t kRowSeparator = 0x000A;
constexpr char16_t kSpanningSymbolMark = 0x000D;
constexpr char16_t kAfterIdentifierFrame = 0x25C7;
constexpr char16_t kCircledU = 0x24CA;

ZUNOString Unit(char16_t unit) { return ZUNOString(std::u16string(1, unit)); }

// (GDTType, GDTSuperType) of the file's characteristic codes 0..13.
struct TypePair {
  ZUNOJTAnnotationGDT::GDTType type;
  ZUNOJTAnnotationGDT::GDTSuperType super;
};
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

void ZUNOJTAnnotationGDT::SetType(int& fileType) {
  if (fileType >= 0 && fileType < static_cast<int>(sizeof kFileTypes / sizeof kFileTypes[0])) {
    tolType_ = kFileTypes[fileType].type;
    superType_ = kFileTypes[fileType].super;
  } else {
    tolType_ = kTolNone;
    superType_ = kSuperNone;
  }
}

void ZUNOJTAnnotationGDT::AddFCFTextObject(int& index, const ZUNOString& itemKey, const ZUNOString& value) {
  ZUNOJTTextHandle text(new ZUNOJTText());
  if (!text.IsValid()) return;
  texts_.emplace(index, text);
  text->AddItemIndexVsString(itemKey, value, ZUNOJTFontInfo());
}

void ZUNOJTAnnotationGDT::AddTolCompartmentObject(int& index, ZUNOJTAnnotationToleranceCompartmentHandle& compartment) {
  if (compartment.IsValid()) compartments_.emplace(index, compartment);
}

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

void ZUNOJTAnnotationGDT::ProcessPMIString(ZUNOString& pmiString) {
  if (pmiString.isEmpty()) {
    if (semanticMaxText_.isEmpty()) return;
    ZUNOJTAnnotationToleranceCompartmentHandle first;
    GetTolCompartmentObject(0, first);
    ZUNOString bonus = ZUNOString("MAX") + semanticMaxText_;
    if (first.IsValid()) first->SetMaxBonusVal(bonus);
    return;
  }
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

void ZUNOJTAnnotationGDT::GetTolCompartmentObject(int index, ZUNOJTAnnotationToleranceCompartmentHandle& out) const {
  auto it = compartments_.find(index);
  out = it == compartments_.end() ? ZUNOJTAnnotationToleranceCompartmentHandle() : it->second;
}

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

int ZUNOJTAnnotationGDT::GetFCFTextPosition(int& index) const {
  auto it = textPositions_.find(index);
  return it == textPositions_.end() ? -1 : it->second;
}

void ZUNOJTAnnotationGDT::GetPlaceText(int kind, ZUNOString& out) const {
  for (int index = 0; index <= 3; ++index) {
    auto it = textPositions_.find(index);
    if (it == textPositions_.end() || it->second != kind) continue;
    GetFCFText(index, out);
    return;
  }
}

void ZUNOJTAnnotationGDT::GetGDTNoteString(const JTGDTText& which, ZUNOString& out) const {
  if (which >= kAbove && which <= kSuffix) GetPlaceText(kPlaceOfGDTText[which], out);
}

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
  out = row < 0 ? ZUNOString(" ") : jtgdt::Symbol(row, 0);
}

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
  if (commaAsDecimal_) row.replace(u'.', u',');

  // Datum boxes. The fetched reference and the extension text carry over
  // from one index and one box to the next, as the frame is drawn.
  ZUNOJTAnnotationDatumRefHandle ref;
  ZUNOString extension;
  for (int slot = 0; slot < 3; ++slot) {
    ZUNOJTAnnotationDatumRefBoxHandle box;
    c.GetDRFBox(slot, box);
    if (!box.IsValid()) continue;
    row += separator;
    bool labelled = false;
    const int count = box->GetDatumRefCount();
    for (int j = 0; j < count; ++j) {
      box->GetDatumRefObject(j, ref);
      if (!ref.IsValid()) break;
      const ZUNOString& label = ref->GetDatumRefLabel();
      if (!label.isEmpty()) {
        if (labelled) row += ZUNOString("-");
        row += label;
        labelled = true;
      }
      if (!ref->GetDatumExtText().isEmpty()) extension = ref->GetDatumExtText();
    }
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
  length = static_cast<double>(row.length());
}

ZUNOString ZUNOJTAnnotationGDT::BuildFrameText(double& maxRow) {
  ZUNOString frame;
  GetTolTypeStr(frame);
  const int rows = GetTolCompartmentSize();
  frame += Unit(rows < 2 ? kCellSeparator : kSpanningSymbolMark);
  maxRow = 0.0;
  for (int i = 0; i < rows; ++i) {
    if (i > 0) frame += Unit(kRowSeparator);
    double length = 0.0;
    ProcessGTolData(i, frame, length);
    if (length > maxRow) maxRow = length;
  }
  return frame;
}
