// Primitive set reader over arbitrary bytes, then a deep copy and a walk over
// the byte block and packets. The first byte picks the JT major version (8,
// 9, 10); the rest is the data.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "JTMemory.h"
#include "ZUNOEvents.h"
#include "ZUNOException.h"
#include "ZUNOJTPrimitiveSet.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTTools.h"
#include "Zk_ErrMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  // Events and assertion records go with the input: kept, libFuzzer would
  // take them for a leak and look for one after every input.
  struct DropRecords {
    ~DropRecords() {
      ZUNOEventRecorder::Clear();
      Zk_ErrMgr::ClearReports();
    }
  } drop;
  // Keeps declared sizes from the data small enough for fuzzing speed.
  ZUNOJTTools::SetMaxInflatedSize(16u << 20);
  const int major = 8 + data[0] % 3;
  unsigned char* copy = static_cast<unsigned char*>(JTMemoryAlloc(size - 1));
  if (size > 1) std::memcpy(copy, data + 1, size - 1);
  ZUNOJTReaderMemory reader(copy, static_cast<int>(size - 1), major, 0);
  ZUNOJTPrimitiveSet p;
  try {
    p.Read(&reader);
  } catch (const Zk_Exception&) {
  } catch (const std::bad_alloc&) {
  }
  if (reader.Tell() > static_cast<uint64_t>(size - 1)) std::abort();
  if (!p.data && p.uncompressedSize != 0) std::abort();
  const ZUNOJTPrimitiveSet walked(p);
  // The block holds uncompressedSize bytes.
  volatile unsigned sink = 0;
  for (int32_t i = 0; walked.data && i < walked.uncompressedSize; ++i) sink = sink + walked.data[i];
  for (const CompressedParams* c : {walked.params1, walked.params2, walked.params3, walked.params4})
    if (c)
      for (int v : c->intValues) sink = sink + static_cast<unsigned>(v);
  return 0;
}
