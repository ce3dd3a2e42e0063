// Shape LOD elements built by hand, one per layout: the decoded arrays and
// the reader standing exactly at the end of the element.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "Compress.h"
#include "ElementWriter.h"
#include "JTFormatConstants.h"
#include "MeshTestEncoder.h"
#include "ShapeLODWriter.h"
#include "ZUNOEvents.h"
#include "ZUNOException.h"
#include "ZUNOJTDualVFMesh.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTShapeLOD.h"
#include "Zk_ErrMgr.h"

namespace {
using shapew::Body;
using shapew::kLag1;
using shapew::kNone;

std::vector<float> F(const ZUNODynamicArray<float>& a) { return std::vector<float>(a.begin(), a.end()); }
std::vector<int> I(const ZUNODynamicArray<int>& a) { return std::vector<int>(a.begin(), a.end()); }
// The size is in bytes and must not be negative; it is divided by 4, so a tail shorter than one
// float is dropped. With size 0 the pointer is not touched, which lets callers pass the null
// buffer of a LOD that holds no bytes.
std::vector<float> FloatsOf(const unsigned char* p, int64_t bytes) {
  std::vector<float> v(static_cast<size_t>(bytes / 4));
  if (bytes > 0) std::memcpy(v.data(), p, v.size() * 4);
  return v;
}

// The decoded LOD with the reader's final position and the body's length. Equal tell and size mean
// that the element was consumed to its last byte and not beyond, so a layout error shows up even
// when the decoded values happen to be right.
struct Result {
  ZUNOJTShapeLODHandle lod;
  uint64_t tell, size;
};

// Runs a whole element through Read, with the major version taken from the body so that writer and
// reader agree on the layout. An exception from Read passes through and the LOD is lost with it;
// tests that look at a LOD after a failure therefore build the reader and the LOD themselves.
Result ReadBody(const _GUID& type, const Body& body, bool bytesMode = false, int minor = 0) {
  ByteWriter w;
  w.raw(body.bytes());
  ZUNOJTReaderMemory r(w.allocCopy(), static_cast<int>(w.size()), body.major(), minor);
  Result out{ZUNOJTShapeLODHandle(new ZUNOJTShapeLOD(type, bytesMode)), 0, w.size()};
  out.lod->Read(&r);
  out.tell = r.Tell();
  return out;
}

// Element head up to the tri-strip branch (JT 9 and later).
void TriStripHead(Body& b, int repVersion) {
  // The caller goes on with the binding, the quantization bytes and the vertex count, then the
  // records, and ends with Close. With repVersion 2 an AuxBlock has to stand between the records
  // and Close.
  b.version(1).version(1);
  b.w().i64(0x4a);
  if (b.major() >= 10) {  // dropped element header: length, GUID, base type, object ID
    b.w().i32(25).guid(0xffffffff, 0xffff, 0xffff, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}).u8(0).i32(7);
  }
  b.version(1).w().i32(0);
  b.version(repVersion);
  // The mesh is the same tetrahedron for every caller; the copy test counts on its 4 faces.
  b.w().raw(EncodeRepData(EncodeTestMesh(Tetrahedron()).streams, b.major()));
}

// The closing value is one byte wide from major 10 on and two bytes before that. It has to be
// written last, since the tests compare the reader's position with the end of the body.
void Close(Body& b) {
  if (b.major() >= 10)
    b.w().i8(1);
  else
    b.w().i16(1);
}

// Vertex records: coordinates (lossless), normals (lossless, K = 3),
// quantized colours, two lossless texture channels, flags.
const std::vector<std::vector<float>> kXYZ = {{1.5f, -2.0f, 3.25f, 0.0f}, {10, 20, 30, 40}, {-1, -2, -3, -4}};

// Coordinates, normals, colours, flags, texture channels 0 and 1.
constexpr int64_t kFullBinding = 0x1 | 0x8 | 0x10 | 0x40 | (int64_t{1} << 8) | (int64_t{1} << 13);

// Writes the records in the order in which the reader takes them: coordinates, normals, colours,
// texture channels, flags. It belongs with kFullBinding: a record without its bit, or a bit
// without its record, would shift everything that follows.
void FullRecords(Body& b) {
  b.losslessCoordinates(kXYZ, 4);
  // Normals: M = 2, K = 3, lossless.
  b.w().i32(2).i8(3).i8(0);
  // One list per component, not per normal: the first normal takes the first value of each list
  // and is (0, 1, 0.5), the second is (1, 0, -0.5).
  b.floats({0.0f, 1.0f}, kNone).floats({1.0f, 0.0f}, kNone).floats({0.5f, -0.5f}, kNone);
  b.w().u32(0);
  // Colours: M = 2, K = 3, quantized RGB with unit-step quantizers.
  b.w().i32(2).i8(3).i8(1);
  b.w().u8(0);
  // The range from 0.5 to 256.5 split by 8 bits gives 256 steps of width 1, so the colour codes
  // come back as the same numbers. Four quantizers and four packets are written although K is 3;
  // the fourth packet, 7 and 8, must be read past but does not appear in the expected colours.
  for (int i = 0; i < 4; ++i) b.quantizer(0.5f, 256.5f, 8);
  b.packet({1, 2}, kLag1).packet({3, 4}, kLag1).packet({5, 6}, kLag1).packet({7, 8}, kLag1);
  b.w().u32(0);
  // Two lossless texture channels of M = 2, K = 2; the second one remains.
  for (float base : {100.0f, 200.0f}) {
    // JT 9 has a zero word after each component's floats as well as the one that ends the channel,
    // while JT 10 has only the last. The channels start at 100 and 200, so the expected values
    // show which of them was kept.
    b.w().i32(2).i8(2).i8(0);
    b.floats({base, base + 1}, kNone);
    if (b.major() == 9) b.w().u32(0);
    b.floats({base + 2, base + 3}, kNone);
    if (b.major() == 9) b.w().u32(0);
    b.w().u32(0);
  }
  // Flags.
  b.w().i32(4);
  b.packet({0, 1, 0, 1}, kNone);
}

// A tri-strip element of every vertex record, its quantization parameters
// 1, 2, 3, 4.
Body FullTriStrip(int major) {
  // The first 4 after the quantization bytes is the vertex count. The zero behind it is present
  // only because that count is above 0, as the count-zero test shows by leaving it out.
  Body b(major);
  TriStripHead(b, 1);
  b.w().i64(kFullBinding).u8(1).u8(2).u8(3).u8(4).i32(4).i32(0);
  FullRecords(b);
  Close(b);
  return b;
}

// Values are written component by component but expected vertex by vertex: colours 1, 2 then 3, 4
// then 5, 6 become 1, 3, 5 and 2, 4, 6. The Get accessors are called through a non-const
// reference, hence the cast; on a LOD that shares its arrays with a copy they can give it arrays
// of its own.
void ExpectFullRecords(const ZUNOJTShapeLOD& constLod) {
  ZUNOJTShapeLOD& lod = const_cast<ZUNOJTShapeLOD&>(constLod);
  EXPECT_EQ(F(lod.GetVertexCoordinates()),
            (std::vector<float>{1.5f, 10, -1, -2.0f, 20, -2, 3.25f, 30, -3, 0.0f, 40, -4}));
  EXPECT_EQ(F(lod.GetVertexNormals()), (std::vector<float>{0, 1, 0.5f, 1, 0, -0.5f}));
  EXPECT_EQ(F(lod.GetVertexColors()), (std::vector<float>{1, 3, 5, 2, 4, 6}));
  EXPECT_EQ(F(lod.GetTextureCoordinates()), (std::vector<float>{200, 202, 201, 203}));
}
}  // namespace

// The two majors differ in header, closing value and texture words, yet the same expectations hold
// for both.
TEST(ShapeLODTriStrip, RecordsOfJT9AndJT10) {
  for (int major : {9, 10}) {
    SCOPED_TRACE(major);
    Body b = FullTriStrip(major);
    Result r = ReadBody(jt::kTriStripSetLODGuid, b);
    EXPECT_EQ(r.tell, r.size);
    ASSERT_NE(r.lod->GetMesh(), nullptr);
    EXPECT_EQ(r.lod->GetVersion(), 1);
    const unsigned char* q = r.lod->GetLODQuantizationParameters();
    EXPECT_EQ((std::vector<int>{q[0], q[1], q[2], q[3]}), (std::vector<int>{1, 2, 3, 4}));
    ExpectFullRecords(*r.lod);
  }
}

TEST(ShapeLODTriStrip, BytesModePacksCoordinatesAndNormals) {
  for (int major : {9, 10}) {
    SCOPED_TRACE(major);
    Body b(major);
    TriStripHead(b, 1);
    b.w().i64(kFullBinding).u8(0).u8(0).u8(0).u8(0).i32(4).i32(0);
    FullRecords(b);
    Close(b);
    Result r = ReadBody(jt::kTriStripSetLODGuid, b, true);
    EXPECT_EQ(r.tell, r.size);
    // The buffers hold decoded floats, so they do not count as raw bytes. The JT 8 lossless test
    // has the opposite case, where the stored records themselves land in the vertex buffer.
    EXPECT_FALSE(r.lod->IsRawBytes());
    EXPECT_TRUE(r.lod->GetVertexCoordinates().IsEmpty());
    EXPECT_TRUE(r.lod->GetVertexNormals().IsEmpty());
    EXPECT_EQ(FloatsOf(r.lod->GetVertexBytes(), r.lod->GetVertexBytesSize()),
              (std::vector<float>{1.5f, 10, -1, -2.0f, 20, -2, 3.25f, 30, -3, 0.0f, 40, -4}));
    EXPECT_EQ(FloatsOf(r.lod->GetNormalBytes(), r.lod->GetNormalBytesSize()),
              (std::vector<float>{0, 1, 0.5f, 1, 0, -0.5f}));
  }
}

TEST(ShapeLODTriStrip, CountZeroAndBindingLayouts) {
  // Separates the two reasons for an absent coordinate record: a count of 0, which also drops the
  // word after the count, and a binding of 0, which keeps that word. A binding of 0x2 in JT 10 or
  // 0x4 in JT 9 is enough for coordinates even though bit 0 is clear.
  struct Case {
    const char* name;
    int major;
    int64_t binding;
    int count;
    bool coordinates;  // a coordinate record is written and expected
  } cases[] = {
      {"JT 9 count 0", 9, 0x1, 0, false},
      {"JT 10 count 0", 10, 0x1, 0, false},
      {"JT 9 binding 0", 9, 0, 4, false},
      {"JT 10 bit 1 only", 10, 0x2, 4, true},
      {"JT 9 bit 2 only", 9, 0x4, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Body b(c.major);
    TriStripHead(b, 1);
    b.w().i64(c.binding).u8(0).u8(0).u8(0).u8(0).i32(c.count);
    if (c.count > 0) b.w().i32(0);
    if (c.coordinates) b.losslessCoordinates(kXYZ, 4);
    Close(b);
    Result r = ReadBody(jt::kTriStripSetLODGuid, b);
    EXPECT_EQ(r.tell, r.size);
    EXPECT_NE(r.lod->GetMesh(), nullptr);
    // Four vertices of three components make 12 floats.
    EXPECT_EQ(r.lod->GetVertexCoordinates().GetSize(), c.coordinates ? 12 : 0);
    EXPECT_TRUE(r.lod->GetVertexNormals().IsEmpty());
  }
}

namespace {
// Auxiliary field block: I16, I64 binding, and when negative the fields.
struct AuxField {
  int code;
  int components;  // as the component map gives them (0: unknown code)
};
// The last two codes have no components, so nothing follows their code byte and the reader has to
// go straight on to the next field or to the closing value.
const std::vector<AuxField> kAuxFields = {
    {1, 1}, {17, 1}, {25, 1}, {33, 1}, {40, 1}, {37, 1}, {38, 9}, {44, 1}, {45, 9}, {46, 16}, {99, 0}, {0, 0}};

// The sign of the 64-bit value decides: 5 ends the block at once, -1 announces a field count and
// the fields. Even the short form takes ten bytes, so it cannot be left out for rep-data version
// 2.
void AuxBlock(Body& b, bool withFields) {
  b.w().i16(1).i64(withFields ? -1 : 5);
  if (!withFields) return;
  b.w().u32(static_cast<uint32_t>(kAuxFields.size()));
  for (const AuxField& f : kAuxFields) {
    b.w().guid(0x1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}).i8(static_cast<int8_t>(f.code));
    // The number of packets per component grows with the code: 1 has one, 17 two, 25 three; then
    // 33, 37 and 38 have two, and 40 and above three. Code 38 with 9 components thus writes 18
    // packets, with a zero word after each pair.
    const int packets = f.code < 33 ? 1 + (f.code >= 17) + (f.code >= 25) : 2 + (f.code >= 40);
    for (int c = 0; c < f.components; ++c) {
      for (int p = 0; p < packets; ++p) b.packet({c, p, 7}, kNone);
      b.w().i32(0);
    }
  }
}
}  // namespace

// The auxiliary fields are read past without disturbing the coordinates before them. Every field
// kind is in the list, so one wrong packet count would leave the reader off the end of the
// element.
TEST(ShapeLODTriStrip, RepDataVersion2EndsWithAuxiliaryFields) {
  for (int major : {9, 10})
    for (bool fields : {false, true}) {
      SCOPED_TRACE(std::to_string(major) + (fields ? " fields" : " no fields"));
      Body b(major);
      TriStripHead(b, 2);
      b.w().i64(0x1).u8(0).u8(0).u8(0).u8(0).i32(4).i32(0);
      b.losslessCoordinates(kXYZ, 4);
      AuxBlock(b, fields);
      Close(b);
      Result r = ReadBody(jt::kTriStripSetLODGuid, b);
      EXPECT_EQ(r.tell, r.size);
      EXPECT_EQ(r.lod->GetVertexCoordinates().GetSize(), 12);
    }
}

namespace {
// Polygon set body (JT 9 and later) with rep-data version v.
Body PolygonSet(int major, int v, bool auxFields) {
  // Differs from the tri-strip body in what follows the rep-data version: packets of integers
  // stand where the encoded mesh would be, and another packet comes between the vertex count and
  // the coordinates. The auxiliary block is written for version 2 and above.
  Body b(major);
  b.version(1).version(1);
  b.w().i64(0x1);
  if (major >= 10)
    b.w().i32(25).guid(0xffffffff, 0xffff, 0xffff, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}).u8(0).i32(7);
  b.version(1).w().i32(0);
  b.version(v);
  b.w().i32(3).i32(4);
  b.packet({1, 2, 3}, kNone).packet({4, 5}, kNone);
  b.w().i32(0).i64(0x1).u8(9).u8(8).u8(7).u8(6);
  b.w().i32(4).i32(0);
  b.packet({9, 9}, kNone);
  b.w().i32(0);
  b.losslessCoordinates(kXYZ, 4);
  if (v >= 2) AuxBlock(b, auxFields);
  Close(b);
  return b;
}
}  // namespace

// Version 3 is written with the same layout as version 2. The integer packets have to be consumed,
// but they yield neither a mesh nor primitive indices; only the coordinates and the quantization
// bytes are checked as kept.
TEST(ShapeLODPolygonSet, LayoutsByRepDataVersion) {
  struct Case { int major, v; bool aux; } cases[] = {
      {9, 1, false}, {10, 1, false}, {9, 2, false}, {9, 2, true}, {10, 2, true}, {10, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.major) + " v" + std::to_string(c.v) + (c.aux ? " aux" : ""));
    Body b = PolygonSet(c.major, c.v, c.aux);
    Result r = ReadBody(jt::kPolygonSetLODGuid, b);
    EXPECT_EQ(r.tell, r.size);
    EXPECT_EQ(r.lod->GetMesh(), nullptr);
    EXPECT_TRUE(r.lod->GetPrimitiveListIndices().IsEmpty());
    EXPECT_EQ(r.lod->GetVertexCoordinates().GetSize(), 12);
    EXPECT_EQ(r.lod->GetLODQuantizationParameters()[0], 9);
  }
}

TEST(ShapeLODSameValues, LosslessCoordinatesOfJT9AndJT10) {
  // Negative zero is in the list because it compares equal to zero as a float; only the comparison
  // of bits further down can tell whether its sign survived. The last two values lie at the ends
  // of the normal float range.
  const std::vector<float> values = {0.0f, -0.0f, 1e-30f, -123456.789f, 3.4028235e38f, 1.17549435e-38f};
  std::vector<float> got[2];
  for (int i = 0; i < 2; ++i) {
    Body b(9 + i);
    b.losslessCoordinates({values}, static_cast<int32_t>(values.size()));
    ByteWriter w;
    w.raw(b.bytes());
    ZUNOJTReaderMemory r(w.allocCopy(), static_cast<int>(w.size()), 9 + i, 0);
    ZUNOJTShapeLOD lod(jt::kTriStripSetLODGuid, false);
    // The record reader is called directly, so the body has no element head or closing value. All
    // six values form a single component here, which makes the decoded order the same as the input
    // order.
    lod.ReadCompressedVertexCoordinateArray(&r);
    EXPECT_EQ(r.Tell(), w.size());
    got[i] = F(lod.GetVertexCoordinates());
  }
  ASSERT_EQ(got[0].size(), values.size());
  for (size_t k = 0; k < values.size(); ++k) {
    EXPECT_EQ(shapew::bitsOf(got[0][k]), shapew::bitsOf(values[k])) << k;
    EXPECT_EQ(shapew::bitsOf(got[1][k]), shapew::bitsOf(values[k])) << k;
  }
}

TEST(ShapeLODSameValues, DeeringNormalsOfJT9AndJT10) {
  struct Code { int sextant, octant, theta, psi; };
  // With 3 bits the angle codes must stay within 0 to 7, as they do here; sextants run from 0 to 5
  // and octants from 0 to 7.
  const std::vector<Code> codes = {{0, 0, 0, 0}, {1, 2, 3, 4}, {5, 7, 6, 1}, {3, 4, 2, 7}, {2, 1, 5, 5}};
  const int bits = 3;
  std::vector<float> got[2][2];  // [version][bytes mode]
  for (int i = 0; i < 2; ++i)
    for (int mode = 0; mode < 2; ++mode) {
      const int major = 9 + i;
      Body b(major);
      // The last byte is the number of bits. Here it is 3 and codes follow; FullRecords writes 0
      // at this place and follows it with plain floats.
      b.w().i32(static_cast<int32_t>(codes.size())).i8(3).i8(bits);
      // JT 9 stores the four parts of a code in four packets, in the order sextant, octant, theta,
      // psi. JT 10 packs them into one integer per normal and needs a single packet.
      if (major == 9) {
        std::vector<int32_t> s, o, t, p;
        for (const Code& c : codes) {
          s.push_back(c.sextant);
          o.push_back(c.octant);
          t.push_back(c.theta);
          p.push_back(c.psi);
        }
        b.packet(s, kNone).packet(o, kNone).packet(t, kNone).packet(p, kNone);
      } else {
        std::vector<int32_t> packed;
        for (const Code& c : codes) packed.push_back(shapew::deeringCode(bits, c.sextant, c.octant, c.theta, c.psi));
        b.packet(packed, kNone);
      }
      b.w().u32(0);
      ByteWriter w;
      w.raw(b.bytes());
      ZUNOJTReaderMemory r(w.allocCopy(), static_cast<int>(w.size()), major, 0);
      ZUNOJTShapeLOD lod(jt::kTriStripSetLODGuid, mode == 1);
      if (mode == 1) {
        lod.ReadCompressedVertexNormalBytes(&r);
        got[i][mode] = FloatsOf(lod.GetNormalBytes(), lod.GetNormalBytesSize());
      } else {
        lod.ReadCompressedVertexNormalArray(&r);
        got[i][mode] = F(lod.GetVertexNormals());
      }
      EXPECT_EQ(r.Tell(), w.size());
    }
  ASSERT_EQ(got[0][0].size(), 3 * codes.size());
  EXPECT_EQ(got[0][0], got[1][0]);
  EXPECT_EQ(got[0][0], got[0][1]);
  EXPECT_EQ(got[0][0], got[1][1]);
  // The comparisons above show only that the four readings agree with one another. The length
  // check adds a condition from outside: each decoded normal must be a unit vector.
  for (size_t k = 0; k < codes.size(); ++k) {
    const float* n = &got[0][0][3 * k];
    EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0, 1e-5) << k;
  }
}

namespace {
// JT 8 body up to the vertex data.
Body JT8Head(uint8_t normalBinding, uint8_t textureBinding, uint8_t colorBinding, uint8_t bitsPerVertex,
             const std::vector<int32_t>& primitives) {
  // The second of the two 16-bit values after the quantization bytes is what GetVersion returns,
  // 3. A bitsPerVertex of 0 leads to the lossless form, where the caller adds two sizes and the
  // record bytes; the lossy test passes 12 and adds quantizers and packets.
  Body b(8);
  b.w().i16(1).i32(0).u8(11).u8(12).u8(13).u8(14).i16(2).i16(3);
  b.w().u8(normalBinding).u8(textureBinding).u8(colorBinding).u8(bitsPerVertex).u8(0).u8(0).u8(0);
  b.packet(primitives, shapew::kStride1);
  return b;
}

std::vector<uint8_t> FloatBytes(const std::vector<float>& v) {
  ByteWriter w;
  for (float f : v) w.f32(f);
  return w.bytes();
}
}  // namespace

TEST(ShapeLODJT8, LosslessRawAndCompressed) {
  const std::vector<float> records = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const std::vector<uint8_t> raw = FloatBytes(records);
  const std::vector<uint8_t> packed = testjt::ZlibCompress(raw);
  struct Case {
    const char* name;
    // The sign selects the storage: -12 means 12 plain bytes, 0 means no data, and a positive
    // number is the length of a zlib stream.
    int32_t stored;
    std::vector<uint8_t> data;
    // Only a hint for the inflated length: with 8 or 0 in place of 48 all twelve floats still have
    // to come out.
    int32_t uncompressed;
    std::vector<float> expected;
  } cases[] = {
      {"S = -12", -12, std::vector<uint8_t>(raw.begin(), raw.begin() + 12), 12, {1, 2, 3}},
      {"S = 0", 0, {}, 48, {}},
      {"S > 0, zlib", static_cast<int32_t>(packed.size()), packed, 48, records},
      {"S > 0, stored size too small", static_cast<int32_t>(packed.size()), packed, 8, records},
      {"S > 0, stored size absent", static_cast<int32_t>(packed.size()), packed, 0, records},
  };
  for (const Case& c : cases)
    for (bool bytesMode : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (bytesMode ? " bytes" : " float"));
      Body b = JT8Head(1, 0, 0, 0, {0, 4, 8});
      // The uncompressed size comes before the stored one, and the data follows directly.
      b.w().i32(c.uncompressed).i32(c.stored).raw(c.data);
      Result r = ReadBody(jt::kTriStripSetLODGuid, b, bytesMode, 1);
      EXPECT_EQ(r.tell, r.size);
      EXPECT_EQ(r.lod->GetVersion(), 3);
      EXPECT_EQ(I(r.lod->GetPrimitiveListIndices()), (std::vector<int>{0, 4, 8}));
      EXPECT_EQ(r.lod->GetNormalBinding(), 1);
      EXPECT_EQ(r.lod->GetLODQuantizationParameters()[3], 14);
      // The same records go to one of two places: the vertex byte buffer in bytes mode, the raw
      // float array otherwise. The other place stays empty, and IsRawBytes is true only when there
      // are bytes.
      if (bytesMode) {
        EXPECT_TRUE(r.lod->GetRawVertexData().IsEmpty());
        EXPECT_EQ(FloatsOf(r.lod->GetVertexBytes(), r.lod->GetVertexBytesSize()), c.expected);
        EXPECT_EQ(r.lod->IsRawBytes(), !c.expected.empty());
      } else {
        EXPECT_EQ(F(r.lod->GetRawVertexData()), c.expected);
        EXPECT_EQ(r.lod->GetVertexBytes(), nullptr);
      }
    }
}

// Records larger than one inflation step (the array grows as zlib fills
// it), with and without the stored size.
TEST(ShapeLODJT8, LosslessRecordsLargerThanOneStep) {
  // 60000 floats make 240000 bytes. The values repeat every 977 entries and are multiples of a
  // quarter, which a float holds exactly, so the vectors can be compared with ==.
  std::vector<float> records(60000);
  for (size_t i = 0; i < records.size(); ++i) records[i] = static_cast<float>(i % 977) * 0.25f;
  const std::vector<uint8_t> packed = testjt::ZlibCompress(FloatBytes(records));
  for (int32_t uncompressed : {static_cast<int32_t>(4 * records.size()), 0}) {
    SCOPED_TRACE(uncompressed);
    Body b = JT8Head(1, 0, 0, 0, {0, 4, 8});
    b.w().i32(uncompressed).i32(static_cast<int32_t>(packed.size())).raw(packed);
    Result r = ReadBody(jt::kTriStripSetLODGuid, b, false, 1);
    EXPECT_EQ(r.tell, r.size);
    EXPECT_EQ(F(r.lod->GetRawVertexData()), records);
  }
}

TEST(ShapeLODJT8, InflateFailureThrowsTheReadProblem) {
  const std::vector<uint8_t> raw = FloatBytes(std::vector<float>(100, 0.0f));
  std::vector<uint8_t> packed = testjt::ZlibCompress(raw);
  std::vector<uint8_t> garbage = {0x78, 0x9c, 0xff, 0xff, 0xff, 0x00, 0x11};
  // 400 zero bytes deflate far below 1/100 of their size.
  std::vector<uint8_t> tooLarge = testjt::ZlibCompress(std::vector<uint8_t>(100000, 0));
  // The two inputs fail for different reasons: the first cannot be inflated, the second is a valid
  // stream whose 100000 bytes are too many for its stored size. The caller gets the same message
  // for both.
  for (const auto& data : {garbage, tooLarge}) {
    Body b = JT8Head(0, 0, 0, 0, {0, 3});
    b.w().i32(0).i32(static_cast<int32_t>(data.size())).raw(data);
    ZUNOJTShapeLOD lod(jt::kTriStripSetLODGuid, false);
    ByteWriter w;
    w.raw(b.bytes());
    ZUNOJTReaderMemory r(w.allocCopy(), static_cast<int>(w.size()), 8, 1);
    try {
      lod.Read(&r);
      ADD_FAILURE() << "no exception";
    } catch (const Zk_Exception& e) {
      EXPECT_STREQ(e.what(), "Encountered problem in reading input JT file.");
    }
    // The primitive list comes before the vertex data in the stream and stays in the LOD after the
    // failure. The raw array must not keep a partly inflated result.
    EXPECT_EQ(I(lod.GetPrimitiveListIndices()), (std::vector<int>{0, 3}));
    EXPECT_TRUE(lod.GetRawVertexData().IsEmpty());
  }
}

TEST(ShapeLODJT8, LossyFloatAndBytes) {
  // Unit-step quantizers: code q dequantizes to q.
  auto lossy = [](bool withNormals, int32_t n) {
    Body b = JT8Head(withNormals ? 1 : 0, 1, 1, 12, {0, 3, 5});
    for (int i = 0; i < 3; ++i) b.quantizer(0.5f, 256.5f, 8);
    b.w().i32(n);
    if (n > 0) {
      b.packet({1, 2, 3}, kLag1).packet({4, 5, 6}, kLag1).packet({7, 8, 9}, kLag1);
      if (withNormals) {
        // The normals have their own count, 2, next to 3 vertices. That gives 6 floats, or 24
        // bytes in bytes mode; the index list at the end of the body is read after all the vertex
        // data.
        b.w().u8(3).i32(2);
        b.packet({0, 1}, kLag1).packet({0, 2}, kLag1).packet({1, 3}, kLag1).packet({2, 4}, kLag1);
      }
      b.quantizer(0, 1, 4).quantizer(0, 1, 4).w().u8(4);
      b.packet({1, 2, 3}, kLag1).packet({3, 2, 1}, kLag1);
      b.w().u8(0);
      for (int i = 0; i < 4; ++i) b.quantizer(0, 1, 4);
      b.w().u8(1).u8(2).u8(0);
      b.packet({5, 5, 5}, shapew::kNULL);
      b.packet({0, 1, 2, 1, 2, 0}, shapew::kStripIndex);
    }
    return b;
  };
  {
    Result r = ReadBody(jt::kTriStripSetLODGuid, lossy(true, 3));
    EXPECT_EQ(r.tell, r.size);
    EXPECT_EQ(F(r.lod->GetVertexCoordinates()), (std::vector<float>{1, 4, 7, 2, 5, 8, 3, 6, 9}));
    EXPECT_EQ(r.lod->GetVertexNormals().GetSize(), 6);
    EXPECT_EQ(I(r.lod->GetVertexIndexList()), (std::vector<int>{0, 1, 2, 1, 2, 0}));
  }
  {
    Result r = ReadBody(jt::kTriStripSetLODGuid, lossy(true, 3), true);
    EXPECT_EQ(r.tell, r.size);
    EXPECT_FALSE(r.lod->IsRawBytes());
    EXPECT_EQ(FloatsOf(r.lod->GetVertexBytes(), r.lod->GetVertexBytesSize()),
              (std::vector<float>{1, 4, 7, 2, 5, 8, 3, 6, 9}));
    EXPECT_EQ(r.lod->GetNormalBytesSize(), 24);
    // A second reading in float mode supplies the expected normals, so the test needs no decoded
    // values written out and checks that both modes agree exactly.
    Result f = ReadBody(jt::kTriStripSetLODGuid, lossy(true, 3));
    EXPECT_EQ(FloatsOf(r.lod->GetNormalBytes(), r.lod->GetNormalBytesSize()), F(f.lod->GetVertexNormals()));
    EXPECT_EQ(I(r.lod->GetVertexIndexList()), (std::vector<int>{0, 1, 2, 1, 2, 0}));
  }
  {
    // N = 0 in bytes mode ends right after the count.
    Result r = ReadBody(jt::kTriStripSetLODGuid, lossy(false, 0), true);
    EXPECT_EQ(r.tell, r.size);
    EXPECT_EQ(r.lod->GetVertexBytes(), nullptr);
  }
}

// A channel packet shorter than the record's count is reported and its
// values kept; one longer than the count is a corrupt record (the count
// bounds every packet of the record).
TEST(ShapeLODTextures, JT10ChannelCountCheckAndQuantizedChannels) {
  struct Case {
    const char* name;
    int major;
    int8_t quantized;
    int32_t m;
    std::vector<float> u, v;
    // In the short JT 10 case the line appears twice because the u and the v packet each fall
    // short. JT 9 keeps the values in the same way but reports nothing.
    std::vector<int> lines;        // assertion lines expected
    // A short packet leaves zeros: m = 3 with two values each gives (1, 3), (2, 4) and (0, 0). The
    // quantized channel within its count is read to its end but leaves no coordinates.
    std::vector<float> expected;   // texture coordinates
    bool throws = false;
  } cases[] = {
      {"JT 10 equal", 10, 0, 2, {1, 2}, {3, 4}, {}, {1, 3, 2, 4}},
      {"JT 10 short packet", 10, 0, 3, {1, 2}, {3, 4}, {1376, 1376}, {1, 3, 2, 4, 0, 0}},
      {"JT 10 long packet", 10, 0, 1, {1, 2}, {3, 4}, {}, {}, true},
      {"JT 9 short packet", 9, 0, 3, {1, 2}, {3, 4}, {}, {1, 3, 2, 4, 0, 0}},
      {"JT 10 quantized", 10, 1, 2, {1, 2}, {3, 4}, {}, {}},
      {"JT 10 quantized, long packet", 10, 1, 1, {1, 2}, {3, 4}, {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reports add up across cases, so without clearing, the lines of the short JT 10 packet would
    // be counted again in the cases after it.
    Zk_ErrMgr::ClearReports();
    Body b(c.major);
    b.w().i32(c.m).i8(2).i8(c.quantized);
    if (c.quantized) {
      b.quantizer(0, 1, 8).quantizer(0, 1, 8);
      b.packet({1, 2}, kNone).packet({3, 4}, kNone);
    } else {
      for (const auto& values : {c.u, c.v}) {
        b.floats(values, kNone);
        if (c.major == 9) b.w().u32(0);
      }
    }
    b.w().u32(0);
    ByteWriter w;
    w.raw(b.bytes());
    ZUNOJTReaderMemory r(w.allocCopy(), static_cast<int>(w.size()), c.major, 0);
    ZUNOJTShapeLOD lod(jt::kTriStripSetLODGuid, false);
    // After an exception the reader's position and the arrays are not compared, and the loop goes
    // on with the next case.
    if (c.throws) {
      EXPECT_THROW(lod.ReadCompressedVertexTextureCoordinateArray(&r), Zk_Exception);
      continue;
    }
    lod.ReadCompressedVertexTextureCoordinateArray(&r);
    EXPECT_EQ(r.Tell(), w.size());
    EXPECT_EQ(F(lod.GetTextureCoordinates()), c.expected);
    EXPECT_EQ(Zk_ErrMgr::Lines("ZUNOJTShapeLOD"), c.lines);
  }
}

// A vertex record's count bounds each of its packets, and its values must
// fit the bytes left before an array is sized from the count: a packet of
// one value more, or a count a few bytes cannot hold, is a corrupt record.
TEST(ShapeLODRecords, CountBoundsEveryPacketOfTheRecord) {
  using Read = void (ZUNOJTShapeLOD::*)(ZUNOJTReader*);
  // Each case pairs a record reader with a function that writes a matching body, so one loop
  // serves coordinates, normals and flags. A pair must belong together: the body has no head that
  // would tell the reader what it is.
  struct Case {
    const char* name;
    int major;
    Read read;
    std::function<void(Body&)> body;
    bool throws;
  };
  // The inner function captures by value because it is stored in the case table and runs after
  // this call has returned. Zero-bit quantizers mark the coordinates as lossless, so floats
  // follow; n is the claimed count and values the real length of each packet.
  auto coordinates = [](int32_t n, size_t values) {
    return [=](Body& b) {
      b.w().i32(n).u8(3);
      for (int i = 0; i < 3; ++i) b.quantizer(0, 0, 0);
      for (int c = 0; c < 3; ++c) b.floats(std::vector<float>(values, 1.5f), shapew::kLag1);
      b.w().i32(0);
    };
  };
  auto flags = [](int32_t n, size_t values) {
    return [=](Body& b) {
      b.w().i32(n);
      b.packet(std::vector<int32_t>(values, 1), shapew::kNone);
    };
  };
  auto deering = [](int32_t m, size_t values) {  // JT 9 normals: four packets of m values
    return [=](Body& b) {
      b.w().i32(m).i8(3).i8(6);
      for (int i = 0; i < 4; ++i) b.packet(std::vector<int32_t>(values, 1), shapew::kNone);
      b.w().u32(0);
    };
  };
  const Read coordinatesRead = &ZUNOJTShapeLOD::ReadCompressedVertexCoordinateArray;
  const Read normalsRead = &ZUNOJTShapeLOD::ReadCompressedVertexNormalArray;
  const Read flagsRead = &ZUNOJTShapeLOD::ReadCompressedVertexFlagArray;
  const Case cases[] = {
      {"JT 10 coordinates at the count", 10, coordinatesRead, coordinates(4, 4), false},
      {"JT 10 coordinates one past", 10, coordinatesRead, coordinates(4, 5), true},
      {"JT 9 coordinates one past", 9, coordinatesRead, coordinates(4, 5), true},
      {"JT 10 vertex count no bytes can hold", 10, coordinatesRead, coordinates(1 << 24, 1), true},
      {"JT 9 Deering normals at the count", 9, normalsRead, deering(3, 3), false},
      {"JT 9 Deering normals one past", 9, normalsRead, deering(3, 4), true},
      {"JT 10 flags at the count", 10, flagsRead, flags(2, 2), false},
      {"JT 10 flags one past", 10, flagsRead, flags(2, 3), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Body b(c.major);
    c.body(b);
    ByteWriter w;
    w.raw(b.bytes());
    ZUNOJTReaderMemory r(w.allocCopy(), static_cast<int>(w.size()), c.major, 0);
    ZUNOJTShapeLOD lod(jt::kPolygonSetLODGuid, false);
    if (c.throws) {
      EXPECT_THROW((lod.*c.read)(&r), Zk_Exception);
      // 12 is 4 vertices of 3 components. In the case claiming 1 << 24 vertices this shows that no
      // array was sized from the count before the exception.
      EXPECT_LE(lod.GetVertexCoordinates().GetSize(), 12);
      continue;
    }
    (lod.*c.read)(&r);
    EXPECT_EQ(r.Tell(), w.size());
  }
}

TEST(ShapeLODCopy, CopiesArraysAndMapsButNoBuffersOrMesh) {
  Body b = FullTriStrip(10);
  for (bool bytesMode : {false, true}) {
    SCOPED_TRACE(bytesMode);
    Result r = ReadBody(jt::kTriStripSetLODGuid, b, bytesMode);
    ZUNOJTShapeLODHandle copy(new ZUNOJTShapeLOD(*r.lod));
    EXPECT_EQ(copy->GetMesh(), nullptr);
    EXPECT_EQ(copy->GetVertexBytes(), nullptr);
    EXPECT_EQ(copy->GetNormalBytes(), nullptr);
    // The arrays are shared until a LOD asks to write one: it then gets its own.
    const float* colours = r.lod->VertexColors().GetData();
    // VertexColors reads without separating the arrays, so the pointers are equal here. This must
    // be checked before GetVertexColors is called on the copy, as that call gives the copy its own
    // array.
    EXPECT_EQ(copy->VertexColors().GetData(), colours);
    EXPECT_EQ(F(copy->GetVertexColors()), F(r.lod->VertexColors()));
    EXPECT_NE(copy->VertexColors().GetData(), colours);
    // The copy has let go of the shared array by now, so the original can ask for write access and
    // keep its storage.
    EXPECT_EQ(r.lod->GetVertexColors().GetData(), colours);
    EXPECT_EQ(F(copy->GetVertexCoordinates()), F(r.lod->GetVertexCoordinates()));
    EXPECT_EQ(copy->GetFieldTypeComponentMap().GetSize(), 46);
    EXPECT_EQ(copy->GetLODQuantizationParameters()[3], 4);
    EXPECT_EQ(copy->IsBytesMode(), bytesMode);
    r.lod = ZUNOJTShapeLODHandle();  // the original goes first; the copy stays whole
    EXPECT_EQ(copy->GetVertexColors().GetSize(), 6);
  }
}

// The copy another shape gets of the same segment holds its own buffers
// and mesh, equal to the original's, and outlives it.
TEST(ShapeLODCopy, CopyForAnotherShapeKeepsBuffersAndMesh) {
  Body b = FullTriStrip(10);
  for (bool bytesMode : {false, true}) {
    SCOPED_TRACE(bytesMode);
    Result r = ReadBody(jt::kTriStripSetLODGuid, b, bytesMode);
    EXPECT_TRUE(r.lod->IsChangedByOutput());
    ZUNOJTShapeLODHandle copy(r.lod->CopyForAnotherShape());
    ASSERT_NE(copy->GetMesh(), nullptr);
    // The meshes have to be different objects with equal contents. The loops below compare the
    // faces around each vertex and the attributes of each face, since equal counts alone would not
    // show a wrong connection.
    EXPECT_NE(copy->GetMesh(), r.lod->GetMesh());
    const ZUNOJTDualVFMesh& m = *r.lod->GetMesh();
    const ZUNOJTDualVFMesh& c = *copy->GetMesh();
    ASSERT_EQ(c.numVts(), m.numVts());
    ASSERT_EQ(c.numFaces(), m.numFaces());
    for (int v = 0; v < m.numVts(); ++v)
      for (int j = 0; j < m.valence(v); ++j) EXPECT_EQ(c.face(v, j), m.face(v, j));
    for (int f = 0; f < m.numFaces(); ++f) {
      EXPECT_EQ(c.attrMask(f), m.attrMask(f));
      for (int j = 0; j < m.degree(f); ++j) EXPECT_EQ(c.slotAttr(f, j), m.slotAttr(f, j));
    }
    EXPECT_EQ(c.GetFaceCount(), m.GetFaceCount());
    // In each mode one half of these comparisons works on empty data: without bytes mode the
    // buffers have size 0 and the coordinate array carries the test, in bytes mode it is the
    // reverse.
    EXPECT_EQ(FloatsOf(copy->GetVertexBytes(), copy->GetVertexBytesSize()),
              FloatsOf(r.lod->GetVertexBytes(), r.lod->GetVertexBytesSize()));
    EXPECT_EQ(FloatsOf(copy->GetNormalBytes(), copy->GetNormalBytesSize()),
              FloatsOf(r.lod->GetNormalBytes(), r.lod->GetNormalBytesSize()));
    EXPECT_EQ(F(copy->GetVertexCoordinates()), F(r.lod->GetVertexCoordinates()));
    r.lod = ZUNOJTShapeLODHandle();
    // The original is gone, so a mesh still tied to it would be invalid; the copy must still have
    // the 4 faces of the tetrahedron.
    EXPECT_EQ(copy->GetMesh()->numFaces(), 4);
  }
  // A LOD with nothing to serve is shared as it is.
  EXPECT_FALSE(ZUNOJTShapeLOD(jt::kTriStripSetLODGuid, false).IsChangedByOutput());
}
