// Surface finish annotation (a surface texture symbol): obtention and
// applicability types, the standard it follows, eight parameter texts
// (roughness values, machining allowance, waviness height, roughness spacing,
// lay, roughness cut-off) and an optional tolerance on the value.
// Held through ZUNOJTAnnotationSurfaceFinishHandle.
//
// Codes outside their tables map to defaults (obtention 1, applicability
// unchanged, standard -1, tolerance type -1, lay text unchanged); nothing is
// reported, and any text is safe as a parameter.
#pragma once
#include <cstdint>

#include "ZUNOJTAnnotation.h"
#include "ZUNOJTTypes.h"
#include "ZUNOJTVisualPMI.h"
#include "ZUNOUnit.h"

class ZUNOJT_EXPORT ZUNOJTAnnotationSurfaceFinish : public ZUNOJTAnnotation {
public:
  enum ObtentionType : int32_t { kObtentionType1 = 1, kObtentionType2 = 2, kObtentionType3 = 3 };
  enum ApplicabilityType : int32_t { kApplicabilityType1 = 1, kApplicabilityType3 = 3 };
  static constexpr unsigned int kFieldCount = 8;
  // Note data of a layout: each text with its height, and the point it starts at.
  using NoteTexts = ZUNODynamicArray<ZUNOJTVisualPMI::NoteText>;
  using NotePoints = ZUNODynamicArray<ZUNOPoint3D>;

  ZUNOJTAnnotationSurfaceFinish(int id, AnnotationType type, const ZUNOString& name);
  ZUNOJTAnnotationSurfaceFinish(const ZUNOJTAnnotationSurfaceFinish& other);
  ~ZUNOJTAnnotationSurfaceFinish() override;
  // Always a surface finish, whatever type the object was made with.
  AnnotationType GetAnnotationType() const { return kSurfaceFinish; }

  // File values 0, 1, 2 give types 1, 2, 3; anything else gives 1.
  void SetObtentionType(int& value);
  const ObtentionType& GetObtentionType() const { return obtention_; }
  // Only 1 changes the type (to 3); any other value leaves it as it was.
  void SetApplicabilityType(int& value);
  const ApplicabilityType& GetApplicabilityType() const { return applicability_; }

  // params: eight texts in the builder's slot order (0 maximum roughness,
  // 1 minimum roughness, 2 machining allowance, 3 waviness height,
  // 4 roughness spacing, 5 roughness, 6 lay code, 7 roughness cut-off), or
  // null for nothing. Slot 6 takes the lay symbol of the code (a code outside
  // 0..6 leaves it as it was); then the slots are rearranged for the
  // standard and modifier. singleLine is not used.
  void SetSurfaceFinParameters(int& standard, int& modifier, int& singleLine, ZUNOString* params);
  void GetFieldCount(unsigned int& count) const { count = kFieldCount; }
  // out := slot index; untouched outside 0..7.
  void GetSurfaceFinParameter(int index, ZUNOString& out) const;

  void SetTextAttributes(const ZUNOPoint3D& textOrigin, const ZUNOPoint3D& textDirection, const double& value,
                         RGBA& colour, ZUNOString& font, double& lineFactor);

  // Scales the deltas from the unit of unitCode (0 m, 1 mm, 2 in) to metres.
  // When slot 2 reads as a number: stores the tolerance type, adds that value
  // to both limits for types 0, 2, 3 and 5, and writes the tolerance texts
  // (decimal commas). Otherwise nothing changes.
  void SetValueAndTolLimits(int toleranceType, double lower, double upper, int unitCode);

  // Lays the symbol texts out around the text start at position (by
  // standard), then the value and tolerance texts, as note data of visual
  // named after the annotation; every text is h high. The flag, the value and
  // the two points are not used by this kind.
  void ProcessGraphicalPMI(float h, ZUNOPoint2D& position, bool flag, double value, ZUNOPoint3D first,
                           ZUNOPoint3D second, ZUNOJTVisualPMIHandle& visual);

private:
  friend struct ZUNOJTAnnotationSurfaceFinishTestAccess;

  void SetStandardType(const int& value);
  void SetToleranceType(const int& value);
  // out := the lay symbol text of the code in value; untouched for any other text.
  void GetLaySymbol(ZUNOString& value, ZUNOString& out) const;
  // Unit of a file unit code: 0 metres, 1 millimetres, 2 inches, else 0.
  static ZUNOUnit GetUnit(int code);
  void ProcessToleranceTextData(ZUNOString& lowerText, ZUNOString& upperText);
  // The layout of ProcessGraphicalPMI: appends the symbol texts of the
  // standard, then the value and tolerance texts, and gives the direction the
  // texts run in and the plane normal. Keeps h as the graphical text height.
  void LayOutTexts(float h, const ZUNOPoint2D& position, NoteTexts& texts, NotePoints& points,
                   ZUNOPoint3D& noteDirection, ZUNOPoint3D& normal);
  // Appends the value and tolerance texts around the anchor.
  void ProcessTolGraphicalPMI(ZUNOPoint3D& anchor, ZUNOPoint3D& lineStep, ZUNOPoint3D& charStep, NoteTexts& texts,
                              NotePoints& points);

  ZUNOString parameters_[kFieldCount];
  ObtentionType obtention_ = kObtentionType1;
  ApplicabilityType applicability_ = kApplicabilityType1;
  double textValue_ = 0.0;
  ZUNOPoint3D textDirection_;
  ZUNOPoint3D textOrigin_;
  int standardType_ = -1;
  bool limitsHoldValue_ = false;
  RGBA colour_;
  ZUNOString font_;
  double lineFactor_ = 0.0;
  int toleranceType_ = -1;
  ZUNOString toleranceText2_;
  ZUNOString toleranceText1_;
  float graphicalTextHeight_ = 0.0f;
};
