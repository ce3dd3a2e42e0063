// Reads past the end and counts from hostile data: nothing outside the buffer
// is touched, nothing sized from the count is allocated, and the reader is
// left at its end with the overrun flag set. Both readers behave alike.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "ByteWriter.h"
#include "TestReaders.h"

namespace {
// Filler is non-zero in every byte, so a read that delivers data can be told from one that gives
// zero: a 4-byte read, for instance, yields 0x41414141.
std::vector<uint8_t> fill(size_t n) { return std::vector<uint8_t>(n, 0x41); }
// Writes the count as given, with no check against n, so the same helper builds matching blocks
// such as counted(2, 8), two 4-byte elements, and contradictory ones such as a count of 17 before
// 16 bytes.
std::vector<uint8_t> counted(int32_t count, size_t n) {
  ByteWriter w;
  w.i32(count).raw(fill(n));
  return w.bytes();
}

// Looks at the raw bytes of the object rather than its members, so it works for any record or
// array type. Null counts as all zero.
template <typename T>
bool anyNonZero(const T* p) {
  if (!p) return false;
  const unsigned char* b = reinterpret_cast<const unsigned char*>(p);
  for (size_t i = 0; i < sizeof(T); ++i)
    if (b[i]) return true;
  return false;
}

// Takes ownership of the record a reader call returned and deletes it once the result has been
// computed. A null record counts as nothing delivered.
template <typename T>
bool takeRecord(T* p) {
  std::unique_ptr<T> owned(p);
  return anyNonZero(p);
}

// One reader call together with its input. The call runs twice, on all of full and on full without
// its last byte, so full must not be empty or hold spare bytes.
struct ShortCase {
  const char* name;
  std::vector<uint8_t> full;                // exactly what the read needs
  std::function<bool(ZUNOJTReader&)> read;  // true when the read delivered something
};

// Fixed-size cases need just their own bytes. Counted ones put four count bytes first: counted(2,
// 8) is 12 bytes, and cutting one leaves the count 2 readable with only 7 of its 8 element bytes
// behind it.
std::vector<ShortCase> ShortCases() {
  return {
      {"Int16", fill(2), [](ZUNOJTReader& r) { return r.ReadInt16() != 0; }},
      {"UInt16", fill(2), [](ZUNOJTReader& r) { return r.ReadUInt16() != 0; }},
      {"Int32", fill(4), [](ZUNOJTReader& r) { return r.ReadInt32() != 0; }},
      {"UInt32", fill(4), [](ZUNOJTReader& r) { return r.ReadUInt32() != 0; }},
      {"Int64", fill(8), [](ZUNOJTReader& r) { return r.ReadInt64() != 0; }},
      {"UInt64", fill(8), [](ZUNOJTReader& r) { return r.ReadUInt64() != 0; }},
      {"Single", fill(4), [](ZUNOJTReader& r) { return r.ReadSingle() != 0; }},
      {"Double", fill(8), [](ZUNOJTReader& r) { return r.ReadDouble() != 0; }},
      {"Char", fill(1), [](ZUNOJTReader& r) { return r.ReadChar() != 0; }},
      {"Byte", fill(1), [](ZUNOJTReader& r) { return r.ReadByte() != 0; }},
      {"Guid", fill(16), [](ZUNOJTReader& r) { _GUID g = r.ReadGuid(); return anyNonZero(&g); }},
      {"BBoxF32", fill(24), [](ZUNOJTReader& r) {
         // The box is dereferenced unchecked, so even a short read has to return one.
         std::unique_ptr<BBoxF32> b(r.ReadBBoxF32());
         return anyNonZero(b->min) || anyNonZero(b->max);
       }},
      {"CoordF32", fill(12), [](ZUNOJTReader& r) { return takeRecord(r.ReadCoordF32()); }},
      {"CoordF64", fill(24), [](ZUNOJTReader& r) { return takeRecord(r.ReadCoordF64()); }},
      {"DirF32", fill(12), [](ZUNOJTReader& r) { return takeRecord(r.ReadDirF32()); }},
      {"RGB", fill(12), [](ZUNOJTReader& r) { return takeRecord(r.ReadRGB()); }},
      {"HCoordF32", fill(16), [](ZUNOJTReader& r) { return takeRecord(r.ReadHCoordF32()); }},
      {"PlaneF32", fill(16), [](ZUNOJTReader& r) { return takeRecord(r.ReadPlaneF32()); }},
      {"Quaternion", fill(16), [](ZUNOJTReader& r) { return takeRecord(r.ReadQuaternion()); }},
      {"HCoordF64", fill(32), [](ZUNOJTReader& r) { return takeRecord(r.ReadHCoordF64()); }},
      {"Mx4F32", fill(64), [](ZUNOJTReader& r) { return takeRecord(r.ReadMx4F32()); }},
      {"RGBA", fill(16), [](ZUNOJTReader& r) {
         // Starts at ones, so a short read passes only if it overwrites all four components with
         // zero; leaving c untouched would count as a delivered value.
         RGBA c{1, 1, 1, 1};
         r.ReadRGBA(c);
         return c.red != 0 || c.green != 0 || c.blue != 0 || c.alpha != 0;
       }},
      {"DateTime", fill(12), [](ZUNOJTReader& r) {
         // Ones again: the short read must clear the whole date, not merely skip it.
         ZUNOJTDate d{1, 1, 1, 1, 1, 1};
         r.ReadDateTime(d);
         return anyNonZero(&d);
       }},
      {"String", counted(3, 3), [](ZUNOJTReader& r) {
         std::unique_ptr<_string> s(r.ReadString());
         EXPECT_NE(s->str, nullptr);  // a count-0 record, never null
         return s->count != 0 || s->str[0] != 0;
       }},
      {"MbString", counted(2, 4), [](ZUNOJTReader& r) {
         std::unique_ptr<MbString> s(r.ReadMbString());
         return s->count != 0;
       }},
      {"VecF32", counted(2, 8), [](ZUNOJTReader& r) { return !r.ReadVecF32().IsEmpty(); }},
      {"VecF64", counted(1, 8), [](ZUNOJTReader& r) { return !r.ReadVecF64().IsEmpty(); }},
      {"VecI32", counted(2, 8), [](ZUNOJTReader& r) { return !r.ReadVecI32().IsEmpty(); }},
      {"VecI32Out", counted(2, 8), [](ZUNOJTReader& r) {
         // The 9 shows that elements are appended: a full read gives size 3 with the 9 still
         // first, a short one leaves the array at size 1.
         ZUNODynamicArray<int> out{9};
         r.ReadVecI32(out);
         EXPECT_EQ(out[0], 9);
         return out.GetSize() != 1;
       }},
      {"VecU32", counted(2, 8), [](ZUNOJTReader& r) { return !r.ReadVecU32().IsEmpty(); }},
      {"Chars", fill(3), [](ZUNOJTReader& r) {
         // Raw buffers go back through JTMemoryFree, not delete. The short read has to return
         // null, which is then passed to it as well.
         char* p = r.ReadChars(3);
         JTMemoryFree(p);
         return p != nullptr;
       }},
      {"Bytes", fill(3), [](ZUNOJTReader& r) {
         unsigned char* p = r.ReadBytes(3);
         JTMemoryFree(p);
         return p != nullptr;
       }},
      {"UInts", fill(4), [](ZUNOJTReader& r) {
         // The argument counts 16-bit elements, not bytes: 2 elements use the 4 bytes supplied.
         uint16_t* p = r.ReadUInts(2);
         JTMemoryFree(p);
         return p != nullptr;
       }},
      {"BytesMemCpy", fill(3), [](ZUNOJTReader& r) {
         // Zeroed beforehand, so a short read must not copy even the two bytes that are there.
         unsigned char dest[3] = {0, 0, 0};
         r.ReadBytesMemCpy(3, dest);
         return anyNonZero(&dest);
       }},
  };
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShortCase. Failures then show the case name instead of a byte dump.
void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.name; }

using ShortParam = std::tuple<ReaderKind, ShortCase>;
class ShortReads : public ::testing::TestWithParam<ShortParam> {};

// The full run comes first to prove that the case reads exactly its bytes; without it, a read that
// never delivers would pass the short run. A short read moves to the end instead of staying put: a
// Double cut to 7 bytes leaves Tell at 7.
TEST_P(ShortReads, OneByteShortGivesZeroAtEnd) {
  const auto& [kind, c] = GetParam();
  {
    TestReader r(kind, c.full);
    EXPECT_TRUE(c.read(*r)) << "full bytes must deliver a value";
    EXPECT_EQ(r->Tell(), c.full.size());
    EXPECT_FALSE(r->HasOverrun());
  }
  std::vector<uint8_t> cut(c.full.begin(), c.full.end() - 1);
  TestReader r(kind, cut);
  EXPECT_FALSE(c.read(*r));
  EXPECT_EQ(r->Tell(), cut.size());
  EXPECT_EQ(r->GetRemaining(), 0u);
  EXPECT_TRUE(r->HasOverrun());
  // Sticky, and later reads stay at the end.
  EXPECT_EQ(r->ReadInt32(), 0);
  EXPECT_TRUE(r->HasOverrun());
  EXPECT_EQ(r->Tell(), cut.size());
}

INSTANTIATE_TEST_SUITE_P(BothReaders, ShortReads,
                         ::testing::Combine(::testing::ValuesIn(kReaderKinds),
                                            ::testing::ValuesIn(ShortCases())),
                         [](const ::testing::TestParamInfo<ShortParam>& info) {
                           // GoogleTest requires unique test names made of letters, digits and
                           // underscores, so the name of a case has to keep to these.
                           return std::string(ReaderKindName(std::get<0>(info.param))) + "_" +
                                  std::get<1>(info.param).name;
                         });

// Empty, with no more room than a fresh array.
template <typename T>
bool unreserved(const ZUNODynamicArray<T>& a) {
  return a.IsEmpty() && a.GetCapacity() <= ZUNODynamicArray<T>::kInitialCapacity;
}

// Counts read from the data (or passed on from it) that the rest cannot hold.
struct HostileCase {
  // Becomes part of the test name, so it must be unique within HostileCases.
  const char* name;
  bool countInData;  // false: the count is the argument
  // Reads with the count; true when the result is empty / count 0.
  std::function<bool(ZUNOJTReader&, int)> read;
};

// Cases whose count is in the data ignore the int argument; the others pass it straight to the
// reader.
std::vector<HostileCase> HostileCases() {
  return {
      {"String", true, [](ZUNOJTReader& r, int) {
         std::unique_ptr<_string> s(r.ReadString());
         return s && s->count == 0 && s->str && s->str[0] == 0;
       }},
      {"MbString", true, [](ZUNOJTReader& r, int) {
         std::unique_ptr<MbString> s(r.ReadMbString());
         return s && s->count == 0;
       }},
      {"VecF32", true, [](ZUNOJTReader& r, int) { return unreserved(r.ReadVecF32()); }},
      {"VecF64", true, [](ZUNOJTReader& r, int) { return unreserved(r.ReadVecF64()); }},
      {"VecI32", true, [](ZUNOJTReader& r, int) { return unreserved(r.ReadVecI32()); }},
      {"VecU32", true, [](ZUNOJTReader& r, int) { return unreserved(r.ReadVecU32()); }},
      {"VecI32Out", true, [](ZUNOJTReader& r, int) {
         // Existing elements and the capacity must both survive, which shows that the count is
         // refused before any room is reserved for it.
         ZUNODynamicArray<int> out{1, 2};
         size_t before = out.std().capacity();
         r.ReadVecI32(out);
         return out == ZUNODynamicArray<int>{1, 2} && out.std().capacity() == before;
       }},
      {"Chars", false, [](ZUNOJTReader& r, int n) { return r.ReadChars(n) == nullptr; }},
      {"Bytes", false, [](ZUNOJTReader& r, int n) { return r.ReadBytes(n) == nullptr; }},
      {"UInts", false, [](ZUNOJTReader& r, int n) { return r.ReadUInts(n) == nullptr; }},
      {"BytesMemCpy", false, [](ZUNOJTReader& r, int n) {
         // Four bytes are enough only because a refused count copies nothing; the sevens at both
         // ends would reveal a partial copy.
         unsigned char dest[4] = {7, 7, 7, 7};
         r.ReadBytesMemCpy(n, dest);
         return dest[0] == 7 && dest[3] == 7;
       }},
  };
}

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

using HostileParam = std::tuple<ReaderKind, HostileCase>;
class HostileCounts : public ::testing::TestWithParam<HostileParam> {};

// Each count gets a new reader, since the previous one is left exhausted with its flag set.
TEST_P(HostileCounts, AllocateNothingAndExhaust) {
  const auto& [kind, c] = GetParam();
  // INT_MAX overflows 32 bits once multiplied by an element size, the negatives turn huge if
  // converted to unsigned, and 17 is the near miss: one more than the 16 single-byte elements
  // present.
  for (int count : {INT_MAX, -1, INT_MIN, 17}) {
    SCOPED_TRACE(count);
    std::vector<uint8_t> bytes = c.countInData ? counted(count, 16) : fill(16);
    TestReader r(kind, bytes);
    // Reset after the reader is built, so that only what the read itself allocates is measured.
    JTMemoryResetStats();
    EXPECT_TRUE(c.read(*r, count));
    // At most the count-0 record itself (and its one-byte text).
    EXPECT_LE(JTMemoryGetStats().bytes, sizeof(_string) + 1);
    EXPECT_TRUE(r->HasOverrun());
    EXPECT_EQ(r->Tell(), bytes.size());
  }
}

INSTANTIATE_TEST_SUITE_P(BothReaders, HostileCounts,
                         ::testing::Combine(::testing::ValuesIn(kReaderKinds),
                                            ::testing::ValuesIn(HostileCases())),
                         [](const ::testing::TestParamInfo<HostileParam>& info) {
                           return std::string(ReaderKindName(std::get<0>(info.param))) + "_" +
                                  std::get<1>(info.param).name;
                         });

// Seeking beyond the data is clamped to the end and is not an overrun by itself; only the read
// that follows sets the flag.
TEST(ReaderBounds, SeekPastTheEndExhausts) {
  for (ReaderKind kind : kReaderKinds) {
    SCOPED_TRACE(ReaderKindName(kind));
    TestReader r(kind, fill(10));
    r->Seek(500);
    EXPECT_EQ(r->Tell(), 10u);
    EXPECT_FALSE(r->HasOverrun());
    EXPECT_EQ(r->ReadByte(), 0);
    EXPECT_TRUE(r->HasOverrun());
    // The largest 64-bit offset would wrap round if anything were added to it, yet it must clamp
    // to 10 as 500 did.
    r->Seek(~0ull);
    EXPECT_EQ(r->Tell(), 10u);
    // The flag outlasts a Seek, so it is cleared here to let the last check show that the reader
    // works again: from 6, four bytes end exactly at 10.
    r->ClearOverrun();
    r->Seek(6);
    EXPECT_EQ(r->ReadUInt32(), 0x41414141u);
    EXPECT_FALSE(r->HasOverrun());
  }
}

// The calls share one reader, so the order of the cases matters: 8 moves to 8, 3 would need 11 and
// is refused, 2 reaches 10, and there 0 still gives an address while 1 gives null.
TEST(ReaderBounds, UCharPointerStaysInside) {
  ByteWriter w;
  for (int i = 0; i < 10; ++i) w.u8(static_cast<uint8_t>(i));
  ZUNOJTReaderMemory r(w.allocCopy(), 10, 10, 0);
  const unsigned char* base = r.GetBuffer();
  struct Case { int n; bool inside; uint64_t posAfter; } cases[] = {
      {8, true, 8},   // address of the current byte, position 8 further
      {3, false, 8},  // past the size: null, no move
      {-1, false, 8},
      {2, true, 10},
      {0, true, 10},
      {1, false, 10},
  };
  // Position before the call, which is where the returned address must point.
  uint64_t pos = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    // A modifiable copy, so the check after the call can show that the argument comes back
    // unchanged.
    int n = c.n;
    unsigned char* p = r.GetUCharPointer(n);
    EXPECT_EQ(n, c.n);
    if (c.inside)
      EXPECT_EQ(p, base + pos);
    else
      EXPECT_EQ(p, nullptr);
    EXPECT_EQ(r.Tell(), c.posAfter);
    pos = c.posAfter;
  }
  EXPECT_EQ(r.GetSize(), 10);
}
}  // namespace
