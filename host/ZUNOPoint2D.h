// Host 2D point value: two doubles, (0, 0) by default.
#pragma once

// Holds two coordinates as a plain value; equality is exact, without tolerance, so a point with a
// NaN coordinate differs even from itself.
class ZUNOPoint2D {
public:
  ZUNOPoint2D() = default;
  ZUNOPoint2D(double x, double y) : x_(x), y_(y) {}
  double GetX() const { return x_; }
  double GetY() const { return y_; }
  void Set(double x, double y) { x_ = x; y_ = y; }
  bool operator==(const ZUNOPoint2D& o) const { return x_ == o.x_ && y_ == o.y_; }
  bool operator!=(const ZUNOPoint2D& o) const { return !(*this == o); }

private:
  double x_ = 0.0, y_ = 0.0;
};
