/*
 * Reads a primitive set from the stream and owns the heap blocks that hold it. Read takes the
 * header fields, whose layout depends on the major version, and then follows dataKind: 0 leads to
 * ReadBlock, which fills data with raw or inflated bytes, and other values fill the params records
 * and primitiveData through the CDP decoder. Release frees the blocks of both forms and is shared
 * by Read, assignment, the destructor and a failed copy. Copies are deep, so no two sets share a
 * block.
 */
#include "ZUNOJTPrimitiveSet.h"

#include <cstring>
#include <memory>
#include <utility>

#include "PLORzlibIntf.h"
#include "ZUNOJTCDP.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTTools.h"

namespace {

// A deflate match copies at most 258 bytes and costs at least two bits (a
// length and a distance code), so n stored bytes never inflate beyond 1032 n:
// the output block needs no more room, whatever size the data declare.
constexpr uint64_t kMaxDeflateRatio = 1032;

CompressedParams* CopyParams(const CompressedParams* p) { return p ? new CompressedParams(*p) : nullptr; }

// A copy of size bytes with a terminating 0 (a raw block carries one).
unsigned char* CopyBlock(const unsigned char* block, int32_t size) {
  // A null block stays null, while a size of zero or less still gives a one-byte block holding the
  // terminator. A size of 5 allocates 6 bytes.
  if (!block) return nullptr;
  const uint64_t n = size > 0 ? static_cast<uint64_t>(size) : 0;
  auto* out = static_cast<unsigned char*>(JTMemoryAlloc(n + 1));
  if (n > 0) std::memcpy(out, block, n);
  out[n] = 0;
  return out;
}

}  // namespace

ZUNOJTPrimitiveSet::ZUNOJTPrimitiveSet(const ZUNOJTPrimitiveSet& other)
    : value1(other.value1),
      value2(other.value2),
      version(other.version),
      dataKind(other.dataKind),
      uncompressedSize(other.uncompressedSize),
      compressedSize(other.compressedSize),
      reserved(other.reserved),
      lossyPrimitives(other.lossyPrimitives),
      paramFlag(other.paramFlag),
      primitiveData(other.primitiveData),
      value3(other.value3) {
  // The destructor does not run for an object whose constructor throws, so the blocks copied so
  // far have to be released here.
  try {
    data = CopyBlock(other.data, other.uncompressedSize);
    params1 = CopyParams(other.params1);
    params2 = CopyParams(other.params2);
    params3 = CopyParams(other.params3);
    params4 = CopyParams(other.params4);
  } catch (...) {
    Release();
    throw;
  }
}

ZUNOJTPrimitiveSet& ZUNOJTPrimitiveSet::operator=(const ZUNOJTPrimitiveSet& other) {
  if (this == &other) return *this;
  // The copy is made before Release, so if it throws this object still holds its old blocks.
  ZUNOJTPrimitiveSet copy(other);
  Release();
  value1 = copy.value1;
  value2 = copy.value2;
  version = copy.version;
  dataKind = copy.dataKind;
  uncompressedSize = copy.uncompressedSize;
  compressedSize = copy.compressedSize;
  reserved = copy.reserved;
  lossyPrimitives = copy.lossyPrimitives;
  paramFlag = copy.paramFlag;
  primitiveData = copy.primitiveData;
  value3 = copy.value3;
  // The copy's blocks move over; it is left owning nothing.
  std::swap(data, copy.data);
  std::swap(params1, copy.params1);
  std::swap(params2, copy.params2);
  std::swap(params3, copy.params3);
  std::swap(params4, copy.params4);
  return *this;
}

ZUNOJTPrimitiveSet::~ZUNOJTPrimitiveSet() { Release(); }

// Each pointer is set back to null after it is freed, so calling Release again, or destroying the
// set afterwards, frees nothing twice.
void ZUNOJTPrimitiveSet::Release() {
  JTMemoryFree(data);
  data = nullptr;
  for (CompressedParams** p : {&params1, &params2, &params3, &params4}) {
    delete *p;
    *p = nullptr;
  }
}

CompressedParams* ZUNOJTPrimitiveSet::ReadCompressedParams(ZUNOJTReader* reader) {
  if (!reader) return nullptr;
  // The smart pointer frees the record if decoding throws; on success the caller takes ownership.
  std::unique_ptr<CompressedParams> params(new CompressedParams());
  ZUNODynamicArray<double> unused;
  DecodeCDPVersion1(reader, 0, Lag1, params->intValues, unused);
  return params.release();
}

void ZUNOJTPrimitiveSet::Read(ZUNOJTReader* reader) {
  if (!reader) return;
  // Above major version 8 a 16-bit value comes first, and the second one read below replaces it in
  // version.
  if (reader->GetMajorVersion() > 8) version = reader->ReadInt16();
  value1 = reader->ReadInt32();
  value2 = reader->ReadInt32();
  if (reader->GetMajorVersion() > 8) value3 = reader->ReadInt32();
  version = reader->ReadInt16();
  dataKind = reader->ReadInt32();
  Release();  // a second Read replaces what the first one read
  if (dataKind == 0) {
    ReadBlock(reader);
  } else {
    paramFlag = reader->ReadChar();
    params1 = ReadCompressedParams(reader);
    params2 = ReadCompressedParams(reader);
    params3 = ReadCompressedParams(reader);
    // The fourth record is in the stream only when value2 is not 0; otherwise params4 stays null
    // from Release.
    if (value2 != 0) params4 = ReadCompressedParams(reader);
    ZUNODynamicArray<double> unused;
    DecodeCDPVersion1(reader, 0, Lag1, primitiveData, unused);
  }
  // Before major version 9, value3 comes after the data, and only for version 2; later files have
  // it ahead of version.
  if (reader->GetMajorVersion() < 9 && version == 2) value3 = reader->ReadInt32();
}

void ZUNOJTPrimitiveSet::ReadBlock(ZUNOJTReader* reader) {
  uncompressedSize = reader->ReadInt32();
  compressedSize = reader->ReadInt32();
  // Without a compressed size the bytes are stored raw, and uncompressedSize gives their number.
  if (compressedSize <= 0) {
    data = reinterpret_cast<unsigned char*>(reader->ReadChars(uncompressedSize));
    // ReadChars returns null for a negative count or one beyond the remaining bytes, and the size
    // must then not promise data.
    if (!data) uncompressedSize = 0;
    return;
  }
  const int32_t declared = uncompressedSize;
  // The size stays 0 until inflation succeeds, so each early return below leaves a null block with
  // a matching size.
  uncompressedSize = 0;
  if (!reader->AcceptCount(compressedSize, 1)) return;
  if (declared < 0 || static_cast<uint64_t>(declared) > ZUNOJTTools::GetMaxInflatedSize()) {
    // The stored bytes are skipped, so that the fields after this block are still read from the
    // right position.
    reader->Seek(reader->Tell() + static_cast<uint64_t>(compressedSize));
    return;
  }
  std::unique_ptr<unsigned char, void (*)(void*)> stored(reader->ReadBytes(compressedSize), JTMemoryFree);
  uint64_t room = static_cast<uint64_t>(declared);
  // With 10 stored bytes the limit is 10320: a declared size of 1000000 is cut to 10320, while 500
  // stays 500.
  if (room > static_cast<uint64_t>(compressedSize) * kMaxDeflateRatio)
    room = static_cast<uint64_t>(compressedSize) * kMaxDeflateRatio;
  auto* block = static_cast<unsigned char*>(JTMemoryAlloc(room));
  // Passes the capacity in and receives the number of bytes written.
  unsigned long produced = static_cast<unsigned long>(room);
  // A stream that is corrupt, truncated or larger than declared leaves no data.
  if (uncompressJT80(block, &produced, stored.get(), static_cast<unsigned long>(compressedSize)) != 0) {
    JTMemoryFree(block);
    return;
  }
  data = block;
  // Keeps the size really produced, which may be smaller than the declared one.
  uncompressedSize = static_cast<int32_t>(produced);
}
