// Move-to-front codec of version-2 packets (codec type 5): the distinct
// values in order of first use, and one symbol per value that introduces
// the next distinct value or names one by how recently it was used.
#pragma once
#include "ZUNOJTCodec2.h"

template <typename T>
class ZUNOJTMoveToFrontCodec : public ZUNOJTCodec2<T> {
public:
  ZUNOJTMoveToFrontCodec() = default;
  // One value per symbol; answers false. The value count is not used.
  bool Decode(ZUNOJTReader* reader, CDP cdp, int valueCount, ZUNODynamicArray<T>& values,
              bool keepWordOrder) override;
  // Never called.
  virtual void Unused() {}

  // The first symbol is the escape: it introduces the next literal; any other
  // symbol s takes the d-th most recently used value, d = s - escape. A d
  // outside 1..(literals used), or an escape with no literal left, gives 0.
  static void MoveToFrontDecode(const ZUNODynamicArray<T>& literals, const ZUNODynamicArray<T>& symbols,
                                ZUNODynamicArray<T>& values);
};
