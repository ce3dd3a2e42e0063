#include "ZUNOJTArithmeticCodec2.h"

#include <algorithm>
#include <utility>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#endif

#include "ArithmeticCodecState.h"
#include "CodeTextBitBuffer.h"
#include "ZUNOJTReader.h"

namespace {

template <typename T>
T widen32(int32_t v) {
  return static_cast<T>(v);
}

// What the symbol loop reads and writes, set up once per packet.
template <typename T>
struct SymbolRun {
  const ZUNOJTProbabilityContext2<T>& context;
  // Both ends of each entry's count range, scaled for
  // ArithmeticCodecState::UpdateScaled (apart, so that an entry number
  // indexes them directly); none when the total's low 16 bits are 0.
  const uint64_t* lowBounds;
  const uint64_t* highBounds;
  uint32_t total;
  const T* escapes;
  int escapeCount;
  T* out;
  int count;
  CodeTextWindow bits;
  ArithmeticCodecState state;
};

// The symbol loop. Its state is copied into locals so that it stays in CPU
// registers. Always inlined, so that each caller below compiles it for its
// own instruction set.
template <typename T>
__attribute__((always_inline)) inline void decodeSymbols(SymbolRun<T>& run) {
  const ZUNOJTProbabilityContext2<T>& context = run.context;
  const ZUNOJTCntxEntry2<T>* entries = context.GetEntryCount() ? &context.GetEntry(0) : nullptr;
  const uint64_t* lowBounds = run.lowBounds;
  const uint64_t* highBounds = run.highBounds;
  const uint32_t total = run.total;
  const T* escapes = run.escapes;
  const int escapeCount = run.escapeCount;
  T* out = run.out;
  CodeTextWindow bits = run.bits;
  ArithmeticCodecState state = run.state;
  const typename ZUNOJTProbabilityContext2<T>::CountIndex index(context);
  const int count = run.count;
  RangeDivisor range;
  int nextEscape = 0;
  for (int i = 0; i < count; ++i) {
    // Unsigned, so that indexing needs no sign extension; none is ~0.
    const uint32_t k = static_cast<uint32_t>(index.Find(static_cast<int>(state.Count(total, range) & 0xFFFFu)));
    const bool found = k != ~0u;
    if (!found || entries[k].symbol == -2) {
      JT_CHECK(nextEscape < escapeCount, "more escapes than escape values");
      out[i] = escapes[nextEscape++];
    } else {
      out[i] = entries[k].value;
    }
    if (found) {
      // A total whose low 16 bits are 0 fails the first symbol's update.
      JT_CHECK(lowBounds, "context total whose low 16 bits are 0");
      state.UpdateScaled(lowBounds[k], highBounds[k]);
      const uint32_t narrowed = static_cast<uint32_t>(state.high) - static_cast<uint32_t>(state.low) + 1u;
      bool flip;
      const int n = state.Settle(flip);
      range.Set(narrowed, n);
      state.code = static_cast<uint16_t>(((static_cast<uint32_t>(state.code) << n) | bits.Take(n)) ^
                                         (flip ? 0x8000u : 0u));
    }
  }
}

template <typename T>
void decodeSymbolsPortable(SymbolRun<T>& run) {
  decodeSymbols(run);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// With leading-zero counts and shifts of one instruction each (every x86-64
// processor since 2013), the settling step is several cycles shorter; the
// choice is made once per packet from what the processor reports.
template <typename T>
__attribute__((target("lzcnt,bmi,bmi2"))) void decodeSymbolsBitManipulation(SymbolRun<T>& run) {
  decodeSymbols(run);
}

bool hasBitManipulation() {
  static const bool has = [] {
    unsigned a, b, c, d;
    if (!__get_cpuid(0x80000001u, &a, &b, &c, &d) || !(c & (1u << 5))) return false;  // lzcnt
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return (b & (1u << 3)) != 0 && (b & (1u << 8)) != 0;  // bmi, bmi2
  }();
  return has;
}

template <typename T>
void runSymbols(SymbolRun<T>& run) {
  if (hasBitManipulation())
    decodeSymbolsBitManipulation(run);
  else
    decodeSymbolsPortable(run);
}
#else
template <typename T>
void runSymbols(SymbolRun<T>& run) {
  decodeSymbolsPortable(run);
}
#endif

}  // namespace

template <typename T>
bool ZUNOJTArithmeticCodec2<T>::ReadProbabilityContextTable(ZUNOJTReader* reader,
                                                            ZUNOJTProbabilityContext2<T>& context) {
  const bool jt9 = reader->GetMajorVersion() < 10;
  jt::ByteFedBits bits(reader);
  const int entryCount = static_cast<int>(bits.Read(16));
  const int symbolBits = jt9 ? static_cast<int>(bits.Read(6)) : 1;
  const int occurrenceBits = static_cast<int>(bits.Read(6));
  const int valueBits = static_cast<int>(bits.Read(jt9 ? 6 : 7));
  const uint32_t minimum = bits.Read(32);
  const uint64_t entryBits = static_cast<uint64_t>(symbolBits + occurrenceBits + valueBits);
  JT_CHECK(entryBits * static_cast<uint64_t>(entryCount) <= bits.Supply(), "context entries longer than the data");
  context.Reserve(entryCount);
  bool escape = false;
  for (int i = 0; i < entryCount; ++i) {
    ZUNOJTCntxEntry2<T> e;
    uint32_t symbol = bits.Read(symbolBits);
    e.occurrenceCount = bits.Read(occurrenceBits);
    e.value = widen32<T>(static_cast<int32_t>(bits.Read(valueBits) + minimum));
    if (jt9) {
      e.symbol = static_cast<int32_t>(symbol - 2u);
    } else if (symbol == 1) {
      e.symbol = -2;
      escape = true;
    } else {
      e.symbol = 0;
    }
    context.AddEntry(e);
  }
  return escape;
}

template <typename T>
bool ZUNOJTArithmeticCodec2<T>::Decode(ZUNOJTReader* reader, CDP cdp, int valueCount,
                                       ZUNODynamicArray<T>& values, bool keepWordOrder) {
  // Two zero words after the code text for the window that reads it.
  ZUNODynamicArray<uint32_t> words;
  int length = 0;
  ReadCodeText(reader, length, words, 2);

  ZUNOJTProbabilityContext2<T> context;
  const bool escapeFlag = ReadProbabilityContextTable(reader, context);

  ZUNODynamicArray<T> escapes;
  if (cdp == 2) {
    if (escapeFlag || reader->GetMajorVersion() <= 9)
      escapes = ReadCDP2Packet<T>(reader, 2, PredictorNone, false);
  } else if (cdp == 0 && escapeFlag) {
    jt::RequireBytes(reader, 4);
    int n = reader->ReadInt32();
    JT_CHECK(n >= 0, "negative count");
    jt::RequireBytes(reader, static_cast<uint64_t>(n) * 4);
    escapes.Reserve(n);
    for (int i = 0; i < n; ++i) escapes.Add(widen32<T>(reader->ReadInt32()));
  } else if (cdp == 3 && escapeFlag && sizeof(T) == 8) {
    jt::RequireBytes(reader, 4);
    int n = reader->ReadInt32();
    JT_CHECK(n >= 0, "negative count");
    jt::RequireBytes(reader, static_cast<uint64_t>(n) * 8);
    escapes.Reserve(n);
    for (int i = 0; i < n; ++i) {
      uint64_t v = reader->ReadUInt64();
      if (!keepWordOrder) v = (v << 32) | (v >> 32);
      escapes.Add(static_cast<T>(v));
    }
  }

  // An empty code text still decodes: a single-entry context needs no bits.
  CodeTextWindow bits(words.GetData(), words.GetSize() - 2);
  ArithmeticCodecState state;
  state.code = static_cast<uint16_t>(bits.Take(16));

  const uint32_t total = context.GetTotal();
  context.IndexCounts(valueCount);
  const uint32_t total16 = total & 0xFFFFu;
  const size_t scaled = total16 ? static_cast<size_t>(context.GetEntryCount()) : 0;
  std::vector<uint64_t> bounds(2 * scaled);
  for (size_t i = 0; i < scaled; ++i) {
    const ZUNOJTCntxEntry2<T>& e = context.GetEntry(static_cast<int>(i));
    const uint32_t c = e.cumulativeCount & 0xFFFFu;
    const uint32_t end = (c + (e.occurrenceCount & 0xFFFFu)) & 0xFFFFu;
    bounds[i] = ArithmeticCodecState::ScaleBound(c, total16);
    bounds[scaled + i] = ArithmeticCodecState::ScaleBound(end, total16);
  }
  const int start = values.GetSize();
  values.Resize(start + std::max(valueCount, 0));
  SymbolRun<T> run{context,
                   scaled ? bounds.data() : nullptr,
                   scaled ? bounds.data() + scaled : nullptr,
                   total,
                   escapes.GetData(),
                   escapes.GetSize(),
                   values.GetData() + start,
                   valueCount,
                   bits,
                   state};
  runSymbols(run);
  return !values.IsEmpty();
}

template class ZUNOJTArithmeticCodec2<int>;
template class ZUNOJTArithmeticCodec2<int64_t>;
