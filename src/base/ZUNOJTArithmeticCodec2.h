// Arithmetic codec of version-2 packets (codec type 3): symbols range-coded
// against a bit-packed table of occurrence counts, with escape values for
// the symbols the table does not carry.
#pragma once
#include "ArithmeticCodecState.h"
#include "ZUNOJTCodec2.h"
#include "ZUNOJTProbabilityContext2.h"

template <typename T>
class ZUNOJTArithmeticCodec2 : public ZUNOJTCodec2<T> {
public:
  ZUNOJTArithmeticCodec2() = default;

  // Appends valueCount values. An escape symbol with no escape value left,
  // and a range the table cannot narrow, throw.
  bool Decode(ZUNOJTReader* reader, CDP cdp, int valueCount, ZUNODynamicArray<T>& values,
              bool keepWordOrder) override;

  // Reads the table that follows the code text (it occupies whole bytes);
  // answers whether an escape entry occurred (JT 10 form).
  static bool ReadProbabilityContextTable(ZUNOJTReader* reader, ZUNOJTProbabilityContext2<T>& context);

private:
  // Next code word and its valid bits (32, or the rest of the last word).
  bool NextCodeWord(uint32_t& word, int32_t& validBits);

  ArithmeticCodecState state_;
  ZUNODynamicArray<uint32_t> words_;
  int codeTextLength_ = 0;
  int nextWord_ = 0;
};
