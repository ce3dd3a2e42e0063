// A probability context table of version-1 packets: entries in packet order,
// completed by ComputeCumulativeCounts and only read afterwards.
#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "CntxEntry.h"
#include "ZUNODynamicArray.h"

class ZUNOJTProbabilityContext {
public:
  ZUNOJTProbabilityContext() : entries_(4) {}
  ZUNOJTProbabilityContext(const ZUNOJTProbabilityContext&) = default;
  ZUNOJTProbabilityContext& operator=(const ZUNOJTProbabilityContext&) = default;

  int GetEntryCount() const { return entries_.GetSize(); }
  void AddEntry(const CntxEntry& entry) {
    entries_.Add(entry);
    firstBySymbol_.clear();
    sparse_.clear();
    byCount_.clear();
    ascending_ = false;
  }
  void Reserve(int n) { entries_.Reserve(n); }
  int GetTotal() const { return total_; }

  // Running sums wrap in 32 bits, as the counts come from the file unchecked.
  void ComputeCumulativeCounts();
  // Negative index: false, entry untouched. Index past the end: true, entry null.
  bool GetEntry(int index, CntxEntry*& entry);
  // First entry with cumulative <= count < cumulative + occurrence (signed); -1 and false if none.
  // O(log n) while the running sums ascend; once they wrap, O(1) for the
  // counts 0..65535 the range decoder asks (a table built on the first such
  // lookup), a scan for any other.
  bool FindEntryByCount(int count, int& index) const;
  // First entry with the symbol; false and index untouched if none.
  bool FindEntryBySymbol(int symbol, int& index) const;
  // Makes FindEntryBySymbol a table lookup (the decoders ask once per
  // symbol); adding an entry drops the index again.
  void IndexSymbols();

private:
  ZUNODynamicArray<CntxEntry> entries_;
  int total_ = 0;
  // Set by ComputeCumulativeCounts when no running sum passes INT32_MAX.
  bool ascending_ = false;
  // First entry index per symbol - lowestSymbol_ (-1: none), or for symbols
  // spread far apart (symbol, first index) sorted by symbol; both empty when
  // not indexed.
  std::vector<int> firstBySymbol_;
  int64_t lowestSymbol_ = 0;
  std::vector<std::pair<int, int>> sparse_;
  // Entry index (-1: none) per count 0..65535 of a table whose running sums
  // wrap, where the entries' ranges are not in order; built when first asked.
  mutable std::vector<int> byCount_;
  void buildCountTable() const;
};

// The decoders look entries up once per symbol.
inline bool ZUNOJTProbabilityContext::GetEntry(int index, CntxEntry*& entry) {
  if (index < 0) return false;
  entry = index < entries_.GetSize() ? &entries_[index] : nullptr;
  return true;
}

inline bool ZUNOJTProbabilityContext::FindEntryBySymbol(int symbol, int& index) const {
  if (!firstBySymbol_.empty()) {
    int64_t at = static_cast<int64_t>(symbol) - lowestSymbol_;
    if (at < 0 || at >= static_cast<int64_t>(firstBySymbol_.size()) || firstBySymbol_[static_cast<size_t>(at)] < 0)
      return false;
    index = firstBySymbol_[static_cast<size_t>(at)];
    return true;
  }
  if (!sparse_.empty()) {
    auto it = std::lower_bound(sparse_.begin(), sparse_.end(), std::make_pair(symbol, -1));
    if (it == sparse_.end() || it->first != symbol) return false;
    index = it->second;
    return true;
  }
  for (int i = 0; i < entries_.GetSize(); ++i) {
    if (entries_[i].symbol == symbol) {
      index = i;
      return true;
    }
  }
  return false;
}
