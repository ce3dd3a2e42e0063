/*
 * Rebuilds unit normals from quantized angles. A packed code is first split by unpack, while the
 * array decoders pass their fields directly; both routes end in ConvertAnglesToNormal. That method
 * gets sines and cosines from the process-wide tables or computes them, forms a point within one
 * sextant, then permutes its components by sextant and sets their signs by octant. A codec holds
 * nothing but its bit count, and the tables are not written after they are built.
 */
#include "DeeringNormalCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ZUNOJTCodecFailure.h"

namespace {

// The largest angle of the sextant, the float with the bit pattern 0x3F1D9014.
float maxAngle() {
  // About 0.61548 radians, whose tangent is about 0.7071; asin(tan(angle)) therefore peaks near
  // pi/4.
  const uint32_t bits = 0x3F1D9014u;
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

constexpr uint32_t kTableBits = 8;
constexpr int kTableSize = 256;  // the largest valid index

// 257 entries per array, because index 256 is reachable: at 8 bits, theta 255 in an odd sextant is
// raised to 256.
struct AngleTables {
  float cosTheta[kTableSize + 1];
  float sinTheta[kTableSize + 1];
  float cosPsi[kTableSize + 1];
  float sinPsi[kTableSize + 1];
};

// Shared by every codec of the process; built once, on first use, by
// whichever thread comes first.
AngleTables buildTables() {
  AngleTables t;
  const float c = maxAngle();
  for (int i = 0; i <= kTableSize; ++i) {
    const int j = kTableSize - i;
    // Theta runs backwards: entry 0 holds the largest angle, about 0.785, and entry 256 holds 0,
    // while psi grows from 0 to maxAngle(). The factor 0.00390625 is 1/256.
    const float theta = asinf(tanf(static_cast<float>(j) * c * 0.00390625f));
    const float psi = static_cast<float>(i) * 0.00390625f * c;
    t.cosTheta[i] = static_cast<float>(std::cos(static_cast<double>(theta)));
    t.sinTheta[i] = static_cast<float>(std::sin(static_cast<double>(theta)));
    t.cosPsi[i] = static_cast<float>(std::cos(static_cast<double>(psi)));
    t.sinPsi[i] = static_cast<float>(std::sin(static_cast<double>(psi)));
  }
  return t;
}

const AngleTables& tables() {
  // The language lets one thread run this initialization while others arriving at the same time
  // wait for it.
  static const AngleTables t = buildTables();
  return t;
}

// Which of (xx, yy, zz) goes to x, y and z, by sextant; 6, 7 and any larger
// sextant take row 0.
constexpr uint8_t kArrangement[8][3] = {{0, 2, 1}, {1, 2, 0}, {2, 1, 0}, {2, 0, 1},
                                        {1, 0, 2}, {0, 1, 2}, {0, 2, 1}, {0, 2, 1}};

// Negated (sign bit flipped, so 0 becomes -0) unless the octant bit is set.
float withOctantSign(float v, uint32_t octant, uint32_t bit) {
  // The sign is changed on a copy of the bits, which also works for 0, where a comparison or a
  // subtraction from 0 would lose the sign.
  uint32_t b;
  std::memcpy(&b, &v, 4);
  b ^= (octant & bit) ? 0u : 0x80000000u;
  std::memcpy(&v, &b, 4);
  return v;
}

uint32_t shr(uint32_t v, uint32_t s) { return v >> (s & 31u); }
uint32_t shl(uint32_t v, uint32_t s) { return v << (s & 31u); }
// The branch is needed because shifting a 32-bit value by 32 is undefined.
uint32_t lowMask(uint32_t n) { return n >= 32 ? ~0u : (1u << n) - 1u; }

}  // namespace

void DeeringNormalCodec::BuildAngleTables() { tables(); }

uint32_t DeeringNormalCodec::GetTableBits() {
  BuildAngleTables();
  return kTableBits;
}

bool DeeringNormalCodec::LookupAngles(uint32_t theta, uint32_t psi, uint32_t bitCount, float& cosTheta,
                                      float& sinTheta, float& cosPsi, float& sinPsi) {
  const AngleTables& t = tables();
  // Scales an n-bit index to the 8-bit tables: at 6 bits the shift is 2, so theta 64 becomes 256,
  // the last entry, and 65 becomes 260 and is refused.
  const uint32_t shift = kTableBits - bitCount;  // taken modulo 32 by shl
  const uint32_t T = shl(theta, shift);
  const uint32_t P = shl(psi, shift);
  // Unsigned: an index with its top bit set must not pass as negative.
  if (T > static_cast<uint32_t>(kTableSize) || P > static_cast<uint32_t>(kTableSize)) return false;
  cosTheta = t.cosTheta[T];
  sinTheta = t.sinTheta[T];
  cosPsi = t.cosPsi[P];
  sinPsi = t.sinPsi[P];
  return true;
}

bool DeeringNormalCodec::ConvertAnglesToNormal(uint32_t sextant, uint32_t octant, uint32_t theta, uint32_t psi,
                                               float* out) const {
  out[0] = out[1] = out[2] = 0.0f;
  // Odd sextants count theta one step further, so t can reach 2^n even when theta itself fits in n
  // bits.
  const uint32_t t = theta + (sextant & 1u);
  const uint32_t p = psi;
  float cosTheta, sinTheta, cosPsi, sinPsi;
  // The bit count is tested first because above 8 the shift in LookupAngles would wrap. An index
  // beyond the tables also lands here and is computed instead of failing.
  if (!(bitCount_ <= kTableBits && LookupAngles(t, p, bitCount_, cosTheta, sinTheta, cosPsi, sinPsi))) {
    // m is 2^n, the number of steps the angle range is divided into. Limiting the exponent keeps a
    // huge unsigned count from turning into a negative int.
    const float m = std::ldexp(1.0f, static_cast<int>(bitCount_ > 1024 ? 1024 : bitCount_));
    const float c = maxAngle();
    // The table formula with m in place of 256. It uses the float functions where the tables round
    // double results, so the last bits may differ between the two paths.
    const float th = asinf(tanf((m - static_cast<float>(t)) * c / m));
    const float ps = (static_cast<float>(p) / m) * c;
    cosTheta = cosf(th);
    sinTheta = sinf(th);
    cosPsi = cosf(ps);
    sinPsi = sinf(ps);
  }
  // Spherical coordinates, so the squares add up to 1 before rounding. At 8 bits, theta 0 and psi
  // 0 in sextant 0 give about (0.707, 0.707, 0); row 0 turns that into x 0.707, y 0, z 0.707, and
  // octant 3, lacking bit 4, makes x negative.
  const float xx = cosTheta * cosPsi;
  const float yy = sinTheta * cosPsi;
  const float zz = sinPsi;
  const float c[3] = {xx, yy, zz};
  const uint8_t* row = kArrangement[sextant < 8 ? sextant : 0];
  out[0] = withOctantSign(c[row[0]], octant, 4u);
  out[1] = withOctantSign(c[row[1]], octant, 2u);
  out[2] = withOctantSign(c[row[2]], octant, 1u);
  return true;
}

bool DeeringNormalCodec::ConvertAnglesToVector(uint32_t sextant, uint32_t octant, uint32_t theta, uint32_t psi,
                                               ZUNODynamicArray<float>& vector) const {
  // Must come first: it gives the array the three slots that the next call writes through the raw
  // pointer.
  jt::SetVector3(vector, 0.0f, 0.0f, 0.0f);
  ConvertAnglesToNormal(sextant, octant, theta, psi, vector.GetData());
  return true;
}

void DeeringNormalCodec::unpack(uint32_t code, uint32_t& sextant, uint32_t& octant, uint32_t& theta,
                                uint32_t& psi) const {
  const uint32_t n = bitCount_;
  const uint32_t mask = lowMask(n);
  // With n = 6, code 61571 splits into psi 3, theta 2, octant 7 and sextant 1.
  psi = code & mask;
  theta = shr(code, n) & mask;
  octant = shr(code, 2 * n) & 7u;
  sextant = shr(code, 2 * n + 3) & 7u;
}

bool DeeringNormalCodec::ConvertCodeToNormal(uint32_t code, ZUNODynamicArray<float>& vector) const {
  uint32_t sextant, octant, theta, psi;
  unpack(code, sextant, octant, theta, psi);
  return ConvertAnglesToVector(sextant, octant, theta, psi, vector);
}

bool DeeringNormalCodec::LookupNormal(uint32_t code, unsigned char* destination) const {
  uint32_t sextant, octant, theta, psi;
  unpack(code, sextant, octant, theta, psi);
  float n[3];
  ConvertAnglesToNormal(sextant, octant, theta, psi, n);
  // Copied as bytes, so the destination needs no float alignment, but it must have room for 12
  // bytes.
  std::memcpy(destination, n, sizeof n);
  return true;
}

namespace {

// Normals the four arrays can give: they must agree in length, and the count
// from the file is clamped to it.
int deeringCount(int count, const ZUNODynamicArray<int>& sextants, const ZUNODynamicArray<int>& octants,
                 const ZUNODynamicArray<int>& thetas, const ZUNODynamicArray<int>& psis) {
  const int n = sextants.GetSize();
  JT_CHECK(octants.GetSize() == n && thetas.GetSize() == n && psis.GetSize() == n,
           "Deering arrays of unequal length");
  // A negative count stays negative here; the callers' loops then do not run.
  return std::min(count, n);
}

}  // namespace

void jt::DecodeDeeringNormals(int bitCount, int count, const ZUNODynamicArray<int>& sextants,
                              const ZUNODynamicArray<int>& octants, const ZUNODynamicArray<int>& thetas,
                              const ZUNODynamicArray<int>& psis, ZUNODynamicArray<float>& normals) {
  const int n = deeringCount(count, sextants, octants, thetas, psis);
  const DeeringNormalCodec codec(static_cast<uint32_t>(bitCount));
  if (n > 0) normals.Reserve(normals.GetSize() + 3 * n);
  for (int k = 0; k < n; ++k) {
    float v[3];
    codec.ConvertAnglesToNormal(static_cast<uint32_t>(sextants[k]), static_cast<uint32_t>(octants[k]),
                                static_cast<uint32_t>(thetas[k]), static_cast<uint32_t>(psis[k]), v);
    normals.Add(v[0]);
    normals.Add(v[1]);
    normals.Add(v[2]);
  }
}

void jt::DecodeDeeringNormalsToBytes(int bitCount, int count, const ZUNODynamicArray<int>& sextants,
                                     const ZUNODynamicArray<int>& octants, const ZUNODynamicArray<int>& thetas,
                                     const ZUNODynamicArray<int>& psis, unsigned char* buffer,
                                     uint64_t bufferBytes) {
  // Runs before the null test, so arrays of unequal length throw even without a buffer.
  const int n = deeringCount(count, sextants, octants, thetas, psis);
  if (!buffer) return;
  const DeeringNormalCodec codec(static_cast<uint32_t>(bitCount));
  // Computed in 64 bits, and a normal is written whole or not at all: 30 bytes take two normals
  // and leave the last 6 bytes untouched.
  for (int k = 0; k < n && 12 * static_cast<uint64_t>(k) + 12 <= bufferBytes; ++k) {
    float v[3];
    codec.ConvertAnglesToNormal(static_cast<uint32_t>(sextants[k]), static_cast<uint32_t>(octants[k]),
                                static_cast<uint32_t>(thetas[k]), static_cast<uint32_t>(psis[k]), v);
    std::memcpy(buffer + 12 * static_cast<size_t>(k), v, sizeof v);
  }
}
