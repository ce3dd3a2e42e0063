#include "ZUNOJTProbabilityContext.h"

void ZUNOJTProbabilityContext::ComputeCumulativeCounts() {
  uint32_t sum = 0;
  for (CntxEntry& e : entries_) {
    e.cumulativeCount = static_cast<int>(sum);
    sum += e.occurrenceCount;
  }
  total_ = static_cast<int>(sum);
}

bool ZUNOJTProbabilityContext::GetEntry(int index, CntxEntry*& entry) {
  if (index < 0) return false;
  entry = index < entries_.GetSize() ? &entries_[index] : nullptr;
  return true;
}

bool ZUNOJTProbabilityContext::FindEntryByCount(int count, int& index) const {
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

bool ZUNOJTProbabilityContext::FindEntryBySymbol(int symbol, int& index) const {
  for (int i = 0; i < entries_.GetSize(); ++i) {
    if (entries_[i].symbol == symbol) {
      index = i;
      return true;
    }
  }
  return false;
}
