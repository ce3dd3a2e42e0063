// Typed reads give the same values and positions on both readers over the
// same bytes; expected values come from the little-endian layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "ByteWriter.h"
#include "TestReaders.h"

namespace {
// The first three fields print as numbers and Data4 byte by byte, so stream bytes 3E 10 DD 10 show
// as 10dd103e while 9B 6B keeps its order. The text takes 36 characters plus the terminator, which
// fits in 40.
std::string guidText(const _GUID& g) {
  char t[40];
  std::snprintf(t, sizeof t, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", g.Data1, g.Data2, g.Data3, g.Data4[0],
                g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return t;
}

// Copies the bit pattern instead of converting the number, so a test can demand an exact match
// without relying on how a decimal literal is rounded.
float floatBits(uint32_t b) {
  float f;
  std::memcpy(&f, &b, 4);
  return f;
}

double doubleBits(uint64_t b) {
  double d;
  std::memcpy(&d, &b, 8);
  return d;
}

// One row of the shared table. The name becomes part of the generated test name, so it must be
// unique and hold only characters valid in an identifier.
struct ReadCase {
  const char* name;
  std::vector<uint8_t> bytes;
  // Reads and checks values and positions; the reader must end at the end.
  std::function<void(ZUNOJTReader&)> check;
};

std::vector<uint8_t> floats(std::initializer_list<float> v, size_t leadingInt = ~size_t{0}) {
  ByteWriter w;
  if (leadingInt != ~size_t{0}) w.i32(static_cast<int32_t>(leadingInt));
  for (float f : v) w.f32(f);
  return w.bytes();
}

// Builds the table that both readers run through. A check has to consume its bytes exactly,
// because TypedReads afterwards demands that nothing remains and nothing was read past the end.
std::vector<ReadCase> Cases() {
  std::vector<ReadCase> c;
  // The same two bytes FE FF are read twice: as 0xFFFE they give -2 signed and 65534 unsigned. The
  // last pair, 00 80, is 0x8000, the lowest 16-bit value.
  c.push_back({"Int16SignedAndUnsigned", {0xFE, 0xFF, 0xFE, 0xFF, 0x00, 0x80}, [](ZUNOJTReader& r) {
                 EXPECT_EQ(r.ReadInt16(), -2);
                 EXPECT_EQ(r.Tell(), 2u);
                 EXPECT_EQ(r.ReadUInt16(), 0xFFFE);
                 EXPECT_EQ(r.ReadInt16(), -32768);
               }});
  c.push_back({"Int32", {0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12},
               [](ZUNOJTReader& r) {
                 EXPECT_EQ(r.ReadInt32(), 1);
                 EXPECT_EQ(r.ReadInt32(), -1);
                 EXPECT_EQ(r.ReadUInt32(), 0xFFFFFFFFu);
                 EXPECT_EQ(r.Tell(), 12u);
                 EXPECT_EQ(r.ReadUInt32(), 0x12345678u);
               }});
  c.push_back({"Int64", {0x01, 0, 0, 0, 0, 0, 0, 0x80, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01},
               [](ZUNOJTReader& r) {
                 // The top byte 0x80 sets only the sign bit and the lowest byte adds 1, so a
                 // reader that swapped the two 32-bit halves would fail here.
                 EXPECT_EQ(r.ReadInt64(), INT64_MIN + 1);
                 EXPECT_EQ(r.ReadUInt64(), 0x0102030405060708ull);
               }});
  c.push_back({"Floats",
               ByteWriter().u32(0x3FC00000).u32(0x80000000).u64(0x400921FB54442D18ull).u64(0xBFF0000000000000ull).bytes(),
               [](ZUNOJTReader& r) {
                 EXPECT_EQ(r.ReadSingle(), floatBits(0x3FC00000));  // 1.5
                 // Negative zero compares equal to 0.0f, so the sign bit needs its own check to
                 // prove that 0x80000000 came through unchanged.
                 float negZero = r.ReadSingle();
                 EXPECT_EQ(negZero, 0.0f);
                 EXPECT_TRUE(std::signbit(negZero));
                 EXPECT_EQ(r.ReadDouble(), doubleBits(0x400921FB54442D18ull));
                 EXPECT_EQ(r.ReadDouble(), -1.0);
                 EXPECT_EQ(r.Tell(), 24u);
               }});
  c.push_back({"CharAndByte", {0x80, 0x80, 0x41}, [](ZUNOJTReader& r) {
                 // The cast lets the comparison hold whether plain char is signed or not; ReadByte
                 // must give 128 for the same byte.
                 EXPECT_EQ(r.ReadChar(), static_cast<char>(0x80));
                 EXPECT_EQ(r.ReadByte(), 0x80);
                 EXPECT_EQ(r.ReadChar(), 'A');
               }});
  c.push_back({"Guid", {0x3E, 0x10, 0xDD, 0x10, 0xC8, 0x2A, 0xD1, 0x11, 0x9B, 0x6B, 0x00, 0x80, 0xC7, 0xBB, 0x59, 0x97},
               [](ZUNOJTReader& r) {
                 EXPECT_EQ(guidText(r.ReadGuid()), "10dd103e-2ac8-11d1-9b6b-0080c7bb5997");
                 EXPECT_EQ(r.Tell(), 16u);
               }});
  c.push_back({"StringCount0", ByteWriter().i32(0).bytes(), [](ZUNOJTReader& r) {
                 // The caller owns the returned object. Even with count 0 it carries a non-null
                 // text that holds just the terminator, so users need no null check on str.
                 std::unique_ptr<_string> s(r.ReadString());
                 ASSERT_NE(s, nullptr);
                 EXPECT_EQ(s->count, 0);
                 ASSERT_NE(s->str, nullptr);
                 EXPECT_EQ(s->str[0], 0);
               }});
  c.push_back({"StringCount3", ByteWriter().i32(3).text("abc").bytes(), [](ZUNOJTReader& r) {
                 std::unique_ptr<_string> s(r.ReadString());
                 EXPECT_EQ(s->count, 3);
                 // Comparing four bytes for three characters includes the terminator, which is not
                 // in the stream and must be added by the reader.
                 EXPECT_EQ(std::memcmp(s->str, "abc", 4), 0);  // with its terminating 0
               }});
  // The count is in 16-bit units, not bytes: 4 bytes of count plus 2 * 2 bytes of text put the
  // position at 8. The second string is empty and takes only its count.
  c.push_back({"MbString", ByteWriter().i32(2).u16(0x0068).u16(0x4E2D).i32(0).bytes(), [](ZUNOJTReader& r) {
                 std::unique_ptr<MbString> s(r.ReadMbString());
                 EXPECT_EQ(s->count, 2);
                 EXPECT_EQ(s->units[0], 0x0068);
                 EXPECT_EQ(s->units[1], 0x4E2D);
                 EXPECT_EQ(r.Tell(), 8u);
                 std::unique_ptr<MbString> empty(r.ReadMbString());
                 EXPECT_EQ(empty->count, 0);
               }});
  // These reads take their count from the caller, so the stream holds no length. The returned
  // blocks belong to the caller and go back through JTMemoryFree, not delete.
  c.push_back({"CountedBlocks", ByteWriter().text("xy").u8(1).u8(2).u8(3).u8(9).u8(8).u16(0xBEEF).u16(7).bytes(),
               [](ZUNOJTReader& r) {
                 char* chars = r.ReadChars(2);
                 EXPECT_EQ(std::memcmp(chars, "xy", 3), 0);
                 JTMemoryFree(chars);
                 unsigned char* bytes = r.ReadBytes(3);
                 EXPECT_EQ(bytes[0], 1);
                 EXPECT_EQ(bytes[2], 3);
                 JTMemoryFree(bytes);
                 EXPECT_EQ(r.Tell(), 5u);
                 // The 0xAA fill shows how far the copy reaches: with a count of 2, the third byte
                 // must stay as it was.
                 unsigned char dest[3] = {0xAA, 0xAA, 0xAA};
                 r.ReadBytesMemCpy(2, dest);
                 EXPECT_EQ(dest[0], 9);
                 EXPECT_EQ(dest[1], 8);
                 EXPECT_EQ(dest[2], 0xAA);
                 uint16_t* units = r.ReadUInts(2);
                 EXPECT_EQ(units[0], 0xBEEF);
                 EXPECT_EQ(units[1], 7);
                 JTMemoryFree(units);
                 // Count 0 consumes nothing yet still returns a block with a terminator, which has
                 // to be freed like the others.
                 char* none = r.ReadChars(0);
                 EXPECT_EQ(none[0], 0);
                 JTMemoryFree(none);
               }});
  c.push_back({"VecI32AppendsToOut", ByteWriter().i32(2).i32(5).i32(-6).i32(1).i32(7).bytes(), [](ZUNOJTReader& r) {
                 // The overload with an out parameter appends, so the 9 already there stays in
                 // front. It reads one count and two values, 4 + 2 * 4 = 12 bytes; the overload
                 // that returns an array starts from an empty one.
                 ZUNODynamicArray<int> out{9};
                 r.ReadVecI32(out);
                 EXPECT_EQ(out, (ZUNODynamicArray<int>{9, 5, -6}));
                 EXPECT_EQ(r.Tell(), 12u);
                 EXPECT_EQ(r.ReadVecI32(), (ZUNODynamicArray<int>{7}));
               }});
  c.push_back({"VecF32F64U32",
               ByteWriter().i32(2).f32(0.5f).f32(-2.0f).i32(1).f64(0.25).i32(2).u32(0xFFFFFFFF).u32(3).i32(0).bytes(),
               [](ZUNOJTReader& r) {
                 EXPECT_EQ(r.ReadVecF32(), (ZUNODynamicArray<float>{0.5f, -2.0f}));
                 EXPECT_EQ(r.ReadVecF64(), (ZUNODynamicArray<double>{0.25}));
                 EXPECT_EQ(r.ReadVecU32(), (ZUNODynamicArray<uint32_t>{0xFFFFFFFFu, 3u}));
                 // A stored count of 0 gives an empty array and still uses up its four bytes,
                 // otherwise the final position check would fail.
                 EXPECT_TRUE(r.ReadVecF32().IsEmpty());
               }});
  // The minimum corner comes first in the stream, then the maximum, with x, y, z in each.
  c.push_back({"BBoxF32", floats({1, 2, 3, 4, 5, 6}), [](ZUNOJTReader& r) {
                 std::unique_ptr<BBoxF32> b(r.ReadBBoxF32());
                 EXPECT_EQ(b->min->x, 1);
                 EXPECT_EQ(b->min->z, 3);
                 EXPECT_EQ(b->max->x, 4);
                 EXPECT_EQ(b->max->z, 6);
               }});
  c.push_back({"Mx4F32", floats({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), [](ZUNOJTReader& r) {
                 std::unique_ptr<Mx4F32> m(r.ReadMx4F32());
                 // Stream order is array order: value i lands in m[i], so a reader that transposed
                 // the matrix would fail from index 1 on.
                 for (int i = 0; i < 16; ++i) EXPECT_EQ(m->m[i], static_cast<float>(i));
               }});
  // Six signed 16-bit fields are passed on as stored. Month 0 and second -1 are no valid calendar
  // values, which pins down that the reader does not check or adjust ranges.
  c.push_back({"DateTime", ByteWriter().i16(2024).i16(0).i16(31).i16(23).i16(59).i16(-1).bytes(), [](ZUNOJTReader& r) {
                 ZUNOJTDate d{};
                 r.ReadDateTime(d);
                 EXPECT_EQ(d.year, 2024);
                 EXPECT_EQ(d.month, 0);
                 EXPECT_EQ(d.day, 31);
                 EXPECT_EQ(d.hour, 23);
                 EXPECT_EQ(d.minute, 59);
                 EXPECT_EQ(d.second, -1);
               }});
  c.push_back({"Coordinates",
               ByteWriter().f32(1).f32(2).f32(3).f64(4).f64(5).f64(6).f32(7).f32(8).f32(9).f32(0.1f).f32(0.2f).f32(0.3f)
                   .bytes(),
               [](ZUNOJTReader& r) {
                 std::unique_ptr<CoordF32> c32(r.ReadCoordF32());
                 EXPECT_EQ(c32->y, 2);
                 std::unique_ptr<CoordF64> c64(r.ReadCoordF64());
                 EXPECT_EQ(c64->x, 4);
                 EXPECT_EQ(c64->z, 6);
                 std::unique_ptr<DirF32> d(r.ReadDirF32());
                 EXPECT_EQ(d->z, 9);
                 std::unique_ptr<_RGB> rgb(r.ReadRGB());
                 EXPECT_EQ(rgb->red, 0.1f);
                 EXPECT_EQ(rgb->blue, 0.3f);
                 // Two float triples, one double triple and the colour add up: 12 + 24 + 12 + 12 =
                 // 60 bytes.
                 EXPECT_EQ(r.Tell(), 60u);
               }});
  // Each stored value equals its place in the stream, so a field holding the wrong number tells at
  // once which one was read instead. ReadRGBA fills the caller's object, while the other calls
  // return objects the caller must delete.
  c.push_back({"FourComponentRecords",
               ByteWriter().f32(1).f32(2).f32(3).f32(4).f32(5).f32(6).f32(7).f32(8).f32(9).f32(10).f32(11).f32(12)
                   .f32(13).f32(14).f32(15).f32(16).f64(17).f64(18).f64(19).f64(20).bytes(),
               [](ZUNOJTReader& r) {
                 RGBA rgba{};
                 r.ReadRGBA(rgba);
                 EXPECT_EQ(rgba.red, 1);
                 EXPECT_EQ(rgba.alpha, 4);
                 std::unique_ptr<HCoordF32> h(r.ReadHCoordF32());
                 EXPECT_EQ(h->w, 8);
                 std::unique_ptr<PlaneF32> p(r.ReadPlaneF32());
                 EXPECT_EQ(p->a, 9);
                 EXPECT_EQ(p->d, 12);
                 std::unique_ptr<Quaternion> q(r.ReadQuaternion());
                 EXPECT_EQ(q->x, 13);
                 std::unique_ptr<HCoordF64> h64(r.ReadHCoordF64());
                 EXPECT_EQ(h64->x, 17);
                 EXPECT_EQ(h64->w, 20);
               }});
  c.push_back({"Positioning", std::vector<uint8_t>(200, 0x5A), [](ZUNOJTReader& r) {
                 r.Seekg(40, 0);
                 EXPECT_EQ(r.Tell(), 40u);
                 // Already at 40, the reader must stay there: mode 1 does not add the offset to
                 // the current position, which would give 80.
                 r.Seekg(40, 1);
                 EXPECT_EQ(r.Tell(), 40u);
                 EXPECT_EQ(r.ReadInt32(), 0x5A5A5A5A);
                 // Leaves exactly one 32-bit value before the end of the 200 bytes, so the read
                 // that follows touches the last byte without counting as an overrun.
                 r.Seek(196);
                 EXPECT_EQ(r.GetRemaining(), 4u);
                 EXPECT_EQ(r.ReadUInt32(), 0x5A5A5A5Au);
                 // Going back to the start first makes the jump to the end a real move, since the
                 // previous read already stopped at 200.
                 r.Seek(0);
                 r.Seekg(0, 2);  // the true end of the data
                 EXPECT_EQ(r.Tell(), 200u);
                 EXPECT_EQ(r.GetLength(), 200u);
               }});
  return c;
}

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures;
// otherwise it would dump the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

using Param = std::tuple<ReaderKind, ReadCase>;

class TypedReads : public ::testing::TestWithParam<Param> {};

// Runs one case on one reader kind. The three closing checks catch a value that was right but came
// from a read of the wrong width.
TEST_P(TypedReads, ValuesAndPositions) {
  const auto& [kind, c] = GetParam();
  TestReader r(kind, c.bytes);
  c.check(*r);
  EXPECT_EQ(r->Tell(), c.bytes.size());
  EXPECT_EQ(r->GetRemaining(), 0u);
  EXPECT_FALSE(r->HasOverrun());
}

// Pairs each reader kind with each case. The name generator joins both parts with an underscore,
// because the case name alone would occur once for each kind and names must not repeat.
INSTANTIATE_TEST_SUITE_P(BothReaders, TypedReads,
                         ::testing::Combine(::testing::ValuesIn(kReaderKinds),
                                            ::testing::ValuesIn(Cases())),
                         [](const ::testing::TestParamInfo<Param>& info) {
                           return std::string(ReaderKindName(std::get<0>(info.param))) + "_" +
                                  std::get<1>(info.param).name;
                         });
}  // namespace

// Kept apart from the shared table because the two readers differ here: memory returns null, while
// file returns a block that must be freed. Neither moves or reports an overrun.
TEST(TypedReads, UIntsOfCountZero) {
  TestReader mem(ReaderKind::Memory, {1, 2});
  EXPECT_EQ(mem->ReadUInts(0), nullptr);
  TestReader file(ReaderKind::File, {1, 2});
  uint16_t* empty = file->ReadUInts(0);
  EXPECT_NE(empty, nullptr);
  JTMemoryFree(empty);
  EXPECT_EQ(mem->Tell(), 0u);
  EXPECT_EQ(file->Tell(), 0u);
  EXPECT_FALSE(mem->HasOverrun());
  EXPECT_FALSE(file->HasOverrun());
}

TEST(TypedReads, SetVersion) {
  // Accepted texts are exactly two numbers joined by one dot. A rejected text sets neither part:
  // "10.x" leaves the major version at -1 although its first half is a valid number.
  struct Case { const char* text; int major, minor; } cases[] = {
      {"10.0", 10, 0}, {"9.5", 9, 5}, {"8.1", 8, 1}, {"10.7", 10, 7},
      {"10", -1, -1}, {"1.2.3", -1, -1}, {"", -1, -1}, {"a.b", -1, -1}, {"10.x", -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ZUNOJTReaderMemory r(nullptr, 0, -1, -1);
    r.SetVersion(ZUNOString(c.text));
    EXPECT_EQ(r.GetMajorVersion(), c.major);
    EXPECT_EQ(r.GetMinorVersion(), c.minor);
  }
  // A rejected text keeps what an earlier one set.
  ZUNOJTReaderMemory r(nullptr, 0, -1, -1);
  r.SetVersion(ZUNOString("9.5"));
  r.SetVersion(ZUNOString("1.2.3"));
  EXPECT_EQ(r.GetMajorVersion(), 9);
  EXPECT_EQ(r.GetMinorVersion(), 5);
  // A fresh file reader knows no version.
  TestReader file(ReaderKind::File, {}, -1);
  EXPECT_EQ(file->GetMajorVersion(), -1);
  EXPECT_EQ(file->GetMinorVersion(), -1);
}
