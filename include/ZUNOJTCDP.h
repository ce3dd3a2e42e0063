// Compressed data packets: the codec-variant and predictor enumerations and
// the version-2 packet readers that element readers call.
#pragma once
#include <cstdint>

#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"

class ZUNOJTReader;

// Kind of result and, inside a version-2 packet, where the arithmetic codec
// finds its escape values. The file keeps no names for these values.
typedef int32_t CDP;

// Residual predictor to undo after decoding.
enum PredictorType : int32_t {
  PredictorNone = -1,
  Lag1 = 0,
  Lag2 = 1,
  Stride1 = 2,
  Stride2 = 3,
  StripIndex = 4,
  Ramp = 5,
  Xor1 = 6,
  Xor2 = 7,
  PredictorNULL = 8,
};

// One version-2 packet of 32-bit values, predictor undone. Throws on a packet
// that cannot be decoded.
ZUNOJT_EXPORT ZUNODynamicArray<int> ReadInt32CDP2(ZUNOJTReader* reader, CDP cdp, PredictorType predictor,
                                                  bool keepWordOrder);
