// Base of the version-2 codecs, instantiated for 32-bit (int) and signed
// 64-bit values. A codec object lives for one packet.
#pragma once
#include <cstdint>

#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTCDP.h"

class ZUNOJTReader;

template <typename T>
class ZUNOJTCodec2 {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTCodec2() = default;
  ZUNOJTCodec2(const ZUNOJTCodec2&) = delete;
  ZUNOJTCodec2& operator=(const ZUNOJTCodec2&) = delete;
  virtual ~ZUNOJTCodec2() = default;

  // Reads the codec data of one packet and appends the decoded values (still
  // predictor residuals). keepWordOrder matters only to the 64-bit arithmetic
  // codec's escape list. The base reads nothing and answers false.
  virtual bool Decode(ZUNOJTReader* reader, CDP cdp, int valueCount, ZUNODynamicArray<T>& values,
                      bool keepWordOrder) {
    (void)reader, (void)cdp, (void)valueCount, (void)values, (void)keepWordOrder;
    return false;
  }
};

// The nested-packet reader of the codecs' own width.
template <typename T>
ZUNODynamicArray<T> ReadCDP2Packet(ZUNOJTReader* reader, CDP cdp, PredictorType predictor, bool keepWordOrder);
