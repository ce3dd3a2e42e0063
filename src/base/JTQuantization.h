// Quantizer records of the vertex data and the arrays they code: codes
// mapped onto floats and back through UniformQuantizer.
#pragma once
#include <cstdint>

#include "ZUNODynamicArray.h"
#include "ZUNOJTTypes.h"

class ZUNOJTReader;

namespace jt {
// Zero records without a reader.
uQdata ReadUniformQuantizer(ZUNOJTReader* reader);
colorQdata ReadColorQuantizer(ZUNOJTReader* reader);

// Appends the dequantized codes.
void Dequantize(const ZUNODynamicArray<int>& codes, const uQdata& quantizer, ZUNODynamicArray<float>& out);
// Appends the low 32 bits of each quantized value.
void Quantize(ZUNODynamicArray<unsigned int>& out, const uQdata& quantizer, const ZUNODynamicArray<float>& values);
// The dequantized codes written interleaved (see JTFloatAssembly.h).
void DequantizeInterleaved(const ZUNODynamicArray<int>& codes, const uQdata& quantizer, char stride, char offset,
                           unsigned char* buffer, uint64_t bufferBytes);
}  // namespace jt
