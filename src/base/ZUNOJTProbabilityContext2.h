// Probability context of a version-2 arithmetic packet.
#pragma once
#include <cstdint>
#include <vector>

#include "ZUNODynamicArray.h"
#include "ZUNOJTCntxEntry2.h"

template <typename T>
class ZUNOJTProbabilityContext2 {
public:
  int GetEntryCount() const { return entries_.GetSize(); }
  const ZUNOJTCntxEntry2<T>& GetEntry(int i) const { return entries_[i]; }
  uint32_t GetTotal() const { return total_; }
  void Reserve(int n) { entries_.Reserve(n); }

  // Appends an entry and brings its cumulative count and the total up to
  // date (dropping the count index).
  void AddEntry(const ZUNOJTCntxEntry2<T>& entry);
  // Recomputes every cumulative count and the total (sums wrap in 32 bits).
  void ComputeCumulativeCounts();
  // The entry whose [cumulative, cumulative + occurrence) holds the count, or
  // null. Linear over the first four entries, then bisection for tables of
  // more than eight (signed 32-bit comparisons).
  const ZUNOJTCntxEntry2<T>* FindEntryByCountSearch(int count) const;

  // Prepares FindEntryByCount for about `lookups` calls: the counts that can
  // occur (below the total, and below 2^16) are split into buckets, each
  // naming the entry that holds its first count, so a lookup compares with
  // the one or two entries of its bucket. Building costs the buckets (at
  // most twice the lookups and entries, and 256) and one pass over the
  // entries. A table whose running sums pass INT32_MAX, or of more than 65536
  // entries, is not indexed.
  void IndexCounts(int lookups);
  // The entry FindEntryByCountSearch answers for a count in 0 .. 65535.
  const ZUNOJTCntxEntry2<T>* FindEntryByCount(int count) const {
    const int i = FindIndexByCount(count);
    return i < 0 ? nullptr : &entries_[i];
  }
  // The number of that entry, or -1.
  int FindIndexByCount(int count) const { return CountIndex(*this).Find(count); }

  // FindIndexByCount over a copy of the index, for a loop over many counts:
  // the loop's own stores cannot change the copy, so it stays in registers.
  class CountIndex {
  public:
    explicit CountIndex(const ZUNOJTProbabilityContext2& c)
        : context_(c), entries_(c.entries_.GetData()),
          first_(c.bucketFirst_.empty() ? nullptr : c.bucketFirst_.data()), shift_(c.shift_), covered_(c.covered_) {}
    int Find(int count) const {
      if (!first_) {
        const ZUNOJTCntxEntry2<T>* e = context_.FindEntryByCountSearch(count);
        return e ? static_cast<int>(e - entries_) : -1;
      }
      if (static_cast<uint32_t>(count) >= covered_) return -1;
      // A bucket of one count names its entry.
      if (shift_ == 0) return first_[static_cast<uint32_t>(count)];
      const uint32_t b = static_cast<uint32_t>(count) >> shift_;
      uint32_t lo = first_[b], hi = first_[b + 1];
      // The last entry of the bucket's range that starts at or below the count.
      while (lo < hi) {
        const uint32_t mid = (lo + hi + 1) / 2;
        if (entries_[mid].cumulativeCount <= static_cast<uint32_t>(count))
          lo = mid;
        else
          hi = mid - 1;
      }
      return static_cast<int>(lo);
    }

  private:
    const ZUNOJTProbabilityContext2& context_;
    const ZUNOJTCntxEntry2<T>* entries_;
    const uint16_t* first_;  // null while not indexed
    uint32_t shift_;
    uint32_t covered_;
  };

private:
  ZUNODynamicArray<ZUNOJTCntxEntry2<T>> entries_;
  uint32_t total_ = 0;
  // Entry holding the first count of each bucket of 2^shift_ counts, and the
  // last entry after them; empty while not indexed.
  std::vector<uint16_t> bucketFirst_;
  uint32_t shift_ = 0;
  uint32_t covered_ = 0;  // counts below this lie in some entry
};
