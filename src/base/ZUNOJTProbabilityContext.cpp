#include "ZUNOJTProbabilityContext.h"

#include <algorithm>
#include <numeric>

namespace {
// The range decoder looks up the low 16 bits of its count.
constexpr int kCountTableSize = 1 << 16;
}  // namespace

void ZUNOJTProbabilityContext::ComputeCumulativeCounts() {
  uint32_t sum = 0;
  uint64_t exact = 0;
  for (CntxEntry& e : entries_) {
    e.cumulativeCount = static_cast<int>(sum);
    sum += e.occurrenceCount;
    exact += e.occurrenceCount;
  }
  total_ = static_cast<int>(sum);
  ascending_ = exact <= static_cast<uint64_t>(INT32_MAX);
}

bool ZUNOJTProbabilityContext::FindEntryByCount(int count, int& index) const {
  if (ascending_ && entries_.GetSize() > 8) {
    // Cumulative counts that never wrap ascend, so the only candidate is the
    // last entry starting at or below the count: the scan's first match.
    auto it = std::upper_bound(entries_.begin(), entries_.end(), count,
                               [](int c, const CntxEntry& e) { return c < e.cumulativeCount; });
    if (it != entries_.begin()) {
      const CntxEntry& e = *(it - 1);
      if (static_cast<int64_t>(count) < static_cast<int64_t>(e.cumulativeCount) + e.occurrenceCount) {
        index = static_cast<int>(it - entries_.begin()) - 1;
        return true;
      }
    }
    index = -1;
    return false;
  }
  if (entries_.GetSize() > 8 && count >= 0 && count < kCountTableSize) {
    if (byCount_.empty()) buildCountTable();
    index = byCount_[static_cast<size_t>(count)];
    return index >= 0;
  }
  for (int i = 0; i < entries_.GetSize(); ++i) {
    const CntxEntry& e = entries_[i];
    int end = static_cast<int>(static_cast<uint32_t>(e.cumulativeCount) + e.occurrenceCount);
    if (e.cumulativeCount <= count && count < end) {
      index = i;
      return true;
    }
  }
  index = -1;
  return false;
}

void ZUNOJTProbabilityContext::IndexSymbols() {
  firstBySymbol_.clear();
  sparse_.clear();
  const int n = entries_.GetSize();
  if (n == 0) return;
  int64_t lo = entries_[0].symbol, hi = lo;
  for (const CntxEntry& e : entries_) {
    lo = std::min<int64_t>(lo, e.symbol);
    hi = std::max<int64_t>(hi, e.symbol);
  }
  if (hi - lo >= 4 * static_cast<int64_t>(n) + 64) {
    sparse_.clear();
    for (int i = 0; i < n; ++i) sparse_.emplace_back(entries_[i].symbol, i);
    // Sorting by (symbol, index) puts each symbol's first entry first.
    std::sort(sparse_.begin(), sparse_.end());
    sparse_.erase(std::unique(sparse_.begin(), sparse_.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  sparse_.end());
    return;
  }
  lowestSymbol_ = lo;
  firstBySymbol_.assign(static_cast<size_t>(hi - lo + 1), -1);
  for (int i = n - 1; i >= 0; --i) firstBySymbol_[static_cast<size_t>(entries_[i].symbol - lo)] = i;
}

// Entry by entry in table order, each count takes the first entry whose
// range holds it: the answer of the scan. A count once taken is skipped
// through the next-free links, so the work is linear in entries and counts.
void ZUNOJTProbabilityContext::buildCountTable() const {
  byCount_.assign(kCountTableSize, -1);
  std::vector<int> nextFree(kCountTableSize + 1);
  std::iota(nextFree.begin(), nextFree.end(), 0);
  auto find = [&](int c) {
    int root = c;
    while (nextFree[static_cast<size_t>(root)] != root) root = nextFree[static_cast<size_t>(root)];
    while (nextFree[static_cast<size_t>(c)] != root) {
      const int up = nextFree[static_cast<size_t>(c)];
      nextFree[static_cast<size_t>(c)] = root;
      c = up;
    }
    return root;
  };
  int open = kCountTableSize;
  for (int i = 0; i < entries_.GetSize() && open > 0; ++i) {
    const CntxEntry& e = entries_[i];
    const int end = static_cast<int>(static_cast<uint32_t>(e.cumulativeCount) + e.occurrenceCount);
    const int lo = std::max(e.cumulativeCount, 0);
    const int hi = std::min(end, kCountTableSize);
    for (int c = lo < hi ? find(lo) : hi; c < hi; c = find(c + 1)) {
      byCount_[static_cast<size_t>(c)] = i;
      nextFree[static_cast<size_t>(c)] = c + 1;
      --open;
    }
  }
}
