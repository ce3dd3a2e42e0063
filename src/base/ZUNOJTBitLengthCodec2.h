// Bit-length codec of version-2 packets (codec type 1): values stored as bit
// fields of a width fixed for the packet or adjusted run by run. The code
// text has a JT 9 form and a JT 10 form (major version 10 and later).
#pragma once
#include "ZUNOJTCodec2.h"

template <typename T>
class ZUNOJTBitLengthCodec2 : public ZUNOJTCodec2<T> {
public:
  explicit ZUNOJTBitLengthCodec2(int majorVersion) : majorVersion_(majorVersion) {}

  // Always delivers valueCount values. Code text that ends early ends the
  // decoding, the remaining values 0 (32-bit form; the 64-bit form throws),
  // unless more are missing than the packet bound gives the code text's
  // bytes (jt::CheckValuesFitBytes): that throws too.
  // Structural faults (widths outside the element width, adjustment fields
  // that can never end a run, over-long nibble integers) throw.
  bool Decode(ZUNOJTReader* reader, CDP cdp, int valueCount, ZUNODynamicArray<T>& values,
              bool keepWordOrder) override;

  // Decodes code text already read (words and its length in bits).
  void DecodeBitLengthValues(int valueCount, const ZUNODynamicArray<uint32_t>& words, int codeTextLength,
                             ZUNODynamicArray<T>& values);

private:
  int majorVersion_;
};

class ZUNOJTCodecDriver;

// The bit-length core of version-1 packets: width prefixes and values until
// the code-text length is consumed, each value handed to the driver. False
// for a null driver. A width outside 0..32 stops the packet.
bool BitLengthDecodeSymbols(ZUNOJTCodecDriver* driver);
