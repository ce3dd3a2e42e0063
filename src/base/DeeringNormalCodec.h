// Deering's normal compression: a unit normal from a sextant, an octant and
// two angles quantized to a bit count. Bit counts up to 8 take the angles
// from tables built once per process; larger ones compute them.
#pragma once
#include <cstdint>

#include "ZUNODynamicArray.h"

class DeeringNormalCodec {
public:
  explicit DeeringNormalCodec(uint32_t bitCount) : bitCount_(bitCount) {}

  // Packed code, from bit 0: psi (n bits), theta (n bits), octant (3), sextant
  // (3); shift counts are taken modulo 32. The vector becomes exactly 3 floats.
  bool ConvertCodeToNormal(uint32_t code, ZUNODynamicArray<float>& vector) const;
  // The same normal written as three floats (12 bytes) at the destination.
  bool LookupNormal(uint32_t code, unsigned char* destination) const;
  // A sextant above 7 takes the arrangement of sextant 0.
  bool ConvertAnglesToNormal(uint32_t sextant, uint32_t octant, uint32_t theta, uint32_t psi, float* out) const;
  bool ConvertAnglesToVector(uint32_t sextant, uint32_t octant, uint32_t theta, uint32_t psi,
                             ZUNODynamicArray<float>& vector) const;

  // Table entries for the indices scaled to 8 bits; false (outputs untouched)
  // when a scaled index, taken unsigned, is above 256.
  static bool LookupAngles(uint32_t theta, uint32_t psi, uint32_t bitCount, float& cosTheta, float& sinTheta,
                           float& cosPsi, float& sinPsi);
  static void BuildAngleTables();
  static uint32_t GetTableBits();

private:
  void unpack(uint32_t code, uint32_t& sextant, uint32_t& octant, uint32_t& theta, uint32_t& psi) const;

  uint32_t bitCount_;
};

namespace jt {
// The array becomes exactly the three values.
inline void SetVector3(ZUNODynamicArray<float>& v, float x, float y, float z) {
  v.Clear();
  v.Resize(3);
  v[0] = x;
  v[1] = y;
  v[2] = z;
}
// New slots are 0.0; surplus values go from the end.
inline void ResizeFloatArray(ZUNODynamicArray<float>& v, int count) { v.Resize(count); }

// Deering-coded normals held as four arrays: appends x, y, z of the first
// count normals (at most the arrays' length). Arrays of unequal length
// throw Zk_Exception before anything is written, even for a count of 0.
void DecodeDeeringNormals(int bitCount, int count, const ZUNODynamicArray<int>& sextants,
                          const ZUNODynamicArray<int>& octants, const ZUNODynamicArray<int>& thetas,
                          const ZUNODynamicArray<int>& psis, ZUNODynamicArray<float>& normals);
// The same, normal k written as three floats at byte 12 k of the buffer;
// normals that would end past bufferBytes are not written, a null buffer
// gets nothing.
void DecodeDeeringNormalsToBytes(int bitCount, int count, const ZUNODynamicArray<int>& sextants,
                                 const ZUNODynamicArray<int>& octants, const ZUNODynamicArray<int>& thetas,
                                 const ZUNODynamicArray<int>& psis, unsigned char* buffer, uint64_t bufferBytes);
}  // namespace jt
