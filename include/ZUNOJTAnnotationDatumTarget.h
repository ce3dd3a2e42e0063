// Datum target annotation: a circle divided by a line, the target's size note
// above and its label (such as A1) below. Held through
// ZUNOJTAnnotationDatumTargetHandle.
#pragma once
#include <cstdint>

#include "ZUNOJTAnnotation.h"
#include "ZUNOJTTypes.h"

class ZUNOJT_EXPORT ZUNOJTAnnotationDatumTarget : public ZUNOJTAnnotation {
public:
  // 0 stands for no type; SetDatumTargetType maps the file's values to 1..9.
  enum DatumTargetType : int32_t { kNoTargetType = 0 };

  ZUNOJTAnnotationDatumTarget(int id, AnnotationType type, const ZUNOString& name);
  ZUNOJTAnnotationDatumTarget(const ZUNOJTAnnotationDatumTarget& other);
  ~ZUNOJTAnnotationDatumTarget() override;
  // Always a datum target, whatever type the object was made with.
  AnnotationType GetAnnotationType() const { return kDatumTarget; }

  const ZUNOString& GetLabel() const { return label_; }
  void SetLabel(const ZUNOString& label) { label_ = label; }
  const ZUNOString& GetNote() const { return note_; }
  void SetNote(const ZUNOString& note) { note_ = note; }
  const DatumTargetType& GetDatumTargetType() const { return targetType_; }
  // File values 0..8 give 7, 2, 9, 3, 1, 6, 5, 4, 8; any other value 0.
  void SetDatumTargetType(const int& fileType);
  // value: the text value (space factor); factor: the line factor.
  void SetTextAttributes(const ZUNOPoint3D& textOrigin, const ZUNOPoint3D& textDirection, const double& value,
                         RGBA& colour, ZUNOString& font, double& factor);

  // Places the note and, two lines above it and centred on it, the label as
  // note data of visual (the note first, even when empty). Polylines and
  // anchor stay as they are. Only textHeight and visual matter.
  void ProcessGraphicalPMI(float textHeight, ZUNOPoint2D& position, bool flag, double value, ZUNOPoint3D first,
                           ZUNOPoint3D second, ZUNOJTVisualPMIHandle& visual);

private:
  ZUNOString label_;
  ZUNOString note_;
  DatumTargetType targetType_ = kNoTargetType;
  RGBA colour_;
  double textValue_ = 0.0;
  ZUNOPoint3D textDirection_;
  ZUNOPoint3D textOrigin_;
  ZUNOString font_;
  double lineFactor_ = 0.0;
};
