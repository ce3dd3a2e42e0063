/*
 * Holds a leader line as a list of 2D points; the two-point constructor stores its second argument
 * first.
 */
#include "ZUNOJTAnnotationLeader.h"

ZUNOJTAnnotationLeader::ZUNOJTAnnotationLeader() = default;

ZUNOJTAnnotationLeader::ZUNOJTAnnotationLeader(const ZUNOPoint2D& a, const ZUNOPoint2D& b) {
  points_.Add(b);
  points_.Add(a);
}

ZUNOJTAnnotationLeader::ZUNOJTAnnotationLeader(const ZUNOJTAnnotationLeader& other)
    : ZUNOReferenceCount(), points_(other.points_) {}

ZUNOJTAnnotationLeader::~ZUNOJTAnnotationLeader() = default;
