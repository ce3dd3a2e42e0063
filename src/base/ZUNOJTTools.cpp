/*
 * Unpacks the compressed body of a JT segment and routes the elements in it to the B-rep,
 * scene-graph or metadata object that reads them. ReadData inflates the body into a memory reader,
 * then ReadElement parses one element header at a time and DispatchElement picks the reading
 * method by type GUID. A scene-graph body is consumed in strict order: graph elements, property
 * atoms, property table. The size limit for inflated data is one value shared by the whole
 * program. The methods at the end pass their arguments on to the jt decoding functions.
 */
#include "ZUNOJTTools.h"

#include <memory>

#include "CodeTextBitBuffer.h"
#include "DeeringNormalCodec.h"
#include "JTFloatAssembly.h"
#include "JTElementBoundary.h"
#include "JTFormatConstants.h"
#include "JTMemory.h"
#include "JTPacketDecoding.h"
#include "JTQuantization.h"
#include "PLOR7ZipIntf.h"
#include "PLORzlibIntf.h"
#include "ZUNOJTBrepData.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTSegment.h"
#include "ZUNOException.h"
#include "ZUNOString.h"

namespace {

// Scene-graph elements read by the container. Node readers take the type and
// the object ID, atom and attribute readers the object ID, the transform also
// the payload length. The date atom, texture image and palette map readers
// may stop short of their element's end; the dispatch moves on to it.
enum class Reader { Node, Atom, Transform };
// The member pointer that matches kind must be set, because DispatchElement calls it without a
// null test. Transform rows use neither pointer, since ReadTransformData is called by name.
struct DispatchRow {
  _GUID type;
  Reader kind;
  bool toEnd;
  void (ZUNOJTLSGData::*node)(ZUNOJTReader*, _GUID, int);
  void (ZUNOJTLSGData::*atom)(ZUNOJTReader*, int);
};
// Searched from the top, and the first row with the element's type wins. A type without a row is
// skipped.
const DispatchRow kDispatch[] = {
    {jt::kPartitionNodeGuid, Reader::Node, false, &ZUNOJTLSGData::ReadPartitionNodeData, nullptr},
    {jt::kPartNodeGuid, Reader::Node, false, &ZUNOJTLSGData::ReadPartNodeData, nullptr},
    {jt::kVertexShapeNodeGuid, Reader::Node, false, &ZUNOJTLSGData::ReadVertexShapeNodeData, nullptr},
    {jt::kPolylineSetShapeNodeGuid, Reader::Node, false, &ZUNOJTLSGData::ReadPolyLineNodeData, nullptr},
    {jt::kRangeLODNodeGuid, Reader::Node, false, &ZUNOJTLSGData::ReadRangeLODNodeData, nullptr},
    {jt::kTriStripSetShapeNodeGuid, Reader::Node, false, &ZUNOJTLSGData::ReadTripSetNodeData, nullptr},
    {jt::kMetaDataNodeGuid, Reader::Node, false, &ZUNOJTLSGData::ReadMetaNodeData, nullptr},
    {jt::kInstanceNodeGuid, Reader::Node, false, &ZUNOJTLSGData::ReadInstanceNodeData, nullptr},
    {jt::kGroupNodeGuid, Reader::Node, false, &ZUNOJTLSGData::ReadGroupNodeData, nullptr},
    {jt::kFloatAtomGuid, Reader::Atom, false, nullptr, &ZUNOJTLSGData::ReadFloatPropertyData},
    {jt::kIntegerAtomGuid, Reader::Atom, false, nullptr, &ZUNOJTLSGData::ReadIntegerPropertyData},
    {jt::kStringAtomGuid, Reader::Atom, false, nullptr, &ZUNOJTLSGData::ReadStringPropertyData},
    {jt::kObjectReferenceAtomGuid, Reader::Atom, false, nullptr, &ZUNOJTLSGData::ReadObjectReferencePropertyData},
    {jt::kDateAtomGuid, Reader::Atom, true, nullptr, &ZUNOJTLSGData::ReadDatePropertyData},
    {jt::kLateLoadedAtomGuid, Reader::Atom, false, nullptr, &ZUNOJTLSGData::ReadLateLoadedPropertyData},
    {jt::kTransformAttributeGuid, Reader::Transform, false, nullptr, nullptr},
    {jt::kLineStyleAttributeGuid, Reader::Atom, false, nullptr, &ZUNOJTLSGData::ReadLineStyleData},
    {jt::kMaterialAttributeGuid, Reader::Atom, false, nullptr, &ZUNOJTLSGData::ReadMaterialData},
    {jt::kTextureImageAttributeGuid, Reader::Atom, true, nullptr, &ZUNOJTLSGData::ReadTextureImageData},
    {jt::kPaletteMapAttributeGuid, Reader::Atom, true, nullptr, &ZUNOJTLSGData::ReadPaletteMapData},
    {jt::kSwitchNodeGuid, Reader::Node, false, &ZUNOJTLSGData::ReadSwitchNodeData, nullptr},
};

constexpr int kFlagZlib = 2;
constexpr int kFlagLZMA = 3;

// Read through GetMaxInflatedSize by both inflaters, so a change applies to the next segment
// unpacked.
uint64_t g_maxInflated = PLOR7ZiplibIntf::kMaxOutput;

ZUNOString TextOf(const MbString& s) {
  // A negative count gives an empty string, and the units are narrowed to 16 bits.
  std::u16string units(static_cast<size_t>(s.count > 0 ? s.count : 0), u'\0');
  for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(s.units[i]);
  return ZUNOString(units);
}

bool IsAllOnes(const _GUID& g) { return g == ZUNOJTSegment::AllOnesGuid(); }

// zlib output is sized before inflating. The first buffer takes ratios up to
// 100:1 in one pass (typical scene-graph data is far below); a denser stream
// is retried with four times the room until the limit.
constexpr uint64_t kFirstZlibRatio = 100;
constexpr uint64_t kZlibGrowth = 4;
// Keeps tiny inputs from starting too small: 10 bytes would get 1000 by the ratio, but get 4096.
constexpr uint64_t kMinZlibCapacity = 4096;

// Inflates into a buffer from JTMemoryAlloc that the caller must free, or returns null. An input
// of 1000 bytes is tried with 100000 bytes of room, then 400000, then 1600000, as far as the limit
// allows. Each try starts over from the beginning of the input.
unsigned char* InflateZlib(const unsigned char* in, int inLength, int& outLength) {
  const uint64_t limit = ZUNOJTTools::GetMaxInflatedSize();
  uint64_t capacity = static_cast<uint64_t>(inLength) * kFirstZlibRatio;
  if (capacity < kMinZlibCapacity) capacity = kMinZlibCapacity;
  if (capacity > limit) capacity = limit;
  for (;;) {
    auto* out = static_cast<unsigned char*>(JTMemoryAlloc(capacity));
    // Goes in as the room available and comes back as the bytes written.
    unsigned long produced = static_cast<unsigned long>(capacity);
    int rc = uncompressJT80(out, &produced, in, static_cast<unsigned long>(inLength));
    if (rc == 0 && produced <= capacity) {
      outLength = static_cast<int>(produced);
      return out;
    }
    JTMemoryFree(out);
    // The code -5 is zlib's Z_BUF_ERROR, the one result for which more room can help.
    if (rc != -5 || capacity >= limit) return nullptr;  // corrupt, truncated, or above the limit
    // Dividing the limit avoids overflow in the product and makes the last try use exactly the
    // limit.
    capacity = capacity > limit / kZlibGrowth ? limit : capacity * kZlibGrowth;
  }
}

unsigned char* InflateLZMA(const unsigned char* in, int inLength, int& outLength) {
  unsigned char* out = nullptr;
  unsigned long produced = 0;
  // Passing JTMemoryAlloc lets the output be released with JTMemoryFree, as in the zlib case.
  int rc = PLOR7ZiplibIntf::UncompressUsing7ZToBuffer(in, static_cast<unsigned long>(inLength), 1, &out, &produced,
                                                      ZUNOJTTools::GetMaxInflatedSize(), JTMemoryAlloc);
  if (rc != 0 || !out) {
    JTMemoryFree(out);
    return nullptr;
  }
  outLength = static_cast<int>(produced);
  return out;
}

// Logical element header and inflation; null when no memory reader is made.
std::unique_ptr<ZUNOJTReader> ReadCompressedData(ZUNOJTReader* reader) {
  if (!reader) return nullptr;
  const int major = reader->GetMajorVersion();
  const int minor = reader->GetMinorVersion();
  const int64_t flag = major < 9 ? static_cast<int64_t>(reader->ReadUInt32()) : reader->ReadInt32();
  // The stored length includes the algorithm byte read next, so a value of 101 means 100 bytes of
  // packed data. The subtraction is done in 64 bits, so the smallest int cannot overflow.
  const int64_t dataLength = static_cast<int64_t>(reader->ReadInt32()) - 1;
  if (dataLength < 1) return nullptr;
  const int algorithm = static_cast<signed char>(reader->ReadChar());
  // The flag and the algorithm byte must name the same method; a mixed pair is refused.
  const bool zlib = flag == kFlagZlib && algorithm == kFlagZlib;
  const bool lzma = flag == kFlagLZMA && algorithm == kFlagLZMA;
  if (!zlib && !lzma) return nullptr;
  // Bounded by what the reader holds, not by the declared segment length:
  // one writer declares its scene-graph segment one byte short of its data.
  if (reader->HasOverrun() || static_cast<uint64_t>(dataLength) > reader->GetRemaining()) return nullptr;

  unsigned char* input = reader->ReadBytes(static_cast<int>(dataLength));
  if (!input) return nullptr;
  int produced = 0;
  unsigned char* output = nullptr;
  // Allocation inside the inflaters may throw, and the input buffer has to be released on that
  // path as well.
  try {
    output = zlib ? InflateZlib(input, static_cast<int>(dataLength), produced)
                  : InflateLZMA(input, static_cast<int>(dataLength), produced);
  } catch (...) {
    JTMemoryFree(input);
    throw;
  }
  JTMemoryFree(input);
  if (!output) return nullptr;
  // The buffer is handed to the memory reader, and the file's version goes with it because element
  // headers are parsed by version.
  return std::make_unique<ZUNOJTReaderMemory>(output, produced, major, minor);
}

// Reads or skips one element's data and compares where its reader stopped
// with the element's end (see JTElementBoundary.h); then moves on to that end
// after the readers that may stop short, as before.
void DispatchElement(ZUNOJTReader* reader, const _GUID& objectType, int payloadLength, ZUNOJTBrepData* brep,
                     ZUNOJTLSGData* lsg, int objectId, int segmentType) {
  if (!reader) return;
  // The element's end, never behind the data start nor past the data end.
  const uint64_t payload = payloadLength > 0 ? static_cast<uint64_t>(payloadLength) : 0;
  const uint64_t remaining = reader->GetRemaining();
  const uint64_t start = reader->Tell();
  // With 300 bytes remaining, a payload of 500 is cut to 300.
  const uint64_t end = start + (payload < remaining ? payload : remaining);
  // Has to run before the seek to end, or the recorded position would be the end itself and not
  // the place where the element's reader stopped.
  auto noteEnd = [&] { jt::NoteElementEnd({segmentType, start, end, reader->Tell()}); };

  // With no B-rep object, these two types fall through to the scene-graph table and are skipped if
  // nothing matches there.
  if (brep) {
    if (objectType == jt::kBrepElementGuid) {
      brep->Read(reader);
      noteEnd();
      reader->Seek(end);
      return;
    }
    if (objectType == jt::kWireframeElementGuid) {
      brep->ReadFreeCurve(reader);
      noteEnd();
      reader->Seek(end);
      return;
    }
  }
  if (lsg) {
    for (const DispatchRow& row : kDispatch) {
      if (row.type != objectType) continue;
      switch (row.kind) {
        case Reader::Node: (lsg->*row.node)(reader, objectType, objectId); break;
        case Reader::Atom: (lsg->*row.atom)(reader, objectId); break;
        case Reader::Transform: lsg->ReadTransformData(reader, objectId, static_cast<int>(payload)); break;
      }
      noteEnd();
      // For the other rows the stream stays where the reading method left it, so those methods
      // must consume their element exactly.
      if (row.toEnd) reader->Seek(end);
      return;
    }
  }
  // Unknown types, or types whose target object is null, are stepped over by length.
  reader->Seek(end);
}

// Malformed: a length below the header or an end past the data. Nothing
// after such an element can be located, so it ends the whole stream.
enum class Step { Element, End, Malformed };

// One element: header, unwrapping, then the dispatch.
Step ReadElement(ZUNOJTReader* r, ZUNOJTBrepData* brep, ZUNOJTLSGData* lsg, _GUID& type, int segmentType) {
  // Stays all ones for End and Malformed, so callers do not see the type of an element that was
  // not dispatched.
  type = ZUNOJTSegment::AllOnesGuid();
  if (r->GetRemaining() == 0) return Step::End;
  const uint64_t start = r->Tell();
  const int64_t declared = r->ReadInt32();
  int64_t length = declared;
  _GUID t = r->ReadGuid();
  int objectId = -1;
  // A wrapper puts a byte, an object ID and the real type in front of the element. The declared
  // length covers these too, so their size is taken off before the payload is worked out.
  if (t == jt::kElementWrapperGuid) {
    r->ReadByte();
    objectId = r->ReadInt32();
    t = r->ReadGuid();
    length -= jt::kElementWrapperSize;
  }
  // Nothing behind the end marker's GUID is consumed, so the second loop in ReadData starts right
  // at the first property atom.
  if (IsAllOnes(t)) return Step::End;
  r->ReadByte();  // object base type
  int64_t headerSize = jt::kElementHeaderSize;
  // From version 9 on the header carries the object ID, which replaces one from a wrapper. Before
  // that, an element without a wrapper keeps -1.
  if (r->GetMajorVersion() >= 9) {
    objectId = r->ReadInt32();
    headerSize = jt::kElementHeaderSizeWithId;
  }
  // Without this test a short length would give a negative payload below.
  if (r->HasOverrun() || length < headerSize) return Step::Malformed;
  // The length does not count its own four bytes: an element at 100 with a declared length of 50
  // ends at 154. The declared value is used because a wrapper is part of that extent.
  const uint64_t end = start + 4 + static_cast<uint64_t>(declared);
  if (end > r->Tell() + r->GetRemaining()) return Step::Malformed;
  type = t;
  DispatchElement(r, t, static_cast<int>(length - headerSize), brep, lsg, objectId, segmentType);
  return Step::Element;
}

}  // namespace

uint64_t ZUNOJTTools::GetMaxInflatedSize() { return g_maxInflated; }

void ZUNOJTTools::SetMaxInflatedSize(uint64_t bytes) {
  // Zero restores the built-in maximum, and larger values are cut down to it.
  g_maxInflated = bytes == 0 || bytes > PLOR7ZiplibIntf::kMaxOutput ? PLOR7ZiplibIntf::kMaxOutput : bytes;
}

void ZUNOJTTools::ReadSegHeader(ZUNOJTReader* reader, int& segmentType, int& segmentLength, _GUID& segmentGuid) {
  // A null reader leaves the three outputs as the caller set them.
  if (!reader) return;
  segmentGuid = reader->ReadGuid();
  segmentType = reader->ReadInt32();
  segmentLength = reader->ReadInt32();
}

ZUNOJTToolsProgressTrackingInfo ZUNOJTTools::ReadData(ZUNOJTReader* reader, ZUNOJTBrepData* brep,
                                                      ZUNOJTLSGData* lsg, int segmentType) {
  ZUNOJTToolsProgressTrackingInfo info;
  if (!reader) return info;
  // For these segment types one element is read, and the counts in info stay at their initial
  // values.
  if (segmentType == jt::kSegmentJTBrep || segmentType == jt::kSegmentWireframe) {
    std::unique_ptr<ZUNOJTReader> mem = ReadCompressedData(reader);
    _GUID type;
    if (mem) ReadElement(mem.get(), brep, lsg, type, segmentType);
    return info;
  }
  if (segmentType != jt::kSegmentLSG) return info;

  std::unique_ptr<ZUNOJTReader> mem = ReadCompressedData(reader);
  if (mem) {
    _GUID type;
    Step step;
    // Only this first loop counts partitions and parts; the atoms read by the next loop do not
    // touch info.
    while ((step = ReadElement(mem.get(), brep, lsg, type, segmentType)) == Step::Element) {
      if (type == jt::kPartitionNodeGuid) ++info.partitionCount;
      else if (type == jt::kPartNodeGuid) ++info.partCount;
    }
    // Graph elements, then property atoms, each loop up to its end marker.
    if (step == Step::End) {
      while ((step = ReadElement(mem.get(), brep, lsg, type, segmentType)) == Step::Element) {
      }
    }
    // What follows a malformed element is not a property table.
    if (step == Step::Malformed) mem.reset();
  }
  // Reached even if inflation failed, so ReadPropertyTableData has to accept a null reader.
  // Otherwise it carries on in the same stream, right after the atoms' end marker.
  if (lsg) lsg->ReadPropertyTableData(mem.get());
  return info;
}

ZUNOJTReader* ZUNOJTTools::ReadEleHeaderZLIB(bool compressed, ZUNOJTReader* reader) {
  // Uncompressed data gives null with the reader left where it was. Otherwise the caller owns the
  // returned reader and must delete it.
  if (!compressed) return nullptr;
  return ReadCompressedData(reader).release();
}

namespace {
// Shared start of the two metadata entry points: it inflates the body, reads the first element's
// length and type, and leaves the rest of that element's header to the callback. Elements after
// the first are not read.
template <typename Read>
void ReadFirstMetaElement(ZUNOJTReader* reader, ZUNOJTMetaData* metaData, Read read) {
  if (!reader) return;
  std::unique_ptr<ZUNOJTReader> mem = ReadCompressedData(reader);
  if (!mem) return;
  mem->ReadInt32();  // element length
  _GUID type = mem->ReadGuid();
  if (metaData) read(metaData, mem.get(), type);
}
}  // namespace

void ZUNOJTTools::ReadMetaData(ZUNOJTReader* reader, ZUNOJTMetaData* metaData) {
  ReadFirstMetaElement(reader, metaData,
                       [](ZUNOJTMetaData* m, ZUNOJTReader* r, _GUID& t) { m->ReadConcreteMetaData(r, t); });
}

// Differs from ReadMetaData only in the method that receives the element.
void ZUNOJTTools::ReadLateLoadedPropMetaData(ZUNOJTReader* reader, ZUNOJTMetaData* metaData) {
  ReadFirstMetaElement(reader, metaData, [](ZUNOJTMetaData* m, ZUNOJTReader* r, _GUID& t) {
    m->ReadConcreteUserPropertyMetaData(r, t);
  });
}

// Reads one element directly from the given reader, without inflating anything. A result of all
// ones means a null reader, the end of the stream or a malformed element.
_GUID ZUNOJTTools::ReadfullElement(ZUNOJTReader* reader, ZUNOJTBrepData* brep, ZUNOJTLSGData* lsg) {
  _GUID type = ZUNOJTSegment::AllOnesGuid();
  if (!reader) return type;
  ReadElement(reader, brep, lsg, type, -1);
  return type;
}

void ZUNOJTTools::ReadConcreteData(ZUNOJTReader* reader, _GUID& objectType, int payloadLength, ZUNOJTBrepData* brep,
                                   ZUNOJTLSGData* lsg, int objectId) {
  // payloadLength counts from the reader's current position, so the element header must already be
  // consumed. The -1 stands in for the segment type, which is not known here.
  DispatchElement(reader, objectType, payloadLength, brep, lsg, objectId, -1);
}

// Walks a list of key and value pairs and keeps just the string stored under the Name key. The
// other values are read merely to reach the next key.
void ZUNOJTTools::ReadConcreteMetaData(ZUNOJTReader* reader, _GUID& objectType, ZUNOJTMetaData* metaData) {
  if (!reader || objectType != jt::kPropertyProxyMetaDataGuid) return;
  static const ZUNOString kSubNode("SUBNODE");
  static const ZUNOString kNameKey("Name::");
  std::unique_ptr<MbString> key(reader->ReadMbString());
  if (!key) return;
  // The list ends at a null or empty key, or at the SUBNODE key.
  while (key && key->count > 0) {
    const ZUNOString keyText = TextOf(*key);
    if (keyText == kSubNode) break;
    // This byte gives the value's type and so its size: a string for 1, four bytes for 2 and 3,
    // and six 16-bit numbers, 12 bytes, for 4. Other codes consume no value.
    switch (reader->ReadChar()) {
      case 1: {
        std::unique_ptr<MbString> value(reader->ReadMbString());
        if (value && keyText == kNameKey && metaData)
          metaData->SetName(TextOf(*value));
        break;
      }
      case 2:
        reader->ReadInt32();
        break;
      case 3:
        reader->ReadSingle();
        break;
      case 4:
        for (int i = 0; i < 6; ++i) reader->ReadInt16();
        break;
      default:
        break;
    }
    key.reset(reader->ReadMbString());
  }
  // One more string is consumed after the list and thrown away.
  delete reader->ReadMbString();
}

// Compresses into a new buffer and returns the zlib result code, where 0 is success. On success
// the caller owns out and must release it with JTMemoryFree; on failure out is null and outLength
// is 0.
int ZUNOJTTools::ZLIBCompression(unsigned char*& out, unsigned long& outLength, unsigned char* in, int inLength) {
  constexpr int kStreamError = -2;
  out = nullptr;
  outLength = 0;
  // Empty input is accepted, even with a null pointer; a negative length is not.
  if (inLength < 0 || (!in && inLength > 0)) return kStreamError;
  // Leaves a tenth plus 12 bytes for data that does not shrink: 1000 bytes get room for 1112.
  unsigned long capacity = static_cast<unsigned long>(inLength * 1.1 + 12.0);
  out = static_cast<unsigned char*>(JTMemoryAlloc(capacity));
  outLength = capacity;
  int rc = CompressUsingZlib(out, &outLength, in, static_cast<unsigned long>(inLength));
  if (rc != 0) {
    JTMemoryFree(out);
    out = nullptr;
    outLength = 0;
  }
  return rc;
}

// Compressed data packets, quantizers, float assembly and Deering normals
// live in the core units; these are their names in the element readers.

void ZUNOJTTools::CodecLocal(ZUNOJTReader* reader, CDP cdp, PredictorType predictor, ZUNODynamicArray<int>& ints,
                             ZUNODynamicArray<double>& doubles) {
  jt::DecodePacket(reader, cdp, predictor, ints, doubles);
}

void ZUNOJTTools::Codec2Version2(ZUNOJTReader* reader, CDP cdp, PredictorType predictor,
                                 ZUNODynamicArray<int>& ints, ZUNODynamicArray<double>& doubles) {
  jt::DecodePacketVersion2(reader, cdp, predictor, ints, doubles);
}

// Takes the same packet arguments as CodecLocal, but the integers go into a hash list instead of
// an array.
void ZUNOJTTools::CodecHash(ZUNOJTReader* reader, CDP cdp, PredictorType predictor, ZUNOHashList<int>& ints,
                            ZUNODynamicArray<double>& doubles) {
  jt::DecodePacketIntoHashList(reader, cdp, predictor, ints, doubles);
}

uQdata ZUNOJTTools::ReadUniformQuantizerData(ZUNOJTReader* reader) { return jt::ReadUniformQuantizer(reader); }

colorQdata ZUNOJTTools::ReadColorQuantizerData(ZUNOJTReader* reader) { return jt::ReadColorQuantizer(reader); }

void ZUNOJTTools::DecodeQuantization(const ZUNODynamicArray<int>& codes, const uQdata& quantizer,
                                     ZUNODynamicArray<float>& out) {
  jt::Dequantize(codes, quantizer, out);
}

// The output comes first here and last in DecodeQuantization, so the arguments cannot simply be
// carried over from one call to the other.
void ZUNOJTTools::CodeQuantization(ZUNODynamicArray<unsigned int>& out, const uQdata& quantizer,
                                   const ZUNODynamicArray<float>& values) {
  jt::Quantize(out, quantizer, values);
}

void ZUNOJTTools::AssembleExponentAndMantissae(const ZUNODynamicArray<int>& exponents,
                                               const ZUNODynamicArray<int>& mantissae,
                                               ZUNODynamicArray<float>& out) {
  jt::AssembleFloats(exponents, mantissae, out);
}

// stride and offset are plain char, so where char is signed they cannot go above 127.
void ZUNOJTTools::DecodeQuantizationBytes(const ZUNODynamicArray<int>& codes, const uQdata& quantizer,
                                          char stride, char offset, unsigned char*& buffer,
                                          uint64_t bufferBytes) {
  jt::DequantizeInterleaved(codes, quantizer, stride, offset, buffer, bufferBytes);
}

void ZUNOJTTools::AssembleExponentAndMantissaeBytes(const ZUNODynamicArray<int>& exponents,
                                                    const ZUNODynamicArray<int>& mantissae, char stride,
                                                    char offset, unsigned char*& buffer, uint64_t bufferBytes) {
  jt::AssembleFloatsInterleaved(exponents, mantissae, stride, offset, buffer, bufferBytes);
}

void ZUNOJTTools::AssembleFloatBytes(const ZUNODynamicArray<int>& values, char stride, char offset,
                                     unsigned char*& buffer, uint64_t bufferBytes) {
  jt::CopyFloatBitsInterleaved(values, stride, offset, buffer, bufferBytes);
}

int ZUNOJTTools::GetWordLengthFromCodeTextLength(int length) { return jt::CodeTextWordCount(length); }

void ZUNOJTTools::DecodeDerring(int bitCount, int count, const ZUNODynamicArray<int>& sextants,
                                const ZUNODynamicArray<int>& octants, const ZUNODynamicArray<int>& thetas,
                                const ZUNODynamicArray<int>& psis, ZUNODynamicArray<float>& normals) {
  jt::DecodeDeeringNormals(bitCount, count, sextants, octants, thetas, psis, normals);
}

// Takes the same codes as DecodeDerring, but passes on a byte buffer with its size instead of a
// float array.
void ZUNOJTTools::DecodeDerringBytes(int bitCount, int count, const ZUNODynamicArray<int>& sextants,
                                     const ZUNODynamicArray<int>& octants, const ZUNODynamicArray<int>& thetas,
                                     const ZUNODynamicArray<int>& psis, unsigned char*& buffer,
                                     uint64_t bufferBytes) {
  jt::DecodeDeeringNormalsToBytes(bitCount, count, sextants, octants, thetas, psis, buffer, bufferBytes);
}
