// Compressed data packets: the codec-variant and predictor enumerations and
// the packet readers that element readers call.
//
// Each reader reads exactly one packet (nested packets included) from the
// reader's position. Safe on any input: a packet that cannot be decoded
// throws Zk_Exception ("Encountered problem in reading input JT file."); the
// reader's position is then unspecified. A null reader gives an empty result.
#pragma once
#include <cstdint>

#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"

class ZUNOJTReader;

// Kind of result and, inside a version-2 packet, where the arithmetic codec
// finds its escape values. The file keeps no names for these values.
typedef int32_t CDP;

// Residual predictor to undo after decoding. 9 to 11 (averages of the two,
// three and four previous values) have no names.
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

// One version-2 packet of 32-bit values, predictor undone. Element readers
// pass cdp 2 and keepWordOrder false.
ZUNOJT_EXPORT ZUNODynamicArray<int> ReadInt32CDP2(ZUNOJTReader* reader, CDP cdp, PredictorType predictor,
                                                  bool keepWordOrder);
// The same for a version-2 packet of signed 64-bit values.
ZUNOJT_EXPORT ZUNODynamicArray<int64_t> ReadInt64CDP2(ZUNOJTReader* reader, CDP cdp, PredictorType predictor,
                                                      bool keepWordOrder);
// A 64-bit packet (keepWordOrder false) whose values are turned into doubles:
// 0 and -1 give 0.0; a value of magnitude below 2^32 is the high word of the
// pattern (low word 0), any other has its halves swapped; NaN gives 0.0.
ZUNOJT_EXPORT ZUNODynamicArray<double> ReadFloat64CDP2(ZUNOJTReader* reader, CDP cdp, PredictorType predictor);

// One version-1 packet (JT 8 and 9). cdp 0 replaces ints, cdp 1 replaces
// doubles; the other array is not touched.
ZUNOJT_EXPORT void DecodeCDPVersion1(ZUNOJTReader* reader, CDP cdp, PredictorType predictor,
                                     ZUNODynamicArray<int>& ints, ZUNODynamicArray<double>& doubles);
