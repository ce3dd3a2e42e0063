// Shape LOD element reader over arbitrary bytes. The first byte picks the JT
// major version (8, 9, 10), bytes mode (0x40) and the element kind (0x80:
// polygon set, else tri-strip set); the rest is the element body.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "JTMemory.h"
#include "ZUNOException.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTTools.h"

namespace {
const _GUID kTriStrip = {0x10dd10ab, 0x2ac8, 0x11d1, {0x9b, 0x6b, 0x00, 0x80, 0xc7, 0xbb, 0x59, 0x97}};
const _GUID kPolygonSet = {0x10dd109f, 0x2ac8, 0x11d1, {0x9b, 0x6b, 0x00, 0x80, 0xc7, 0xbb, 0x59, 0x97}};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  // Keeps declared sizes from the data small enough for fuzzing speed.
  ZUNOJTTools::SetMaxInflatedSize(16u << 20);
  const int major = 8 + (data[0] & 0x3F) % 3;
  const bool bytesMode = (data[0] & 0x40) != 0;
  const bool polygonSet = (data[0] & 0x80) != 0;
  unsigned char* copy = static_cast<unsigned char*>(JTMemoryAlloc(size - 1));
  if (size > 1) std::memcpy(copy, data + 1, size - 1);
  ZUNOJTReaderMemory reader(copy, static_cast<int>(size - 1), major, 0);
  ZUNOJTShapeLODHandle lod(new ZUNOJTShapeLOD(polygonSet ? kPolygonSet : kTriStrip, bytesMode));
  try {
    lod->Read(&reader);
  } catch (const Zk_Exception&) {
  } catch (const std::bad_alloc&) {
  }
  if (reader.Tell() > static_cast<uint64_t>(size - 1)) std::abort();
  // Everything handed out stays inside its buffer.
  volatile float sink = 0;
  for (float f : lod->GetVertexCoordinates()) sink = sink + f;
  for (int64_t i = 0; i < lod->GetVertexBytesSize(); ++i) sink = sink + lod->GetVertexBytes()[i];
  for (int64_t i = 0; i < lod->GetNormalBytesSize(); ++i) sink = sink + lod->GetNormalBytes()[i];
  return 0;
}
