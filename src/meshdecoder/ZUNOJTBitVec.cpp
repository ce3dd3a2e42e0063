/*
 * Keeps one flag per slot; a negative size becomes 0, and countSet stops at the stored size.
 */
#include "ZUNOJTBitVec.h"

void ZUNOJTBitVec::resize(int n) { bits_.Resize(n < 0 ? 0 : n); }

bool* ZUNOJTBitVec::data() { return bits_.GetData(); }

int ZUNOJTBitVec::countSet(int n) const {
  if (n > bits_.GetSize()) n = bits_.GetSize();
  int count = 0;
  for (int i = 0; i < n; ++i) count += bits_[i] ? 1 : 0;
  return count;
}
