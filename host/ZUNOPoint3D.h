// Host 3D point value, also used as a free vector: sum, difference, scaling,
// cross product and normalisation.
#pragma once
#include <cmath>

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

  ZUNOPoint3D operator+(const ZUNOPoint3D& o) const { return ZUNOPoint3D(x_ + o.x_, y_ + o.y_, z_ + o.z_); }
  ZUNOPoint3D operator-(const ZUNOPoint3D& o) const { return ZUNOPoint3D(x_ - o.x_, y_ - o.y_, z_ - o.z_); }
  ZUNOPoint3D operator-() const { return ZUNOPoint3D(-x_, -y_, -z_); }
  ZUNOPoint3D operator*(double s) const { return ZUNOPoint3D(x_ * s, y_ * s, z_ * s); }
  friend ZUNOPoint3D operator*(double s, const ZUNOPoint3D& p) { return p * s; }

  // this x o.
  ZUNOPoint3D VectorProduct(const ZUNOPoint3D& o) const {
    return ZUNOPoint3D(y_ * o.z_ - z_ * o.y_, z_ * o.x_ - x_ * o.z_, x_ * o.y_ - y_ * o.x_);
  }
  double DotProduct(const ZUNOPoint3D& o) const { return x_ * o.x_ + y_ * o.y_ + z_ * o.z_; }
  // hypot: no overflow or underflow of the squares for huge or tiny components.
  double Length() const { return std::hypot(x_, y_, z_); }

  // Scales to unit length. A vector of length 0 (or one whose length is not a
  // positive finite number) stays as it was, so callers that normalise a
  // difference of equal points get the zero vector and never NaN.
  ZUNOPoint3D& Normalize() {
    const double len = Length();
    if (len > 0.0 && std::isfinite(len)) {
      x_ /= len;
      y_ /= len;
      z_ /= len;
    }
    return *this;
  }

private:
  double x_ = 0.0, y_ = 0.0, z_ = 0.0;
};
