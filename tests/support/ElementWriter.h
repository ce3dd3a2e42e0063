// Test-side writer of element streams and of the compressed segment data that
// carries them.
//
// Element layout (after decompression): I32 length of what follows, GUID
// object type, U8 base type, I32 object ID (JT 9 and later), element data.
// JT 8 elements carry their object ID in their own data, which the caller
// writes. The end marker is a length and the all-ones GUID.
//
// Logical element header: compression flag (32 bits), I32 length of the
// compressed data plus one, the algorithm byte, then the compressed data.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ByteWriter.h"
#include "JTFormatConstants.h"  // the object types (jt::k...Guid)
#include "ZUNOJTTypes.h"

namespace testjt {

// "10dd103e-2ac8-11d1-9b6b-0080c7bb5997" (the usual text form).
_GUID GuidFromText(const std::string& text);
_GUID AllOnes();

class ElementStream {
public:
  explicit ElementStream(int major) : major_(major) {}

  // An element with its header; data is everything after the header.
  ElementStream& Element(const _GUID& type, int objectId, const std::vector<uint8_t>& data, uint8_t baseType = 0);
  // The wrapper around an element: wrapper GUID, U8, I32 wrapper ID, real type.
  ElementStream& Wrapped(const _GUID& type, int wrapperId, int objectId, const std::vector<uint8_t>& data);
  ElementStream& End();
  // Bytes as they stand (hostile headers, the property table).
  ElementStream& Raw(const std::vector<uint8_t>& bytes);

  int Major() const { return major_; }
  size_t size() const { return w_.size(); }
  const std::vector<uint8_t>& bytes() const { return w_.bytes(); }

private:
  int major_;
  ByteWriter w_;
};

enum class Codec { Zlib, Xz, LzmaAlone };

std::vector<uint8_t> Compress(const std::vector<uint8_t>& data, Codec codec);

// Logical element header followed by the given (already compressed) bytes.
// The length field is payload size + 1 unless given.
std::vector<uint8_t> LogicalData(uint32_t flag, int8_t algorithm, const std::vector<uint8_t>& payload);
std::vector<uint8_t> LogicalData(uint32_t flag, int32_t lengthField, int8_t algorithm,
                                 const std::vector<uint8_t>& payload);
// Flag and algorithm 2 (zlib) or 3 (xz or .lzma), the stream compressed.
std::vector<uint8_t> CompressedData(const std::vector<uint8_t>& stream, Codec codec);

// Property table: U16 version, I32 element count, per element its ID, then
// (key, value) atom ID pairs and a 0.
struct PropertyTableEntry {
  int elementId;
  std::vector<std::pair<int, int>> pairs;
};
std::vector<uint8_t> PropertyTable(const std::vector<PropertyTableEntry>& entries, uint16_t version = 1);

}  // namespace testjt
