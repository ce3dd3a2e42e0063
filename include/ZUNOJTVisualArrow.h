// One arrow head of a PMI leader: its type, size and placement as the
// leader keys give them, the leader end point and a primary direction, and
// the head frame (point, direction, y direction) computed in a plane by
// CreateArrow. Held through ZUNOJTVisualArrowHandle; an annotation and its
// visual PMI share the same arrows.
#pragma once
#include "JTMemory.h"
#include "ZUNOJTExport.h"
#include "ZUNOPoint3D.h"
#include "ZUNOReferenceCount.h"

class Zk_Plane3;

class ZUNOJT_EXPORT ZUNOJTVisualArrow : public ZUNOReferenceCount {
public:
  ZUNOJT_MEMORY_OPERATORS
  // Type -1, no length (-1.0), angle not computed, zero head vectors.
  ZUNOJTVisualArrow();
  // The half angle is angle x 0.5; length -1.0 means no head is built.
  ZUNOJTVisualArrow(int type, float angle, ZUNOPoint3D primaryDirection, double length, int placement);
  ZUNOJTVisualArrow(const ZUNOJTVisualArrow& other) = default;
  ZUNOJTVisualArrow& operator=(const ZUNOJTVisualArrow&) = delete;
  ~ZUNOJTVisualArrow() override = default;

  int GetArrowType() const { return type_; }
  // Types drawn filled: 2, 7, 15, 18 and 20.
  bool IsSolidArrowType() const { return IsSolidType(type_); }
  static bool IsSolidType(int type) { return type == 2 || type == 7 || type == 15 || type == 18 || type == 20; }

  void SetLeaderEndPt(ZUNOPoint3D end) { leaderEnd_ = end; }
  void SetPrimeDir(const float direction[3]) { primeDir_.Set(direction[0], direction[1], direction[2]); }

  // plane: origin, first and second in-plane direction. Computes the head
  // frame at the leader end point; nothing without a length (-1.0). A later
  // call starts from the in-plane angle the first one stored.
  void CreateArrow(const float plane[9]);

  // The head frame; the direction comes negated except for type 20. A null
  // halfAngle is not written.
  void GetArrowHeadData(float point[3], float direction[3], float yDirection[3], float& length, float* halfAngle,
                        int& type) const;

private:
  friend struct ZUNOJTVisualArrowTestAccess;

  void ProcessXYDir(const Zk_Plane3& plane, ZUNOPoint3D end);

  int type_ = -1;
  double length_ = -1.0;
  // Angle of the primary direction from the plane's first direction; -1.0
  // until CreateArrow computed it.
  double inPlaneAngle_ = -1.0;
  float headPoint_[3] = {0.0f, 0.0f, 0.0f};
  float headDir_[3] = {0.0f, 0.0f, 0.0f};
  float headYDir_[3] = {0.0f, 0.0f, 0.0f};
  ZUNOPoint3D primeDir_;
  ZUNOPoint3D leaderEnd_;
  float halfAngle_ = 0.0f;
  int placement_ = 0;
};
