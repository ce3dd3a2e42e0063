// Bounded reads shared by the PMI records and the property meta-data reader.
//
// Every count is checked against the bytes that remain before anything is
// allocated or looped over. A count of 0 or less reads nothing more and is
// not an error. A positive count that the remaining bytes cannot hold leaves
// the reader exhausted with its overrun flag set: that fails the element,
// and every loop over records stops as soon as the flag is set.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTProperty.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTTypes.h"
#include "ZUNOString.h"

namespace jt::pmi {

// Smallest stream sizes of the records, for the count checks. v is the PMI
// version of the element.
constexpr uint64_t kMinPropertyBytes = 4 + 1 + 4 + 1;        // two empty texts and their bytes
constexpr uint64_t kMin2DTextBytes = 4 * 3 + 4 * 7 + 4 + 4;  // ten values, two empty counts
constexpr uint64_t kMinModelViewBytes = 4 * 19 + 4;          // 19 values, no property
constexpr uint64_t kAssociationBytes = 5 * 4;
constexpr uint64_t kMinPolygonBytes = 4 * 4;                 // four empty vectors
constexpr uint64_t kUserAttributeBytes = 2 * 4;
constexpr uint64_t kMinGroupItemBytes = 3 * 4;               // type and two values
constexpr uint64_t MinBaseDataBytes(int v) { return 4 + 1 + 4 + (v > 4 ? 1 : 0); }
constexpr uint64_t MinPolylineBytes(int v) { return 4 + (v > 4 ? 3 * 4 : 0); }
constexpr uint64_t Min2DDataBytes(int v) { return MinBaseDataBytes(v) + 4 + MinPolylineBytes(v); }
constexpr uint64_t Min3DDataBytes(int v) { return MinBaseDataBytes(v) + 4 + 2 + 4 + 4; }
constexpr uint64_t MinEntityBytes(int v) { return Min2DDataBytes(v) + 4 + 2 * 4 + 2 * 2 + (v >= 7 ? 2 : 0); }

// True when count > 0 items of at least minBytes each can follow.
inline bool HaveItems(ZUNOJTReader* r, int64_t count, uint64_t minBytes) {
  return count > 0 && r->AcceptCount(count, minBytes);
}

// Moves past count items of itemBytes each.
inline void SkipItems(ZUNOJTReader* r, int64_t count, uint64_t itemBytes) {
  if (HaveItems(r, count, itemBytes)) r->Seek(r->Tell() + static_cast<uint64_t>(count) * itemBytes);
}

// An I32 count, then that many four-byte values.
template <typename T>
ZUNODynamicArray<T> ReadVector(ZUNOJTReader* r, T (ZUNOJTReader::*read)()) {
  static_assert(sizeof(T) == 4, "four-byte values");
  ZUNODynamicArray<T> out;
  const int n = r->ReadInt32();
  if (!HaveItems(r, n, 4)) return out;
  out.Resize(n);
  for (int i = 0; i < n; ++i) out[i] = (r->*read)();
  return out;
}
inline ZUNODynamicArray<int> ReadInts(ZUNOJTReader* r) { return ReadVector<int>(r, &ZUNOJTReader::ReadInt32); }
inline ZUNODynamicArray<float> ReadFloats(ZUNOJTReader* r) { return ReadVector<float>(r, &ZUNOJTReader::ReadSingle); }

// n 16-bit units into dest (n already checked against the bytes left): in
// one step where the reader hands out its buffer, else unit by unit.
inline void ReadUnits(ZUNOJTReader* r, int n, uint16_t* dest) {
  if (n <= INT32_MAX / 2) {
    int bytes = 2 * n;
    if (const unsigned char* p = r->GetUCharPointer(bytes)) {
      for (int i = 0; i < n; ++i) dest[i] = static_cast<uint16_t>(p[2 * i] | (p[2 * i + 1] << 8));
      return;
    }
  }
  for (int i = 0; i < n; ++i) dest[i] = r->ReadUInt16();
}

// MbString record: an I32 count and that many 16-bit units. A count of 0 or
// less gives a record of count 0.
inline MbString* ReadText(ZUNOJTReader* r) {
  MbString* s = new MbString();
  const int n = r->ReadInt32();
  if (!HaveItems(r, n, 2)) return s;
  s->units = static_cast<uint16_t*>(JTMemoryAlloc(static_cast<uint64_t>(n) * 2));
  s->count = n;
  ReadUnits(r, n, s->units);
  return s;
}

// The units up to the first 0 unit, as a zero-terminated copy would give them.
inline ZUNOString TextOf(const uint16_t* units, int count) {
  int n = 0;
  while (n < count && units[n] != 0) ++n;
  return ZUNOString(std::u16string(units, units + n));
}
inline ZUNOString TextOf(const MbString& s) { return TextOf(s.units, s.count); }

// An MbString read straight into its text (no record kept); returns the
// count read. scratch holds the units between calls.
inline int ReadTextInto(ZUNOJTReader* r, ZUNOString& text, std::vector<uint16_t>& scratch) {
  const int n = r->ReadInt32();
  if (!HaveItems(r, n, 2)) {
    text = ZUNOString();
    return n;
  }
  scratch.resize(static_cast<size_t>(n));
  ReadUnits(r, n, scratch.data());
  text = TextOf(scratch.data(), n);
  return n;
}

// An I32 count, then that many properties appended to list (owned there).
inline void ReadProperties(ZUNOJTReader* r, int version, ZUNODynamicArray<ZUNOJTProperty*>& list) {
  const int count = r->ReadInt32();
  if (!HaveItems(r, count, kMinPropertyBytes)) return;
  for (int i = 0; i < count && !r->HasOverrun(); ++i) {
    ZUNOJTProperty* p = new ZUNOJTProperty();
    list.Add(p);
    p->Read(r, version);
  }
}

}  // namespace jt::pmi
