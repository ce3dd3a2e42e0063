// Stateless services of the JT container.
//
// Compressed packets, quantizers, float assembly and Deering normals forward to
// the core units that hold them (JTPacketDecoding, JTQuantization,
// JTFloatAssembly, DeeringNormalCodec, CodeTextBitBuffer). Every decoding
// operation is safe on any input; a packet that cannot be decoded throws Zk_Exception
// ("Encountered problem in reading input JT file."), which the caller's
// element boundary catches. Buffers handed in are owned by the caller, who
// also states their length.
//
// Segments and elements: the segment header, the logical element header that
// says how the segment data is compressed, the inflation of that data (zlib or
// LZMA) into a memory reader, the element loops and the dispatch of each
// element by its object-type GUID.
//
// Bad input: a compressed length beyond the bytes the reader holds, an
// inflated size above GetMaxInflatedSize(), or a stream that zlib or liblzma
// reports as corrupt or truncated gives no memory reader. An element whose
// length is below its header or whose end lies past the data ends the element
// stream (no property table is read after it); every element moves the
// position forward, so the loops always end.
#pragma once
#include <cstdint>

#include "ZUNODynamicArray.h"
#include "ZUNOHashList.h"
#include "ZUNOJTCDP.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTTypes.h"

class ZUNOJTBrepData;
class ZUNOJTLSGData;
class ZUNOJTMetaData;
class ZUNOJTReader;

// Node elements met in a scene-graph segment.
struct ZUNOJTToolsProgressTrackingInfo {
  int32_t partitionCount = 0;
  int32_t partCount = 0;
};

class ZUNOJT_EXPORT ZUNOJTTools {
public:
  // Segment header at the reader's position: GUID, I32 type, I32 length.
  static void ReadSegHeader(ZUNOJTReader* reader, int& segmentType, int& segmentLength, _GUID& segmentGuid);

  // Reads the compressed element data of a segment whose header was read and
  // dispatches its elements: type 1 (scene graph: graph elements, property
  // atoms, then the property table), 2 and 18 (one B-rep or wireframe
  // element). Other types read nothing.
  static ZUNOJTToolsProgressTrackingInfo ReadData(ZUNOJTReader* reader, ZUNOJTBrepData* brep, ZUNOJTLSGData* lsg,
                                                  int segmentType);

  // With compressed true: reads the logical element header and returns a new
  // memory reader over the inflated data (the caller deletes it), or null.
  // With false: null, nothing read.
  static ZUNOJTReader* ReadEleHeaderZLIB(bool compressed, ZUNOJTReader* reader);

  // Inflate a meta-data segment's data and hand its first element, standing
  // after the element length and GUID, to the meta data object.
  static void ReadMetaData(ZUNOJTReader* reader, ZUNOJTMetaData* metaData);
  static void ReadLateLoadedPropMetaData(ZUNOJTReader* reader, ZUNOJTMetaData* metaData);

  // One element at the reader's position (no compression header), dispatched.
  // Returns its object type, or the all-ones GUID when no element was read.
  static _GUID ReadfullElement(ZUNOJTReader* reader, ZUNOJTBrepData* brep, ZUNOJTLSGData* lsg);

  // Reads or skips the data of one element whose header was read; payload is
  // the number of data bytes. Leaves the reader at the element's end, except
  // after element readers that stop where their data ends.
  static void ReadConcreteData(ZUNOJTReader* reader, _GUID& objectType, int payloadLength, ZUNOJTBrepData* brep,
                               ZUNOJTLSGData* lsg, int objectId);

  // Property proxy meta-data element: gives the value of the key "Name::" to
  // the meta data.
  static void ReadConcreteMetaData(ZUNOJTReader* reader, _GUID& objectType, ZUNOJTMetaData* metaData);

  // Compresses with zlib into a new buffer of inLength x 1.1 + 12 bytes (the
  // caller releases it with JTMemoryFree); outLength becomes the compressed
  // size. Returns zlib's code. A negative length or a failed compression gives
  // a nonzero code, out null and outLength 0.
  static int ZLIBCompression(unsigned char*& out, unsigned long& outLength, unsigned char* in, int inLength);

  // Largest inflated element data accepted (1 GiB; also bounded by the memory
  // reader's 32-bit size). Lowering it is for tests and constrained hosts.
  static uint64_t GetMaxInflatedSize();
  static void SetMaxInflatedSize(uint64_t bytes);

  // Compressed data packets, quantizers and float assembly.

  // One packet of either version: files up to major version 9 go to the
  // version-1 decoder, later ones to the version-2 reader (cdp 1 read as 3).
  // cdp 0 replaces ints, any other cdp replaces doubles. A null reader does nothing.
  static void CodecLocal(ZUNOJTReader* reader, CDP cdp, PredictorType predictor, ZUNODynamicArray<int>& ints,
                         ZUNODynamicArray<double>& doubles);
  // The version-2 half of CodecLocal, without the version test or the cdp mapping.
  static void Codec2Version2(ZUNOJTReader* reader, CDP cdp, PredictorType predictor, ZUNODynamicArray<int>& ints,
                             ZUNODynamicArray<double>& doubles);
  // As CodecLocal, the decoded ints added to a hash list (present values are not added again).
  static void CodecHash(ZUNOJTReader* reader, CDP cdp, PredictorType predictor, ZUNOHashList<int>& ints,
                        ZUNODynamicArray<double>& doubles);

  // Zero records without a reader.
  static uQdata ReadUniformQuantizerData(ZUNOJTReader* reader);
  static colorQdata ReadColorQuantizerData(ZUNOJTReader* reader);

  // Appends the dequantized codes.
  static void DecodeQuantization(const ZUNODynamicArray<int>& codes, const uQdata& quantizer,
                                 ZUNODynamicArray<float>& out);
  // Appends the low 32 bits of each quantized value.
  static void CodeQuantization(ZUNODynamicArray<unsigned int>& out, const uQdata& quantizer,
                               const ZUNODynamicArray<float>& values);
  // Appends floats with the bit pattern (exponent << 23) | mantissa, over the
  // shorter of the two arrays.
  static void AssembleExponentAndMantissae(const ZUNODynamicArray<int>& exponents,
                                           const ZUNODynamicArray<int>& mantissae, ZUNODynamicArray<float>& out);

  // Interleaved writers: item i goes to 32-bit word offset + i x stride of the
  // buffer (stride and offset are signed 8-bit counts of words). Positions that
  // fall outside the bufferBytes bytes of the buffer are skipped.
  static void DecodeQuantizationBytes(const ZUNODynamicArray<int>& codes, const uQdata& quantizer, char stride,
                                      char offset, unsigned char*& buffer, uint64_t bufferBytes);
  static void AssembleExponentAndMantissaeBytes(const ZUNODynamicArray<int>& exponents,
                                                const ZUNODynamicArray<int>& mantissae, char stride, char offset,
                                                unsigned char*& buffer, uint64_t bufferBytes);
  // Each int written unchanged (the raw bit pattern of a float).
  static void AssembleFloatBytes(const ZUNODynamicArray<int>& values, char stride, char offset,
                                 unsigned char*& buffer, uint64_t bufferBytes);

  // 32-bit words that hold a code text of length bits: (length + 31) >> 5.
  static int GetWordLengthFromCodeTextLength(int length);

  // Deering-coded normals held as four arrays: appends x, y, z of the first
  // count normals (at most the arrays' length). Arrays of unequal length
  // throw Zk_Exception before anything is written, even for a count of 0.
  static void DecodeDerring(int bitCount, int count, const ZUNODynamicArray<int>& sextants,
                            const ZUNODynamicArray<int>& octants, const ZUNODynamicArray<int>& thetas,
                            const ZUNODynamicArray<int>& psis, ZUNODynamicArray<float>& normals);
  // The same, normal k written as three floats at byte 12 k of the buffer;
  // normals that would end past bufferBytes are not written.
  static void DecodeDerringBytes(int bitCount, int count, const ZUNODynamicArray<int>& sextants,
                                 const ZUNODynamicArray<int>& octants, const ZUNODynamicArray<int>& thetas,
                                 const ZUNODynamicArray<int>& psis, unsigned char*& buffer, uint64_t bufferBytes);
};
