// Primitive set shape data: a small header, then either a byte block (stored
// raw or zlib-compressed) or integer parameter packets (version-1 compressed
// data packets). The host constructs the object, calls Read at the data and
// reads the fields.
//
// Layout by JT major version: from JT 9 an Int16 comes first, `value3`
// follows `value2`, and the second Int16 replaces the first as `version`;
// JT 8 has one Int16 and, for version 2 only, `value3` at the end.
//
// Ownership: the object owns `data` and `params1`..`params4` and frees them;
// copies are deep. `lossyPrimitives` holds pointers the object does not own
// (Read never fills it).
//
// Bad input: a byte block that cannot be had gives `data` null and
// `uncompressedSize` 0. A negative raw size, or a stored size beyond the bytes
// that remain, reads nothing more (reader exhausted, overrun set); a
// compressed block whose inflated size is negative or above the library's
// limit, or that does not inflate, is passed over. Nothing is allocated for
// a size the data cannot back. A packet that cannot be decoded throws
// Zk_Exception to the caller; what was read stays owned by the object.
#pragma once
#include <cstdint>

#include "JTMemory.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"

class ZUNOJTReader;
struct LossyPrimitive;

// One decoded parameter packet.
struct CompressedParams {
  ZUNOJT_MEMORY_OPERATORS
  ZUNODynamicArray<float> floatValues;  // left empty
  ZUNODynamicArray<int> intValues;
};

class ZUNOJT_EXPORT ZUNOJTPrimitiveSet {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTPrimitiveSet() = default;
  ZUNOJTPrimitiveSet(const ZUNOJTPrimitiveSet& other);
  ZUNOJTPrimitiveSet& operator=(const ZUNOJTPrimitiveSet& other);
  ~ZUNOJTPrimitiveSet();

  // Reads the data at the reader's position; nothing for a null reader.
  void Read(ZUNOJTReader* reader);
  // One packet (CDP 0, Lag1) as a new record the caller owns; null for a null
  // reader.
  CompressedParams* ReadCompressedParams(ZUNOJTReader* reader);

  int32_t value1 = 0;
  int32_t value2 = 0;  // not 0: a fourth parameter packet follows
  int32_t version = 0;
  int32_t dataKind = 0;  // 0: byte block, otherwise parameter packets
  int32_t uncompressedSize = 0;
  int32_t compressedSize = 0;  // 0 or less: the block is stored raw
  unsigned char* data = nullptr;  // uncompressedSize bytes (JTMemoryAlloc)
  int64_t reserved = 0;  // not read
  ZUNODynamicArray<LossyPrimitive*> lossyPrimitives;
  char paramFlag = 0;
  CompressedParams* params1 = nullptr;
  CompressedParams* params2 = nullptr;
  CompressedParams* params3 = nullptr;
  CompressedParams* params4 = nullptr;  // only when value2 is not 0
  ZUNODynamicArray<int> primitiveData;
  int32_t value3 = 0;

private:
  void ReadBlock(ZUNOJTReader* reader);
  void Release();
};
