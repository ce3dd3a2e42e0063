// Growable bit vector: the attribute mask of a mesh face with more than 64
// slots, and the decoder's per-face done flags. Bit i is entry i; a bit past
// the end reads false. Negative indices name no bit.
#pragma once
#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"

class ZUNOJT_EXPORT ZUNOJTBitVec {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTBitVec() = default;
  ZUNOJTBitVec(const ZUNOJTBitVec&) = default;
  ZUNOJTBitVec& operator=(const ZUNOJTBitVec&) = default;

  // n bits: new bits are false, bits at n and beyond are dropped.
  void resize(int n);
  // Sets bit i, first growing the vector to i + 1 bits when it is shorter.
  void set(int i) {
    if (i < 0) return;
    if (i >= bits_.GetSize()) bits_.Resize(i + 1);
    bits_[i] = true;
  }
  bool test(int i) const { return i >= 0 && i < bits_.GetSize() && bits_[i]; }
  // The first bit; null when the vector is empty.
  bool* data();
  int size() const { return bits_.GetSize(); }
  // Set bits among bits 0 to n - 1.
  int countSet(int n) const;

private:
  ZUNODynamicArray<bool> bits_;
};
