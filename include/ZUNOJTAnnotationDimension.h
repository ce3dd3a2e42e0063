// Dimension annotation (a size, distance or angle with its texts): value and
// tolerance limits, units, texts by index and by position, chamfer texts,
// prefix and suffix notes, and the texts composed from them (value with
// tolerance, dual-unit value, parameter texts). Held through
// ZUNOJTAnnotationDimensionHandle. The dimension owns its text objects; a
// copy owns copies of them.
//
// Nothing here reports an error: codes outside the tables fall back as each
// setter says, and lookups of missing entries give an empty string, 0 or null.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "ZUNODynamicArray.h"
#include "ZUNOInsertionOrderedMap.h"
#include "ZUNOJTAnnotation.h"
#include "ZUNOJTTypes.h"

class ZUNOJTText;

class ZUNOJT_EXPORT ZUNOJTAnnotationDimension : public ZUNOJTAnnotation {
public:
  enum DIMType : int32_t {
    kDimTypeNone = 0,
    kDimTypeOrdinary = 1,
    // The value text is shown in parentheses.
    kDimTypeReference = 2,
    kDimTypeHoleCallout = 4,
  };
  // Stored from the file's sub-type codes 0..3 as 5, 1, 4, 2 (0 otherwise).
  enum DIMSubType : int32_t {
    kDimSubTypeNone = 0,
    // Numbers carry the degree sign.
    kDimSubTypeAngular = 4,
  };

  // One parameter of a parameter dimension: texts and their kinds by text key
  // (-1 value, -2 and -3 the deviations, 0 and up the bracket indexes). Both
  // keep the first value of a key; texts are walked in insertion order.
  struct ZUNOParaDimText {
    std::unordered_map<int32_t, int32_t> kinds;
    ZUNOInsertionOrderedMap<int32_t, ZUNOString> texts;
    int32_t parameterType = 0;
  };
  // Parameter records by index; indexes that no key names have no record.
  using ParaDimRecords = std::map<int32_t, ZUNOParaDimText>;

  ZUNOJTAnnotationDimension(int id, AnnotationType type, const ZUNOString& name);
  ZUNOJTAnnotationDimension(const ZUNOJTAnnotationDimension& other);
  ~ZUNOJTAnnotationDimension() override;

  // Always a dimension, whatever type the object was made with.
  AnnotationType GetAnnotationType() const { return kDimension; }

  void SetDimType(const DIMType& type) { dimType_ = type; }
  // Code 0 -> 5, 1 -> 1, 2 -> 4 (angular), 3 -> 2, any other -> 0.
  void SetDimSubType(const int& code);
  // 0..7 as given, anything else -1 (none).
  void SetDimToleranceType(const int& type) { toleranceType_ = type >= 0 && type <= 7 ? type : -1; }
  // Code 0 metres, 1 millimetres, 2 inches; any other code keeps the unit.
  void SetDimUnit(int& code);
  // Derives the limits from value and deviations by tolerance type (0, 2, 3:
  // value + deviations; 5: value - deviations; 6 and 7 zero one limit) and
  // stores type, value, limits and their texts.
  void SetDimValueAndTolLimits(const int& toleranceType, double value, double lowerDeviation,
                               double upperDeviation);
  void SetDimValuePrecision(const double& step) { valuePrecision_ = step; }
  void SetPrecision(const double& step) { precision_ = step; }
  // Position code 0 before, 1 above, 2 below, 3 after. A position text that
  // is no integer is stored as -1. The first index of a position stays.
  void SetDimTextPosition(const int& textIndex, const ZUNOString& positionText);
  // Stores height * 1000; the first height of an index stays.
  void SetDimTextHeight(const int& textIndex, const float& height);
  // A new text object with the item (itemKey, text) when the index has none;
  // nothing when it has one.
  void AddDimTextObject(int& textIndex, const ZUNOString& itemKey, const ZUNOString& text);
  // "/n" is ignored; otherwise the markup conversion of text, unless the
  // index already holds one.
  void AddChemferText(int index, ZUNOString& text);
  void SetChamferData(int symbolType, int displayType);
  // The symbol text cut out of pmiString (which also composes the dimension
  // text), or else the note of the symbol code.
  void SetPrefixNote(const int& code, const ZUNOString& pmiString);
  void SetSuffixNote(const int& code, const ZUNOString& pmiString);
  void SetTextAttributes(const ZUNOPoint3D& origin, const ZUNOPoint3D& direction, const double& value, RGBA& colour,
                         ZUNOString& font, double& factor);
  void SetRootModelName(const ZUNOString& text) { rootModelName_ = text; }
  void SetComponentName(const ZUNOString& text) { componentName_ = text; }
  void SetAfterText(const ZUNOString& text) { afterText_ = text; }
  void SetBeforeText(const ZUNOString& text) { beforeText_ = text; }
  void SetBelowText(const ZUNOString& text) { belowText_ = text; }
  void SetAboveText(const ZUNOString& text) { aboveText_ = text; }
  void SetHoleCalloutDimText(const ZUNOString& text) { holeCalloutText_ = text; }
  void SetLowerAplhaNumVal(const ZUNOString& text) { lowerAlphaNum_ = text; }
  void SetUpperAplhaNumVal(const ZUNOString& text) { upperAlphaNum_ = text; }
  void SetDatumLeaderTail(const ZUNOPoint3D& point) { datumLeaderTail_ = point; }
  void SetStubDirection(int direction) { stubDirection_ = direction; }

  DIMType GetDimType() const { return dimType_; }
  DIMSubType GetDimSubType() const { return dimSubType_; }
  int GetDimToleranceType() const { return toleranceType_; }
  double GetDimValue() const { return value_; }
  double GetTolUpperLimit() const { return upperLimit_; }
  double GetTolLowerLimit() const { return lowerLimit_; }
  double GetDimValuePrecision() const { return valuePrecision_; }
  double GetPrecision() const { return precision_; }
  // The string of the text object at position 0, 1, 2 or 3 (empty without one).
  ZUNOString GetBeforeText() const { return GetText(0); }
  ZUNOString GetAboveText() const { return GetText(1); }
  ZUNOString GetBelowText() const { return GetText(2); }
  ZUNOString GetAfterText() const { return GetText(3); }
  // The stored height (times 1000) of the text at the position; 0 without one.
  float GetTextHeight(const int& position) const;
  // Null without a text object for the index; the dimension keeps ownership.
  ZUNOJTText* GetDimTextObject(const int& textIndex) const;
  ZUNOString GetChamferText(int index) const;
  ZUNOString GetPrefixNote() const { return prefixNote_; }
  ZUNOString GetSuffixNote() const { return suffixNote_; }
  ZUNOString GetRootModelName() const { return rootModelName_; }
  ZUNOString GetHoleCalloutDimText() const { return holeCalloutText_; }
  ZUNOString GetLowerAplhaNumVal() const { return lowerAlphaNum_; }
  ZUNOString GetUpperAplhaNumVal() const { return upperAlphaNum_; }

  // Assembles every text object's display string from its items.
  void ProcessDimText();
  // The dimension text becomes text with the tolerance added (limit texts
  // and degree signs by tolerance type).
  void ProcessToleranceTextData(ZUNOString& text);
  // The dual-unit texts of value and deviations in the named unit ("inches",
  // "millimetres", "metres"; any other name gives whole inches).
  void ProcessDualDim(double value, int placement, ZUNOString& unitName, int precision, double lowerDeviation,
                      double upperDeviation, int tolerancePrecision);
  // Appends the text of every record, in index order, to the parameter text.
  void ProcessParaDimText(ParaDimRecords& records, int& toleranceDisplay, ZUNOString& pmiString);
  // Removes one blank before the prefix note, around the dimension text and
  // before the suffix note.
  void TextSpaceCleanup();

  // Lays the texts out in the display plane as the note data of visual (h
  // the text height, position the text start in the plane) and names visual
  // after the annotation; a name starting with "Checked" also trims visual's
  // polylines to the leader. The dimension text gets its notes and
  // decorations, so this runs once. The flag, the number and the two points
  // are not used. Nothing for an empty handle.
  void ProcessGraphicalPMI(float h, ZUNOPoint2D& position, bool, double, ZUNOPoint3D, ZUNOPoint3D,
                           ZUNOJTVisualPMIHandle& visual);

private:
  friend struct ZUNOJTAnnotationDimensionTestAccess;

  struct DualDimText {
    ZUNOString value, upper, lower;
    int32_t placement = -1;
    int32_t toleranceType = -1;
  };
  using PlacedTexts = ZUNODynamicArray<std::pair<ZUNOString, float>>;
  // The texts of the graphical layout with their heights, a position for
  // each, the text direction and plane normal handed on, and where the next
  // free line begins.
  struct TextLayout {
    PlacedTexts texts;
    ZUNODynamicArray<ZUNOPoint3D> points;
    ZUNOPoint3D x, normal, cursor;
  };

  // Places every text of the dimension in its display plane, h being the
  // text height and position the text start in the plane; decorates the
  // dimension text and keeps h as the graphical text height.
  void LayOutTexts(float h, const ZUNOPoint2D& position, TextLayout& layout);
  // The dual texts from p on, with character and line steps and the width
  // (in character steps) of what precedes them.
  void AddDualDimText(ZUNOPoint3D& p, ZUNOPoint3D& charStep, ZUNOPoint3D& lineStep, float width, PlacedTexts& texts,
                      ZUNODynamicArray<ZUNOPoint3D>& points);

  void SetDimValue(const double& value) { value_ = value; }
  void SetTolUpperLimit(const double& limit);
  void SetTolLowerLimit(const double& limit);
  ZUNOString GetText(const int& position) const;
  // "inches" 8, "millimetres" 4, "metres" 7, anything else 9 (exact case).
  int GetDualDimUnit(ZUNOString& name) const;
  // Composes the dimension text from the value or the PMI string and returns
  // the symbol text (the PMI string from index 5 up to the value).
  ZUNOString GetSymbolFromPmiString(const ZUNOString& pmiString);
  // note := the text of the symbol code; codes without one leave it.
  static void GetNote(int code, ZUNOString& note);

  DIMType dimType_ = kDimTypeNone;
  DIMSubType dimSubType_ = kDimSubTypeNone;
  int32_t toleranceType_ = -1;
  double value_ = 0.0;
  double upperLimit_ = 0.0;
  double lowerLimit_ = 0.0;
  bool limitsDerived_ = false;
  double precision_ = 0.0;
  double valuePrecision_ = 0.0;
  int32_t unit_ = 0;
  bool dualDim_ = false;
  DualDimText dual_;
  ZUNOString rootModelName_;
  ZUNOString prefixNote_;
  ZUNOString suffixNote_;
  ZUNOString afterText_;
  ZUNOString beforeText_;
  ZUNOString belowText_;
  ZUNOString aboveText_;
  ZUNOString holeCalloutText_;
  ZUNOString lowerAlphaNum_;
  ZUNOString upperAlphaNum_;
  ZUNOString paraDimText_;
  std::unordered_map<int32_t, int32_t> textPositions_;
  std::unordered_map<int32_t, std::unique_ptr<ZUNOJTText>> textObjects_;
  std::unordered_map<int32_t, float> textHeights_;
  double attributeValue_ = 0.0;
  ZUNOPoint3D textDirection_;
  ZUNOPoint3D textOrigin_;
  ZUNOString dimensionText_;
  ZUNOString upperLimitText_;
  ZUNOString lowerLimitText_;
  ZUNOString componentName_;
  RGBA colour_;
  ZUNOString font_;
  double factor_ = 0.0;
  ZUNOPoint3D datumLeaderTail_;
  int32_t stubDirection_ = 0;
  float graphicalTextHeight_ = 0.0f;
  int32_t chamferDisplayType_ = 0;
  int32_t chamferSymbolType_ = 0;
  std::map<int32_t, ZUNOString> chamferTexts_;
};
