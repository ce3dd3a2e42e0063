/*
 * Reads quantizer records from a JT stream and uses the minimum, maximum and bit count of a record
 * to turn codes into floats and floats into codes. Each conversion builds its own
 * UniformQuantizer; the results are appended to an array or, in the interleaved form, written as
 * 32-bit words into the caller's buffer.
 */
#include "JTQuantization.h"

#include <cstring>

#include "JTFloatAssembly.h"
#include "UniformQuantizer.h"
#include "ZUNOJTReader.h"

uQdata jt::ReadUniformQuantizer(ZUNOJTReader* reader) {
  uQdata q{};
  if (!reader) return q;
  q.minimum = reader->ReadSingle();
  q.maximum = reader->ReadSingle();
  q.bitCount = reader->ReadByte();
  return q;
}

colorQdata jt::ReadColorQuantizer(ZUNOJTReader* reader) {
  colorQdata q{};
  if (!reader) return q;
  q.hsvFlag = reader->ReadByte();
  // The flag decides what follows in the stream: four bit counts for 1, four full quantizer
  // records for any other value. Fields of the branch not taken stay zero.
  if (q.hsvFlag == 1) {
    q.hueBits = reader->ReadByte();
    q.saturationBits = reader->ReadByte();
    q.valueBits = reader->ReadByte();
    q.alphaBits = reader->ReadByte();
  } else {
    q.red = ReadUniformQuantizer(reader);
    q.green = ReadUniformQuantizer(reader);
    q.blue = ReadUniformQuantizer(reader);
    q.alpha = ReadUniformQuantizer(reader);
  }
  return q;
}

void jt::Dequantize(const ZUNODynamicArray<int>& codes, const uQdata& quantizer, ZUNODynamicArray<float>& out) {
  UniformQuantizer uq(quantizer.minimum, quantizer.maximum, quantizer.bitCount);
  out.Reserve(out.GetSize() + codes.GetSize());
  for (int code : codes) out.Add(uq.Dequantize(code));
}

void jt::Quantize(ZUNODynamicArray<unsigned int>& out, const uQdata& quantizer,
                  const ZUNODynamicArray<float>& values) {
  UniformQuantizer uq(quantizer.minimum, quantizer.maximum, quantizer.bitCount);
  out.Reserve(out.GetSize() + values.GetSize());
  for (float v : values) out.Add(static_cast<unsigned int>(static_cast<uint64_t>(uq.Quantize(v))));
}

void jt::DequantizeInterleaved(const ZUNODynamicArray<int>& codes, const uQdata& quantizer, char stride,
                               char offset, unsigned char* buffer, uint64_t bufferBytes) {
  if (!buffer) return;
  UniformQuantizer uq(quantizer.minimum, quantizer.maximum, quantizer.bitCount);
  for (int i = 0; i < codes.GetSize(); ++i) {
    int64_t pos = InterleavedWordPosition(i, stride, offset, bufferBytes);
    // A code without a position in the buffer is skipped, but i still counts it, so later codes
    // keep their places.
    if (pos < 0) continue;
    float f = uq.Dequantize(codes[i]);
    uint32_t bits;
    // Copies the bit pattern, not the number: 1.0f becomes 0x3F800000.
    std::memcpy(&bits, &f, 4);
    PutWord(buffer, pos, bits);
  }
}
