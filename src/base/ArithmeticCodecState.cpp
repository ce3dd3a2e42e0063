#include "ArithmeticCodecState.h"

#include "ZUNOJTCodecDriver.h"

bool ArithmeticDecodeSymbols(ArithmeticCodecState* state, ZUNOJTCodecDriver* driver) {
  if (!driver || !state) return false;
  const int n = driver->GetValueElementCount();
  JT_CHECK(n <= jt::kMaxPacketValues, "too many values in one packet");
  uint32_t first = 0;
  int valid = 0;
  // An empty code text still decodes: a single-entry context needs no bits.
  driver->GetNextCodeWord(first, valid);
  state->Start(first, 16);
  int context = 0, length = 0;
  driver->GetDecodeParams(context, length);
  auto fetch = [driver](uint32_t& word, int32_t& bits) {
    int valid = 0;
    if (!driver->GetNextCodeWord(word, valid)) return false;
    bits = 32;
    return true;
  };
  // A sound packet follows each escape in context 1 with a delivered symbol;
  // iterations that deliver nothing are bounded by the symbols and the code text.
  int64_t idle = 0;
  const int64_t idleLimit = static_cast<int64_t>(n) + (length > 0 ? length : 0) + 64;
  for (int i = 0; i < n;) {
    ZUNOJTProbabilityContext* table = nullptr;
    driver->GetProbabilityContext(context, table);
    if (!table) {
      ++i;
      continue;
    }
    const uint32_t total = static_cast<uint32_t>(table->GetTotal());
    int index = -1;
    CntxEntry* entry = nullptr;
    table->FindEntryByCount(static_cast<int>(state->Count(total) & 0xFFFFu), index);
    JT_CHECK(table->GetEntry(index, entry) && entry, "no context entry covers the count");
    state->Update(static_cast<uint32_t>(entry->cumulativeCount), entry->occurrenceCount, total);
    state->Renormalise(fetch);
    if (context == 1 && entry->symbol == -2) {
      driver->SetCurrentContext(entry->nextContext);
      JT_CHECK(++idle <= idleLimit, "context switches without a symbol");
    } else {
      int next = context;
      driver->AddOutputSymbol(entry->symbol, next);
      ++i;
    }
    context = entry->nextContext;
  }
  return true;
}
