/*
 * Joins separately decoded exponent and mantissa fields into floats, either appended to an array
 * or written straight into a strided buffer.
 */
#include "JTFloatAssembly.h"

#include <algorithm>

namespace {
uint32_t assembleFloatBits(int exponent, int mantissa) {
  // Exponent 127 with mantissa 0x400000 gives 0x3FC00000, which is 1.5. Nothing is masked:
  // exponent bit 8 becomes the sign, so 383 with mantissa 0 gives -1.0.
  return (static_cast<uint32_t>(exponent) << 23) | static_cast<uint32_t>(mantissa);
}
}  // namespace

void jt::AssembleFloats(const ZUNODynamicArray<int>& exponents, const ZUNODynamicArray<int>& mantissae,
                        ZUNODynamicArray<float>& out) {
  int n = std::min(exponents.GetSize(), mantissae.GetSize());
  out.Reserve(out.GetSize() + n);
  for (int i = 0; i < n; ++i) {
    uint32_t bits = assembleFloatBits(exponents[i], mantissae[i]);
    float f;
    std::memcpy(&f, &bits, 4);
    out.Add(f);
  }
}

void jt::AssembleFloatsInterleaved(const ZUNODynamicArray<int>& exponents, const ZUNODynamicArray<int>& mantissae,
                                   char stride, char offset, unsigned char* buffer, uint64_t bufferBytes) {
  if (!buffer) return;
  int n = std::min(exponents.GetSize(), mantissae.GetSize());
  for (int i = 0; i < n; ++i) {
    int64_t pos = InterleavedWordPosition(i, stride, offset, bufferBytes);
    // Skips instead of stopping, because later items may fall inside: with offset -1 and stride 3,
    // item 0 is at -1 but item 1 at word 2.
    if (pos >= 0) PutWord(buffer, pos, assembleFloatBits(exponents[i], mantissae[i]));
  }
}

void jt::CopyFloatBitsInterleaved(const ZUNODynamicArray<int>& values, char stride, char offset,
                                  unsigned char* buffer, uint64_t bufferBytes) {
  if (!buffer) return;
  for (int i = 0; i < values.GetSize(); ++i) {
    int64_t pos = InterleavedWordPosition(i, stride, offset, bufferBytes);
    if (pos >= 0) PutWord(buffer, pos, static_cast<uint32_t>(values[i]));
  }
}
