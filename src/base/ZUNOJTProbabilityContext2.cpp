#include "ZUNOJTProbabilityContext2.h"

namespace {
template <typename T>
int32_t endOf(const ZUNOJTCntxEntry2<T>& e) {
  return static_cast<int32_t>(e.cumulativeCount + e.occurrenceCount);
}
}  // namespace

template <typename T>
void ZUNOJTProbabilityContext2<T>::AddEntry(const ZUNOJTCntxEntry2<T>& entry) {
  ZUNOJTCntxEntry2<T> e = entry;
  e.cumulativeCount = total_;
  total_ += e.occurrenceCount;
  entries_.Add(e);
}

template <typename T>
void ZUNOJTProbabilityContext2<T>::ComputeCumulativeCounts() {
  uint32_t sum = 0;
  for (auto& e : entries_) {
    e.cumulativeCount = sum;
    sum += e.occurrenceCount;
  }
  total_ = sum;
}

template <typename T>
const ZUNOJTCntxEntry2<T>* ZUNOJTProbabilityContext2<T>::FindEntryByCountSearch(int count) const {
  const int n = entries_.GetSize();
  const int linear = n <= 8 ? n : 4;
  for (int i = 0; i < linear; ++i)
    if (count < endOf(entries_[i])) return &entries_[i];
  if (n <= 8) return nullptr;
  int lo = 4, hi = n - 1;
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    const ZUNOJTCntxEntry2<T>& e = entries_[mid];
    if (count < static_cast<int32_t>(e.cumulativeCount))
      hi = mid - 1;
    else if (count < endOf(e))
      return &e;
    else
      lo = mid + 1;
  }
  return nullptr;
}

template class ZUNOJTProbabilityContext2<int>;
template class ZUNOJTProbabilityContext2<int64_t>;
