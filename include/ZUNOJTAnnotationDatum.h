// Datum annotation: a datum feature label (such as A) in a frame, attached
// by a leader or a stub. Held through ZUNOJTAnnotationDatumHandle.
#pragma once
#include "ZUNOJTAnnotation.h"
#include "ZUNOJTTypes.h"

class ZUNOJT_EXPORT ZUNOJTAnnotationDatum : public ZUNOJTAnnotation {
public:
  ZUNOJTAnnotationDatum(int id, AnnotationType type, const ZUNOString& name);
  ZUNOJTAnnotationDatum(const ZUNOJTAnnotationDatum& other);
  ~ZUNOJTAnnotationDatum() override;
  // Always a datum, whatever type the object was made with.
  AnnotationType GetAnnotationType() const { return kDatum; }

  const ZUNOString& GetLabel() const { return label_; }
  void SetLabel(const ZUNOString& label) { label_ = label; }
  int GetDatumLeaderVal() const { return leaderValue_; }
  void SetDatumLeaderVal(int value) { leaderValue_ = value; }
  void SetDatumStubLength(double length) { stubLength_ = length; }
  void SetStubDirection(int direction) { stubDirection_ = direction; }
  void SetDatumLeaderTail(const ZUNOPoint3D& tail) { leaderTail_ = tail; }
  // 1 marks the datum as individually applied; other values change nothing.
  void SetIndividualAppStatus(int status) {
    if (status == 1) individuallyApplied_ = true;
  }
  // value: the text value (space factor); factor: the line factor.
  void SetTextAttributes(const ZUNOPoint3D& textOrigin, const ZUNOPoint3D& textDirection, const double& value,
                         RGBA& colour, ZUNOString& font, double& factor);

  // Places the label (and "1X INDIVIDUALLY " when individually applied) as
  // note data of visual, and trims visual's polylines to the datum's leader.
  // Only textHeight and visual matter.
  void ProcessGraphicalPMI(float textHeight, ZUNOPoint2D& position, bool flag, double value, ZUNOPoint3D first,
                           ZUNOPoint3D second, ZUNOJTVisualPMIHandle& visual);

private:
  friend struct ZUNOJTAnnotationTestAccess;

  ZUNOString label_;
  double textValue_ = 0.0;
  ZUNOPoint3D textDirection_;
  ZUNOPoint3D textOrigin_;
  int leaderValue_ = 0;
  RGBA colour_;
  ZUNOString font_;
  double lineFactor_ = 0.0;
  double stubLength_ = 0.0;
  int stubDirection_ = 0;
  bool individuallyApplied_ = false;
  ZUNOPoint3D leaderTail_;
};
