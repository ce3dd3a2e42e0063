// Feature control frame annotation (a geometric tolerance): its
// characteristic, tolerance compartments (rows) and the free texts placed
// before, above, below or after the frame, with the text attributes of its
// display. Held through ZUNOJTAnnotationGDTHandle; texts and compartments
// are shared.
//
// Indexed entries keep the first value given for an index.
#pragma once
#include <cstdint>
#include <unordered_map>

#include "ZUNOJTAnnotation.h"
#include "ZUNOJTTypes.h"

class ZUNOJT_EXPORT ZUNOJTAnnotationGDT : public ZUNOJTAnnotation {
public:
  // Family of the characteristic.
  enum GDTSuperType : int32_t {
    kSuperNone = 0,
    kSuperForm = 1,
    kSuperOrientation = 2,
    kSuperLocation = 3,
    kSuperRunout = 4,
    kSuperProfile = 5,
  };
  // The geometric characteristic.
  enum GDTType : int32_t {
    kTolNone = -1,
    kStraightness = 0,
    kFlatness = 1,
    kCircularity = 2,
    kCylindricity = 3,
    kLineProfile = 4,
    kSurfaceProfile = 5,
    kParallelism = 6,
    kPerpendicularity = 7,
    kAngularity = 8,
    kPosition = 9,
    kConcentricity = 10,
    kSymmetry = 11,
    kTolX = 12,
    kTolBlank = 13,
    kCircularRunout = 14,
    kTotalRunout = 15,
  };
  // The free-text places of GetGDTNoteString.
  enum JTGDTText : int32_t { kAbove = 0, kBelow = 1, kPrefix = 2, kSuffix = 3 };

  ZUNOJTAnnotationGDT(int id, AnnotationType type, const ZUNOString& name);
  ZUNOJTAnnotationGDT(const ZUNOJTAnnotationGDT& other);
  ~ZUNOJTAnnotationGDT() override;

  // File characteristic codes 0..13 (see the source); others give (none, none).
  void SetType(int& fileType);
  // A new text of one item (key, value) under index; an index already
  // present keeps its text.
  void AddFCFTextObject(int& index, const ZUNOString& itemKey, const ZUNOString& value);
  // Kinds: 0 prefix, 1 above, 2 below, 3 suffix.
  void AddFCFTextPosition(int index, int kind) { textPositions_.emplace(index, kind); }
  void AddFCFTextLength(int index, int length) { textLengths_.emplace(index, static_cast<double>(length)); }
  // A valid handle only.
  void AddTolCompartmentObject(int& index, ZUNOJTAnnotationToleranceCompartmentHandle& compartment);
  void SetIsAllAroundModifier() { allAround_ = true; }
  void SetCommaAsDecimal() { commaAsDecimal_ = true; }
  // Stores height x 1000.
  void SetFCFTextHeight(float height) { fcfTextHeight_ = height * 1000.0f; }
  // Only for flag 1: a semantic maximum of value x 1000, formatted.
  void ProcessSemanticMaxVal(int flag, double value);
  void SetDatumLeaderTail(const ZUNOPoint3D& tail) { leaderTail_ = tail; }
  void SetDatumLeaderVal(int value) { leaderValue_ = value; }
  void SetStubDirection(int direction) { stubDirection_ = direction; }
  void SetTextAttributes(const ZUNOPoint3D& origin, const ZUNOPoint3D& direction, const double& sizeFactor,
                         RGBA& colour, ZUNOString& font, double& lineFactor);
  // Joins the items of every text into its string.
  void ProcessFCFText();
  // Common-zone and maximum-bonus marks of the CAD PMI string: line i (split
  // at the text "\n") belongs to compartment i. An empty string gives
  // compartment 0 "MAX" + the semantic maximum, when there is one.
  void ProcessPMIString(ZUNOString& pmiString);

  const GDTType& GetTolType() const { return tolType_; }
  const GDTSuperType& GetSuperType() const { return superType_; }
  bool& IsAllAroundModifier() { return allAround_; }
  int GetTolCompartmentSize() const { return static_cast<int>(compartments_.size()); }
  bool IsComposite() const { return compartments_.size() > 1; }
  // out := the compartment of index, an empty handle when absent.
  void GetTolCompartmentObject(int index, ZUNOJTAnnotationToleranceCompartmentHandle& out) const;
  // out untouched when the index is absent.
  void GetFCFTextObject(const int& index, ZUNOJTTextHandle& out) const;
  // false (out untouched) without a valid text of index.
  bool GetFCFText(int index, ZUNOString& out) const;
  // -1.0 / -1 when the index is absent.
  double GetFCFTextLength(int& index) const;
  int GetFCFTextPosition(int& index) const;
  // The text of the first of the indexes 0..3 placed there; out untouched
  // when none is.
  void GetPrefixNoteString(ZUNOString& out) const { GetPlaceText(0, out); }
  void GetAboveNoteString(ZUNOString& out) const { GetPlaceText(1, out); }
  void GetBelowNoteString(ZUNOString& out) const { GetPlaceText(2, out); }
  void GetSuffixNoteString(ZUNOString& out) const { GetPlaceText(3, out); }
  void GetGDTNoteString(const JTGDTText& which, ZUNOString& out) const;
  // Prefix, suffix, above and below joined by U+25C6 onto what out holds
  // (a prefix replaces it). Nothing without texts.
  void GetFCFText(ZUNOString& out) const;
  // The characteristic's glyph; a blank for none.
  void GetTolTypeStr(ZUNOString& out) const;

  // Lays out the frame text and the free texts in the display plane and
  // hands them to visual as note data (with the display name); the frame's
  // polylines are filtered against the frame. Divides the stored FCF text
  // height by 1.36 on every call.
  void ProcessGraphicalPMI(float textHeight, ZUNOPoint2D& unused, bool leaderAtOrigin, double offset,
                           ZUNOPoint3D unusedPoint, ZUNOPoint3D leaderPoint, ZUNOJTVisualPMIHandle& visual);
  // Appends the frame text of one row to text and sets length to its
  // length; nothing when the compartment is absent.
  void ProcessGTolData(int compartmentIndex, ZUNOString& text, double& length);

private:
  friend struct ZUNOJTAnnotationGDTTestAccess;

  void GetPlaceText(int kind, ZUNOString& out) const;
  // The characteristic symbol, its separator and every row; maxRow := the
  // longest row.
  ZUNOString BuildFrameText(double& maxRow);

  GDTSuperType superType_ = kSuperNone;
  GDTType tolType_ = kTolNone;
  std::unordered_map<int, ZUNOJTTextHandle> texts_;
  std::unordered_map<int, int> textPositions_;
  std::unordered_map<int, double> textLengths_;
  bool allAround_ = false;
  std::unordered_map<int, ZUNOJTAnnotationToleranceCompartmentHandle> compartments_;
  double sizeFactor_ = 0.0;
  ZUNOPoint3D textDirection_;
  ZUNOPoint3D textOrigin_;
  RGBA colour_;
  ZUNOString font_;
  double lineFactor_ = 0.0;
  float fcfTextHeight_ = 0.0f;
  float graphicalTextHeight_ = 0.0f;
  bool commaAsDecimal_ = false;
  bool semanticMax_ = false;
  ZUNOString semanticMaxText_;
  ZUNOPoint3D leaderTail_;
  int stubDirection_ = 0;
  int leaderValue_ = 0;
};
