// Floats assembled from their exponent and mantissa fields, and the
// interleaved writers that put one 32-bit word per item into a vertex buffer.
//
// Interleaved writers: item i goes to 32-bit word offset + i x stride of the
// buffer (stride and offset are signed 8-bit counts of words). Positions that
// fall outside the bufferBytes bytes of the buffer are skipped; a null buffer
// gets nothing. The caller owns the buffer and states its length.
#pragma once
#include <cstdint>
#include <cstring>

#include "ZUNODynamicArray.h"

namespace jt {
// Word position of item i, or -1 when it falls outside the buffer.
inline int64_t InterleavedWordPosition(int i, char stride, char offset, uint64_t bufferBytes) {
  int64_t pos = static_cast<int64_t>(static_cast<signed char>(offset)) +
                static_cast<int64_t>(i) * static_cast<int64_t>(static_cast<signed char>(stride));
  if (pos < 0 || static_cast<uint64_t>(pos) >= bufferBytes / 4) return -1;
  return pos;
}

inline void PutWord(unsigned char* buffer, int64_t pos, uint32_t word) {
  std::memcpy(buffer + static_cast<size_t>(pos) * 4, &word, 4);
}

// Appends floats with the bit pattern (exponent << 23) | mantissa, over the
// shorter of the two arrays.
void AssembleFloats(const ZUNODynamicArray<int>& exponents, const ZUNODynamicArray<int>& mantissae,
                    ZUNODynamicArray<float>& out);
// The same floats, interleaved.
void AssembleFloatsInterleaved(const ZUNODynamicArray<int>& exponents, const ZUNODynamicArray<int>& mantissae,
                               char stride, char offset, unsigned char* buffer, uint64_t bufferBytes);
// Each int written unchanged (the raw bit pattern of a float), interleaved.
void CopyFloatBitsInterleaved(const ZUNODynamicArray<int>& values, char stride, char offset, unsigned char* buffer,
                              uint64_t bufferBytes);
}  // namespace jt
