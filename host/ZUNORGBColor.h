// Host colour value: red, green, blue and alpha as 32-bit floats. A
// default-constructed colour is opaque black.
#pragma once

class ZUNORGBColor {
public:
  ZUNORGBColor() = default;
  ZUNORGBColor(float r, float g, float b, float a = 1.0f) : r_(r), g_(g), b_(b), a_(a) {}

  float GetRed() const { return r_; }
  float GetGreen() const { return g_; }
  float GetBlue() const { return b_; }
  float GetAlpha() const { return a_; }
  void GetRGBA(float& r, float& g, float& b, float& a) const {
    r = r_;
    g = g_;
    b = b_;
    a = a_;
  }
  void SetRGBA(float r, float g, float b, float a) {
    r_ = r;
    g_ = g;
    b_ = b;
    a_ = a;
  }
  bool operator==(const ZUNORGBColor& o) const { return r_ == o.r_ && g_ == o.g_ && b_ == o.b_ && a_ == o.a_; }
  bool operator!=(const ZUNORGBColor& o) const { return !(*this == o); }

private:
  float r_ = 0.0f, g_ = 0.0f, b_ = 0.0f, a_ = 1.0f;
};
