// Probability context of a version-2 arithmetic packet.
#pragma once
#include <cstdint>

#include "ZUNODynamicArray.h"
#include "ZUNOJTCntxEntry2.h"

template <typename T>
class ZUNOJTProbabilityContext2 {
public:
  int GetEntryCount() const { return entries_.GetSize(); }
  const ZUNOJTCntxEntry2<T>& GetEntry(int i) const { return entries_[i]; }
  uint32_t GetTotal() const { return total_; }
  void Reserve(int n) { entries_.Reserve(n); }

  // Appends an entry and brings its cumulative count and the total up to date.
  void AddEntry(const ZUNOJTCntxEntry2<T>& entry);
  // Recomputes every cumulative count and the total (sums wrap in 32 bits).
  void ComputeCumulativeCounts();
  // The entry whose [cumulative, cumulative + occurrence) holds the count, or
  // null. Linear over the first four entries, then bisection for tables of
  // more than eight (signed 32-bit comparisons).
  const ZUNOJTCntxEntry2<T>* FindEntryByCountSearch(int count) const;

private:
  ZUNODynamicArray<ZUNOJTCntxEntry2<T>> entries_;
  uint32_t total_ = 0;
};
