#include "ZUNOJTProbabilityContext2.h"

#include <algorithm>
#include <climits>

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
  bucketFirst_.clear();
}

template <typename T>
void ZUNOJTProbabilityContext2<T>::ComputeCumulativeCounts() {
  uint32_t sum = 0;
  for (auto& e : entries_) {
    e.cumulativeCount = sum;
    sum += e.occurrenceCount;
  }
  total_ = sum;
  bucketFirst_.clear();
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

template <typename T>
void ZUNOJTProbabilityContext2<T>::IndexCounts(int lookups) {
  bucketFirst_.clear();
  const int n = entries_.GetSize();
  // Entry numbers are kept in 16 bits (a table read from a packet has at
  // most 65535 entries).
  if (n == 0 || n > 0x10000) return;
  // Cumulative counts that ascend without passing INT32_MAX make the search's
  // answer the one entry holding the count (none at or beyond the total).
  uint64_t exact = 0;
  for (const auto& e : entries_) exact += e.occurrenceCount;
  if (exact > static_cast<uint64_t>(INT32_MAX)) return;
  covered_ = static_cast<uint32_t>(std::min<uint64_t>(exact, 1u << 16));
  if (covered_ == 0) return;
  const uint64_t wanted = std::max<uint64_t>(256, 2 * (static_cast<uint64_t>(std::max(lookups, 0)) + n));
  shift_ = 0;
  while ((static_cast<uint64_t>(covered_) >> shift_) > wanted) ++shift_;
  const uint32_t buckets = ((covered_ - 1) >> shift_) + 1;
  bucketFirst_.resize(static_cast<size_t>(buckets) + 1);
  // Entry i names the buckets whose first count lies in [cumulative_i,
  // cumulative_i+1) (none when it occurs 0 times); the last entry the rest.
  uint16_t* first = bucketFirst_.data();
  uint32_t b = 0;
  for (int i = 0; i + 1 < n && b < buckets; ++i) {
    const uint64_t next = entries_[i + 1].cumulativeCount;
    const uint32_t until = static_cast<uint32_t>(std::min<uint64_t>(buckets, (next + (uint64_t{1} << shift_) - 1) >> shift_));
    if (until > b) {
      std::fill(first + b, first + until, static_cast<uint16_t>(i));
      b = until;
    }
  }
  std::fill(first + b, first + buckets + 1, static_cast<uint16_t>(n - 1));
}

template class ZUNOJTProbabilityContext2<int>;
template class ZUNOJTProbabilityContext2<int64_t>;
