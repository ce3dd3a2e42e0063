// Deering normals: the angle tables against the formula, every code at 4 and
// 8 bits, the packed layout, the four-array form and its bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "DeeringNormalCodec.h"
#include "ZUNOException.h"

namespace {

// The upper limit of the psi angle, about 0.6154797 radians, given as bits so that the float is
// exact.
float angleLimit() {
  const uint32_t bits = 0x3F1D9014u;
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// The normal as the format defines it, computed directly (single precision).
void formula(uint32_t n, uint32_t sextant, uint32_t octant, uint32_t theta, uint32_t psi, float out[3]) {
  const float m = std::ldexp(1.0f, static_cast<int>(n));
  // An odd sextant moves theta one step on, so t runs from 0 to m inclusive and a table for it
  // needs m + 1 entries.
  const float t = static_cast<float>(theta + (sextant & 1u));
  // At t = 0 this is asin(tan(0.6154797)), 45 degrees; at t = m it is 0. Sine and cosine are
  // therefore never negative here, and the octant alone decides the signs.
  const float th = asinf(tanf((m - t) * angleLimit() / m));
  const float ps = (static_cast<float>(psi) / m) * angleLimit();
  const float xx = cosf(th) * cosf(ps), yy = sinf(th) * cosf(ps), zz = sinf(ps);
  static const int order[8][3] = {{0, 2, 1}, {1, 2, 0}, {2, 1, 0}, {2, 0, 1}, {1, 0, 2}, {0, 1, 2}, {0, 2, 1}, {0, 2, 1}};
  const float c[3] = {xx, yy, zz};
  // Sextants 6 and 7 have rows equal to that of sextant 0. The mask keeps the index inside the
  // table.
  const int* o = order[sextant & 7u];
  // A set octant bit means positive: 4 for x, 2 for y, 1 for z. A clear bit negates even a zero,
  // which gives -0.0.
  out[0] = (octant & 4u) ? c[o[0]] : -c[o[0]];
  out[1] = (octant & 2u) ? c[o[1]] : -c[o[1]];
  out[2] = (octant & 1u) ? c[o[2]] : -c[o[2]];
}

// From the low end: n bits of psi, n of theta, 3 of octant, then the sextant. For n = 8 these
// start at bits 0, 8, 16 and 19. With a 3-bit sextant the code takes 2n + 6 bits, so n = 13 fills
// all 32.
uint32_t pack(uint32_t n, uint32_t sextant, uint32_t octant, uint32_t theta, uint32_t psi) {
  return psi | theta << n | octant << (2 * n) | sextant << (2 * n + 3);
}

}  // namespace

TEST(Deering, HandValues) {
  EXPECT_EQ(DeeringNormalCodec::GetTableBits(), 8u);
  DeeringNormalCodec codec(8);
  float v[3];
  // Theta 0 is 45 degrees and psi 0 is 0, so the components are 0.7071, 0.7071 and 0. Sextant 0
  // puts the zero in y, and octant 7 makes all three positive.
  codec.ConvertAnglesToNormal(0, 7, 0, 0, v);
  EXPECT_NEAR(v[0], 0.70710677f, 1e-6);
  EXPECT_EQ(v[1], 0.0f);
  EXPECT_NEAR(v[2], 0.70710677f, 1e-6);
  codec.ConvertAnglesToNormal(0, 0, 0, 0, v);
  EXPECT_NEAR(v[0], -0.70710677f, 1e-6);
  EXPECT_TRUE(v[1] == 0.0f && std::signbit(v[1]));  // -0.0
  EXPECT_NEAR(v[2], -0.70710677f, 1e-6);
  // An odd sextant adds 1 to the theta index: 255 + 1 is the entry of theta 0.
  codec.ConvertAnglesToNormal(1, 7, 255, 0, v);
  EXPECT_NEAR(v[0], 0.0f, 1e-6);
  EXPECT_NEAR(v[1], 0.0f, 1e-6);
  EXPECT_NEAR(v[2], 1.0f, 1e-6);

  float ct, st, cp, sp;
  // The tables are indexed 0 to 256, so 257 is the first theta refused. Indices for fewer than 8
  // bits are first shifted up to the 8-bit scale: at 7 bits, psi 129 becomes 258.
  EXPECT_FALSE(DeeringNormalCodec::LookupAngles(257, 0, 8, ct, st, cp, sp));
  EXPECT_FALSE(DeeringNormalCodec::LookupAngles(0x80000000u, 0, 8, ct, st, cp, sp));  // not a negative index
  EXPECT_FALSE(DeeringNormalCodec::LookupAngles(0, 129, 7, ct, st, cp, sp));          // 129 << 1
  ASSERT_TRUE(DeeringNormalCodec::LookupAngles(256, 128, 8, ct, st, cp, sp));
  EXPECT_NEAR(ct, 1.0f, 1e-7);
  // Psi 128 of 256 is half the limiting angle.
  EXPECT_NEAR(sp, std::sin(0.5 * 0.6154797), 1e-6);
}

// Every code at 4 and 8 bits: unit length, octant signs, the table's
// arrangement of the components, and the table path against the formula.
TEST(Deering, EveryCodeAtFourAndEightBits) {
  for (uint32_t n : {4u, 8u}) {
    SCOPED_TRACE(n);
    DeeringNormalCodec codec(n);
    const uint32_t top = 1u << n;
    for (uint32_t sextant = 0; sextant < 8; ++sextant)
      for (uint32_t octant = 0; octant < 8; ++octant)
        for (uint32_t theta = 0; theta < top; ++theta)
          for (uint32_t psi = 0; psi < top; ++psi) {
            float v[3], f[3];
            codec.ConvertAnglesToNormal(sextant, octant, theta, psi, v);
            formula(n, sextant, octant, theta, psi, f);
            const double len = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
            // One flag covers all conditions, so a bad code is reported once, with its inputs and
            // both normals, and FAIL ends the test there. At 8 bits the loops visit 8 * 8 * 256 *
            // 256 = 4,194,304 codes.
            const bool ok = std::fabs(len - 1.0) < 1e-6 && std::fabs(v[0] - f[0]) < 1e-6 &&
                            std::fabs(v[1] - f[1]) < 1e-6 && std::fabs(v[2] - f[2]) < 1e-6 &&
                            std::signbit(v[0]) == !(octant & 4u) && std::signbit(v[1]) == !(octant & 2u) &&
                            std::signbit(v[2]) == !(octant & 1u);
            if (!ok)
              FAIL() << "sextant " << sextant << " octant " << octant << " theta " << theta << " psi " << psi
                     << ": (" << v[0] << ", " << v[1] << ", " << v[2] << ") against (" << f[0] << ", " << f[1]
                     << ", " << f[2] << ")";
          }
  }
}

// The widths lie on both sides of the 8-bit tables: 3 and 8 can use them, 9 and 13 cannot. For
// each code, the array form, the raw byte form and the unpacked form must agree exactly.
TEST(Deering, PackedCodesAndTheirTwoForms) {
  for (uint32_t n : {3u, 8u, 9u, 13u}) {
    SCOPED_TRACE(n);
    DeeringNormalCodec codec(n);
    const uint32_t mask = (1u << n) - 1;
    for (uint32_t k = 0; k < 500; ++k) {
      const uint32_t s = k % 6, o = (k * 3) % 8, t = (k * 37) & mask, p = (k * 11) & mask;
      // Starts with four values to show that the call replaces the contents, leaving three, and
      // does not append.
      ZUNODynamicArray<float> vec{9.0f, 9.0f, 9.0f, 9.0f};
      ASSERT_TRUE(codec.ConvertCodeToNormal(pack(n, s, o, t, p), vec));
      ASSERT_EQ(vec.GetSize(), 3);
      float direct[3], looked[3];
      codec.ConvertAnglesToNormal(s, o, t, p, direct);
      codec.LookupNormal(pack(n, s, o, t, p), reinterpret_cast<unsigned char*>(looked));
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(vec[i], direct[i]);
        EXPECT_EQ(looked[i], direct[i]);
      }
      if (n > 8) {  // computed directly, as the formula
        float f[3];
        formula(n, s, o, t, p, f);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(direct[i], f[i], 1e-6);
      }
    }
  }
}

TEST(Deering, FourArrayForm) {
  ZUNODynamicArray<int> sextants{0, 1}, octants{7, 7}, thetas{0, 255}, psis{0, 0};
  ZUNODynamicArray<float> normals{5.0f};
  jt::DecodeDeeringNormals(8, 2, sextants, octants, thetas, psis, normals);
  ASSERT_EQ(normals.GetSize(), 7);  // appended after what was there
  EXPECT_EQ(normals[0], 5.0f);
  EXPECT_NEAR(normals[1], 0.70710677f, 1e-6);
  EXPECT_NEAR(normals[6], 1.0f, 1e-6);

  float buffer[8];
  std::fill(std::begin(buffer), std::end(buffer), 42.0f);
  unsigned char* p = reinterpret_cast<unsigned char*>(buffer);
  unsigned char* const start = p;
  // A count beyond the arrays is clamped; a buffer of 20 bytes holds one normal.
  jt::DecodeDeeringNormalsToBytes(8, 5, sextants, octants, thetas, psis, p, 20);
  EXPECT_EQ(p, start);
  EXPECT_NEAR(buffer[0], 0.70710677f, 1e-6);
  EXPECT_EQ(buffer[3], 42.0f);
  jt::DecodeDeeringNormalsToBytes(8, 2, sextants, octants, thetas, psis, p, sizeof buffer);
  EXPECT_NEAR(buffer[5], 1.0f, 1e-6);  // normal 1 at byte 12
  EXPECT_EQ(buffer[6], 42.0f);

  ZUNODynamicArray<float> clamped;
  jt::DecodeDeeringNormals(8, 1000, sextants, octants, thetas, psis, clamped);
  // Clamped from 1000 to the 2 entries present, three floats each.
  EXPECT_EQ(clamped.GetSize(), 6);
}

// Arrays of unequal length are an error whatever the count, even for 0 or 1, where every index
// would be in range. The exception comes before any output is written.
TEST(Deering, BadInput) {
  ZUNODynamicArray<int> two{0, 1}, one{0};
  for (int count : {0, 1, 2}) {
    SCOPED_TRACE(count);
    ZUNODynamicArray<float> normals{1.0f};
    try {
      jt::DecodeDeeringNormals(8, count, two, two, one, two, normals);
      ADD_FAILURE() << "no exception";
    } catch (const Zk_Exception& e) {
      EXPECT_STREQ(e.what(), "Encountered problem in reading input JT file.");
      EXPECT_EQ(e.GetResult().GetCode(), 0u);
    }
    EXPECT_EQ(normals.GetSize(), 1);
    float buffer[3] = {7, 7, 7};
    unsigned char* p = reinterpret_cast<unsigned char*>(buffer);
    EXPECT_THROW(jt::DecodeDeeringNormalsToBytes(8, count, one, two, two, two, p, 12), Zk_Exception);
    EXPECT_EQ(buffer[0], 7.0f);
  }
  // Odd indices and bit counts give three floats each and no fault (under the sanitizers).
  ZUNODynamicArray<int> s{0, 9, -1}, o{7, 15, -1}, t{static_cast<int>(0x80000000u), 3, -1}, ps{0, 5, -1};
  // Widths such as 40 or -3 would lead to shifts of 32 bits or more, undefined in C++ for a 32-bit
  // value. Only the output size is checked, since such normals have no expected value.
  for (int bits : {0, 9, 13, 14, 40, -3, 255}) {
    SCOPED_TRACE(bits);
    ZUNODynamicArray<float> normals;
    jt::DecodeDeeringNormals(bits, 3, s, o, t, ps, normals);
    EXPECT_EQ(normals.GetSize(), 9);
    DeeringNormalCodec codec(static_cast<uint32_t>(bits));
    ZUNODynamicArray<float> v;
    codec.ConvertCodeToNormal(0xFFFFFFFFu, v);
    EXPECT_EQ(v.GetSize(), 3);
  }
  // A sextant above 7 takes the arrangement of sextant 0.
  float a[3], b[3];
  // 9 & 7 is 1, so masking would pick the arrangement of sextant 1; the codec is expected to use
  // that of sextant 0. The low bit still counts: theta 10 + 1 equals the 11 passed below.
  DeeringNormalCodec(8).ConvertAnglesToNormal(9, 7, 10, 20, a);
  DeeringNormalCodec(8).ConvertAnglesToNormal(0, 7, 11, 20, b);  // 9 is odd: theta + 1
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i], b[i]);
}
