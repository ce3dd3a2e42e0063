// Chopper codec of version-2 packets (codec type 4): each value, less a
// bias, split into a high and a low part held in two nested packets.
#pragma once
#include "ZUNOJTCodec2.h"

template <typename T>
class ZUNOJTChopperCodec : public ZUNOJTCodec2<T> {
public:
  ZUNOJTChopperCodec() = default;
  // One value per low part; a missing high part counts as 0. The value count
  // is not used: the nested packets carry their own.
  bool Decode(ZUNOJTReader* reader, CDP cdp, int valueCount, ZUNODynamicArray<T>& values,
              bool keepWordOrder) override;
};
