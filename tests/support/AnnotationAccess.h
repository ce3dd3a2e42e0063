// Test access to the members of the arrows and annotation kinds that no
// getter of theirs hands out.
#pragma once
#include "ZUNOJTAnnotationDatum.h"
#include "ZUNOJTVisualArrow.h"

// Static functions that read stored fields of an arrow or a datum directly, so tests can check
// values after a load or a computation. They take const objects and change nothing. Numbers and
// flags come back as copies, while points come back as references into the object.
struct ZUNOJTVisualArrowTestAccess {
  static double InPlaneAngle(const ZUNOJTVisualArrow& a) { return a.inPlaneAngle_; }
  static double Length(const ZUNOJTVisualArrow& a) { return a.length_; }
  static float HalfAngle(const ZUNOJTVisualArrow& a) { return a.halfAngle_; }
  static int Placement(const ZUNOJTVisualArrow& a) { return a.placement_; }
  static const ZUNOPoint3D& PrimeDir(const ZUNOJTVisualArrow& a) { return a.primeDir_; }
  static const ZUNOPoint3D& LeaderEnd(const ZUNOJTVisualArrow& a) { return a.leaderEnd_; }
};

// The references from LeaderTail and TextOrigin follow later changes to the datum and must not
// outlive it.
struct ZUNOJTAnnotationTestAccess {
  static double StubLength(const ZUNOJTAnnotationDatum& d) { return d.stubLength_; }
  static int StubDirection(const ZUNOJTAnnotationDatum& d) { return d.stubDirection_; }
  static bool IndividuallyApplied(const ZUNOJTAnnotationDatum& d) { return d.individuallyApplied_; }
  static const ZUNOPoint3D& LeaderTail(const ZUNOJTAnnotationDatum& d) { return d.leaderTail_; }
  static const ZUNOPoint3D& TextOrigin(const ZUNOJTAnnotationDatum& d) { return d.textOrigin_; }
  static double LineFactor(const ZUNOJTAnnotationDatum& d) { return d.lineFactor_; }
};
