// Arithmetic codec of version-2 packets (codec type 3): symbols range-coded
// against a bit-packed table of occurrence counts, with escape values for
// the symbols the table does not carry.
#pragma once
#include "ZUNOJTCodec2.h"
#include "ZUNOJTProbabilityContext2.h"

template <typename T>
class ZUNOJTArithmeticCodec2 : public ZUNOJTCodec2<T> {
public:
  ZUNOJTArithmeticCodec2() = default;

  // Appends valueCount values. An escape symbol with no escape value left,
  // and a range the table cannot narrow, throw (values is then unspecified).
  bool Decode(ZUNOJTReader* reader, CDP cdp, int valueCount, ZUNODynamicArray<T>& values,
              bool keepWordOrder) override;

  // Reads the table that follows the code text (it occupies whole bytes);
  // answers whether an escape entry occurred (JT 10 form).
  static bool ReadProbabilityContextTable(ZUNOJTReader* reader, ZUNOJTProbabilityContext2<T>& context);
};
