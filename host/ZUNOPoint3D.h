// Host 3D point value.
#pragma once

class ZUNOPoint3D {
public:
  ZUNOPoint3D() = default;
  ZUNOPoint3D(double x, double y, double z) : x_(x), y_(y), z_(z) {}
  double GetX() const { return x_; }
  double GetY() const { return y_; }
  double GetZ() const { return z_; }
  void Set(double x, double y, double z) { x_ = x; y_ = y; z_ = z; }
  bool operator==(const ZUNOPoint3D& o) const { return x_ == o.x_ && y_ == o.y_ && z_ == o.z_; }
  bool operator!=(const ZUNOPoint3D& o) const { return !(*this == o); }

private:
  double x_ = 0.0, y_ = 0.0, z_ = 0.0;
};
