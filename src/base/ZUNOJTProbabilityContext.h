// A probability context table of version-1 packets: entries in packet order,
// completed by ComputeCumulativeCounts and only read afterwards.
#pragma once
#include "CntxEntry.h"
#include "ZUNODynamicArray.h"

class ZUNOJTProbabilityContext {
public:
  ZUNOJTProbabilityContext() : entries_(4) {}
  ZUNOJTProbabilityContext(const ZUNOJTProbabilityContext&) = default;
  ZUNOJTProbabilityContext& operator=(const ZUNOJTProbabilityContext&) = default;

  int GetEntryCount() const { return entries_.GetSize(); }
  void AddEntry(const CntxEntry& entry) { entries_.Add(entry); }
  void Reserve(int n) { entries_.Reserve(n); }
  int GetTotal() const { return total_; }

  // Running sums wrap in 32 bits, as the counts come from the file unchecked.
  void ComputeCumulativeCounts();
  // Negative index: false, entry untouched. Index past the end: true, entry null.
  bool GetEntry(int index, CntxEntry*& entry);
  // First entry with cumulative <= count < cumulative + occurrence (signed); -1 and false if none.
  bool FindEntryByCount(int count, int& index) const;
  // First entry with the symbol; false and index untouched if none.
  bool FindEntryBySymbol(int symbol, int& index) const;

private:
  ZUNODynamicArray<CntxEntry> entries_;
  int total_ = 0;
};
