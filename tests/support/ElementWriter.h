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
#include "ZUNOJTTypes.h"

namespace testjt {

// "10dd103e-2ac8-11d1-9b6b-0080c7bb5997" (the usual text form).
_GUID GuidFromText(const std::string& text);
_GUID AllOnes();

// Object types of the format.
namespace guids {
inline const _GUID kWrapper = GuidFromText("96603dd3-5a0f-40f5-97cb-1e9647cbd37e");
inline const _GUID kPartitionNode = GuidFromText("10dd103e-2ac8-11d1-9b6b-0080c7bb5997");
inline const _GUID kPartNode = GuidFromText("ce357244-38fb-11d1-a506-006097bdc6e1");
inline const _GUID kGroupNode = GuidFromText("10dd101b-2ac8-11d1-9b6b-0080c7bb5997");
inline const _GUID kInstanceNode = GuidFromText("10dd102a-2ac8-11d1-9b6b-0080c7bb5997");
inline const _GUID kMetaDataNode = GuidFromText("ce357245-38fb-11d1-a506-006097bdc6e1");
inline const _GUID kRangeLODNode = GuidFromText("10dd104c-2ac8-11d1-9b6b-0080c7bb5997");
inline const _GUID kSwitchNode = GuidFromText("10dd10f3-2ac8-11d1-9b6b-0080c7bb5997");
inline const _GUID kVertexShapeNode = GuidFromText("10dd107f-2ac8-11d1-9b6b-0080c7bb5997");
inline const _GUID kPolylineSetShapeNode = GuidFromText("10dd1046-2ac8-11d1-9b6b-0080c7bb5997");
inline const _GUID kTriStripSetShapeNode = GuidFromText("10dd1077-2ac8-11d1-9b6b-0080c7bb5997");
inline const _GUID kFloatAtom = GuidFromText("10dd1019-2ac8-11d1-9b6b-0080c7bb5997");
inline const _GUID kIntegerAtom = GuidFromText("10dd102b-2ac8-11d1-9b6b-0080c7bb5997");
inline const _GUID kStringAtom = GuidFromText("10dd106e-2ac8-11d1-9b6b-0080c7bb5997");
inline const _GUID kObjectReferenceAtom = GuidFromText("10dd1004-2ac8-11d1-9b6b-0080c7bb5997");
inline const _GUID kDateAtom = GuidFromText("ce357246-38fb-11d1-a506-006097bdc6e1");
inline const _GUID kLateLoadedAtom = GuidFromText("e0b05be5-fbbd-11d1-a3a7-00aa00d10954");
inline const _GUID kTransformAttribute = GuidFromText("10dd1083-2ac8-11d1-9b6b-0080c7bb5997");
inline const _GUID kLineStyleAttribute = GuidFromText("10dd10c4-2ac8-11d1-9b6b-0080c7bb5997");
inline const _GUID kMaterialAttribute = GuidFromText("10dd1030-2ac8-11d1-9b6b-0080c7bb5997");
inline const _GUID kTextureImageAttribute = GuidFromText("10dd1073-2ac8-11d1-9b6b-0080c7bb5997");
inline const _GUID kPaletteMapAttribute = GuidFromText("10dd1106-2ac8-11d1-9b6b-0080c7bb5997");
inline const _GUID kBrepElement = GuidFromText("873a70c0-2ac8-11d1-9b6b-0080c7bb5997");
inline const _GUID kWireframeElement = GuidFromText("873a70d0-2ac8-11d1-9b6b-0080c7bb5997");
inline const _GUID kPMIManagerMetaData = GuidFromText("ce357249-38fb-11d1-a506-006097bdc6e1");
inline const _GUID kPropertyProxyMetaData = GuidFromText("ce357247-38fb-11d1-a506-006097bdc6e1");
inline const _GUID kLODNode = GuidFromText("10dd102c-2ac8-11d1-9b6b-0080c7bb5997");  // not dispatched
}  // namespace guids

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
