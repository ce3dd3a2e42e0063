/*
 * Assembles JT element streams and the compressed blocks and property tables around them, byte by
 * byte. ElementStream appends each element to one writer and returns itself, so calls chain in
 * file order, with End placed after the last element. The major version decides whether an object
 * ID is written, and the length fields must follow that choice. The free functions return separate
 * byte vectors that can serve as input to one another, as CompressedData does with Compress and
 * LogicalData.
 */
#include "ElementWriter.h"

#include <cstdlib>
#include <stdexcept>

#include "Compress.h"

namespace testjt {

_GUID GuidFromText(const std::string& t) {
  if (t.size() != 36) throw std::invalid_argument("GUID text");
  auto hex = [&](size_t at, size_t n) { return std::strtoull(t.substr(at, n).c_str(), nullptr, 16); };
  _GUID g;
  // The offsets 0, 9, 14, 19 and 24 step over the hyphens of the 8-4-4-4-12 form. The last two
  // groups are read a byte at a time, so Data4 keeps the order of the text.
  g.Data1 = static_cast<uint32_t>(hex(0, 8));
  g.Data2 = static_cast<uint16_t>(hex(9, 4));
  g.Data3 = static_cast<uint16_t>(hex(14, 4));
  g.Data4[0] = static_cast<uint8_t>(hex(19, 2));
  g.Data4[1] = static_cast<uint8_t>(hex(21, 2));
  for (int i = 0; i < 6; ++i) g.Data4[2 + i] = static_cast<uint8_t>(hex(24 + 2 * i, 2));
  return g;
}

_GUID AllOnes() { return GuidFromText("ffffffff-ffff-ffff-ffff-ffffffffffff"); }

static void putGuid(ByteWriter& w, const _GUID& g) {
  w.u32(g.Data1).u16(g.Data2).u16(g.Data3);
  for (uint8_t b : g.Data4) w.u8(b);
}

ElementStream& ElementStream::Element(const _GUID& type, int objectId, const std::vector<uint8_t>& data,
                                      uint8_t baseType) {
  // GUID 16, base type 1 and, from version 9, object ID 4. The length leaves out its own four
  // bytes: 10 data bytes in version 9 store 31 and occupy 35.
  const int header = major_ >= 9 ? 21 : 17;
  w_.i32(header + static_cast<int32_t>(data.size()));  // element length
  putGuid(w_, type);                                      // object type
  w_.u8(baseType);                                        // object base type
  if (major_ >= 9) w_.i32(objectId);                      // object ID
  w_.raw(data);
  return *this;
}

ElementStream& ElementStream::Wrapped(const _GUID& type, int wrapperId, int objectId,
                                      const std::vector<uint8_t>& data) {
  const int header = major_ >= 9 ? 21 : 17;
  // The first 21 is the wrapper's GUID, unused byte and ID, which is written in every version;
  // only the inner ID depends on the version. With 10 data bytes, version 8 stores 21 + 17 + 10 =
  // 48.
  w_.i32(21 + header + static_cast<int32_t>(data.size()));  // element length
  putGuid(w_, jt::kElementWrapperGuid);                               // wrapper type
  w_.u8(0);                                                   // unused
  w_.i32(wrapperId);                                          // wrapper object ID
  putGuid(w_, type);                                          // real object type
  w_.u8(0);                                                   // object base type
  if (major_ >= 9) w_.i32(objectId);                          // object ID
  w_.raw(data);
  return *this;
}

ElementStream& ElementStream::End() {
  // Counts the GUID alone, as the marker has neither base type nor object ID.
  w_.i32(16);            // element length
  putGuid(w_, AllOnes());  // end-of-elements marker
  return *this;
}

ElementStream& ElementStream::Raw(const std::vector<uint8_t>& bytes) {
  w_.raw(bytes);
  return *this;
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& data, Codec codec) {
  switch (codec) {
    case Codec::Zlib: return ZlibCompress(data);
    case Codec::Xz: return XzCompress(data);
    case Codec::LzmaAlone: return LzmaAloneCompress(data);
  }
  // Reached only by a value outside the three enumerators.
  return {};
}

std::vector<uint8_t> LogicalData(uint32_t flag, int32_t lengthField, int8_t algorithm,
                                 const std::vector<uint8_t>& payload) {
  ByteWriter w;
  w.u32(flag);         // compression flag
  // Written as given, without comparison to the payload size, so a caller can store any length;
  // the overload below computes the matching one.
  w.i32(lengthField);  // compressed data length, algorithm byte included
  w.i8(algorithm);     // compression algorithm
  w.raw(payload);
  return w.bytes();
}

std::vector<uint8_t> LogicalData(uint32_t flag, int8_t algorithm, const std::vector<uint8_t>& payload) {
  // The extra 1 is the algorithm byte: a 10-byte payload stores 11.
  return LogicalData(flag, static_cast<int32_t>(payload.size()) + 1, algorithm, payload);
}

std::vector<uint8_t> CompressedData(const std::vector<uint8_t>& stream, Codec codec) {
  // Xz and LzmaAlone share the number 3, so only the payload tells them apart. The same number is
  // also written as the compression flag.
  const int8_t alg = codec == Codec::Zlib ? 2 : 3;
  return LogicalData(static_cast<uint32_t>(alg), alg, Compress(stream, codec));
}

std::vector<uint8_t> PropertyTable(const std::vector<PropertyTableEntry>& entries, uint16_t version) {
  ByteWriter w;
  w.u16(version);                                   // version
  w.i32(static_cast<int32_t>(entries.size()));      // element count
  for (const auto& e : entries) {
    w.i32(e.elementId);                             // element object ID
    for (auto [key, value] : e.pairs) w.i32(key).i32(value);  // key and value atom IDs
    // The zero sits where the next key would be, so a key of 0 in pairs would look like the end.
    // An element without pairs is just its ID and this zero.
    w.i32(0);                                       // end of this element's properties
  }
  return w.bytes();
}

}  // namespace testjt
